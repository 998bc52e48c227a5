#include "engine/browser.h"

#ifdef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

namespace engine {

namespace {

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void browser_frame(void* arg) {
    auto* loop = static_cast<BrowserLoop*>(arg);
    int code = 0;
    try {
        if (loop->frame()) return;
        code = loop->finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deephaul: %s\n", e.what());
        code = 1;
    }
    emscripten_cancel_main_loop();
    end_in_browser(code);
}

}  // namespace

void run_in_browser(std::function<bool()> frame, std::function<int()> finish) {
    // Lives as long as the page: the browser calls the frames from now on.
    static BrowserLoop loop;
    loop.frame = std::move(frame);
    loop.finish = std::move(finish);
    // 0: at the browser's own animation frames; 1: this call does not come back.
    emscripten_set_main_loop_arg(browser_frame, &loop, 0, 1);
    std::terminate();  // not reached
}

void end_in_browser(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM(
        {
            if (Module.deephaulExit) Module.deephaulExit($0);
        },
        code);
}

bool write_through(const std::filesystem::path& file) {
    return EM_ASM_INT(
               { return Module.deephaulWriteThrough ? Module.deephaulWriteThrough(UTF8ToString($0)) : 1; },
               file.string().c_str()) != 0;
}

bool page_hidden() {
    return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
}

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE int deephaul_text_input_active() {
    return SDL_IsTextInputActive() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void deephaul_type_text(const char* utf8) {
    if (utf8 == nullptr) return;
    const std::size_t n = std::strlen(utf8);
    // SDL's event holds a short text: whole characters, as many as fit, to each event.
    for (std::size_t at = 0; at < n;) {
        std::size_t end = at;
        while (end < n) {
            std::size_t next = end + 1;
            while (next < n && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) ++next;
            if (next - at > SDL_TEXTINPUTEVENT_TEXT_SIZE - 1) break;
            end = next;
        }
        if (end == at) break;  // a character longer than an event: not text
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, utf8 + at, end - at);
        SDL_PushEvent(&e);
        at = end;
    }
}

EMSCRIPTEN_KEEPALIVE void deephaul_press_key(int sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // extern "C"
#endif
