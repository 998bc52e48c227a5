#include "engine/browser.h"

#ifdef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cerrno>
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

namespace {

// The page writes the data folder through to IndexedDB (Module.deephaulStore: 0 at once for a file it
// does not keep, 1 or 2 at once when it has no storage, else a promise of 0, 1 or 2). While the promise is
// open the game sleeps (Asyncify unwinds the stack, the browser's frames stop) and wakes with its answer:
// 0 stored, 1 the storage is full, 2 it failed otherwise. A game woken inside main() goes on into its
// frame loop, whose start unwinds the stack once more ("unwind"): that is no failure of the wake.
EM_JS(int, deephaul_store_wait, (const char* path), {
    var answer = Module.deephaulStore ? Module.deephaulStore(UTF8ToString(path)) : 0;
    if (typeof answer == 'number') return answer;
    return Asyncify.handleSleep(function(wakeUp) {
        answer.then(function(code) {
            try {
                wakeUp(code);
            } catch (e) {
                if (e != 'unwind') throw e;
            }
        });
    });
});

}  // namespace

int write_through(const std::filesystem::path& file) {
    switch (deephaul_store_wait(file.string().c_str())) {
        case 0:
            return 0;
        case 1:
            return ENOSPC;
        default:
            return EIO;
    }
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
