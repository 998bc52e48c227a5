#include "engine/browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <utility>

namespace engine {

namespace {

struct BrowserLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void end_run(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM({ if (Module.deephaulExit) Module.deephaulExit($0); }, code);
}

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
    end_run(code);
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

bool write_through(const std::filesystem::path& file) {
    return EM_ASM_INT({ return Module.deephaulWriteThrough ? Module.deephaulWriteThrough(UTF8ToString($0)) : 1; },
                      file.string().c_str()) != 0;
}

bool page_hidden() {
    return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
}

}  // namespace engine
#endif
