#include "engine/app.h"

#include <SDL2/SDL_image.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

#include "engine/asset_list.h"
#include "engine/asset_root.h"
#include "engine/browser.h"
#include "engine/font.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "engine/widgets.h"

namespace engine {

// ---------------------------------------------------------------- version

const char* version() {
#ifdef DEEPHAUL_VERSION
    return DEEPHAUL_VERSION;
#else
    return "unknown";
#endif
}

// ---------------------------------------------------------------- sizes

Vec2 fit_window(Vec2 wanted, Vec2 usable) {
    if (!(wanted.x > 0 && wanted.y > 0)) return {1, 1};
    if (!(usable.x > 0 && usable.y > 0) || (wanted.x <= usable.x && wanted.y <= usable.y)) return wanted;
    const double k = 0.9 * std::min(usable.x / wanted.x, usable.y / wanted.y);
    return {std::max(1.0, std::floor(wanted.x * k)), std::max(1.0, std::floor(wanted.y * k))};
}

double view_scale_for(Vec2 output_pixels) {
    if (!(output_pixels.x > 0 && output_pixels.y > 0)) return 1.0;
    return std::min(output_pixels.x / kReferenceView.x, output_pixels.y / kReferenceView.y);
}

namespace {

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The drivers SDL falls back on when it finds no display: they show nothing to anybody.
bool invisible_driver(const char* name) {
    return name != nullptr && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}  // namespace

// ---------------------------------------------------------------- renderer choice

namespace {

bool contains_word(std::string_view text, std::string_view word) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (word.size() > text.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && lower(text[i + k]) == word[k]) ++k;
        if (k == word.size()) return true;
    }
    return false;
}

// The OpenGL renderer string of the current context (empty when there is none).
std::string current_gl_renderer() {
    if (SDL_GL_GetCurrentContext() == nullptr) return {};
    using GetString = const unsigned char*(SDLCALL*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get == nullptr) return {};
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = get(kGlRenderer);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace

bool software_gl(std::string_view gl_renderer) {
    for (std::string_view word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                                  "gdi generic", "software renderer"})
        if (contains_word(gl_renderer, word)) return true;
    return false;
}

bool prefer_software_renderer(std::string_view forced, std::string_view sdl_renderer,
                              std::string_view gl_renderer) {
    if (!forced.empty()) return false;
    if (!sdl_renderer.starts_with("opengl")) return false;  // "opengl", "opengles2", "opengles"
    return software_gl(gl_renderer);
}

// ---------------------------------------------------------------- app

App::App(AppOptions options) : options_(std::move(options)) {
    if (options_.require_assets) {
        if (std::string fault = asset_root_fault(asset_root()); !fault.empty()) {
            error_ = fault + "; build the game (its assets go to build/assets) or set DEEPHAUL_ASSET_DIR";
            canvas_ = std::make_unique<Canvas>(nullptr);
            tree_ = std::make_unique<SceneTree>();
            return;
        }
    }
    // Whether the video driver is the user's own choice, before headless runs make it theirs.
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool driver_chosen = chosen != nullptr && *chosen != '\0';
    if (options_.headless) {
        // Chosen explicitly: without a display SDL would otherwise pick an offscreen GL driver.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // A dummy window never has focus, and SDL drops pad events of unfocused windows.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef __EMSCRIPTEN__
    // The game sleeps only while a save is on its way to the browser's storage (engine/browser.h): SDL
    // must not hand the browser its turn in the middle of a frame as well.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        // A canvas without a renderer draws nothing, so tree() and canvas() stay usable.
        canvas_ = std::make_unique<Canvas>(nullptr);
        tree_ = std::make_unique<SceneTree>();
        return;
    }
    sdl_started_ = true;
    // Without a display SDL quietly runs on a driver that shows nothing: a window nobody can see, at full
    // speed. Say so instead, unless the user asked for that driver.
    if (!options_.headless && !driver_chosen &&
        (invisible_driver(SDL_GetCurrentVideoDriver()) || SDL_GetNumVideoDisplays() < 1)) {
        error_ =
            "no display found (DISPLAY and WAYLAND_DISPLAY lead nowhere); run with --headless to play "
            "without one";
        canvas_ = std::make_unique<Canvas>(nullptr);
        tree_ = std::make_unique<SceneTree>();
        return;
    }
    // Gamepads are a bonus: without the subsystem the game is played with keys and touch.
    pads_started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    IMG_Init(IMG_INIT_PNG);
    int w = std::max(1, options_.width), h = std::max(1, options_.height);
    Uint32 flags = 0;
    if (!options_.headless) {
        flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // A window larger than the display would open partly off it.
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            const Vec2 fit = fit_window({double(w), double(h)}, {double(usable.w), double(usable.h)});
            w = static_cast<int>(fit.x);
            h = static_cast<int>(fit.y);
        }
    }
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window_ != nullptr && !options_.icon.empty()) {
        if (SDL_Surface* icon =
                asset_refusal(options_.icon).empty() ? IMG_Load(options_.icon.string().c_str()) : nullptr) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    if (window_ == nullptr) {
        error_ = std::string("window: ") + SDL_GetError();
    } else if (options_.headless) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
#ifdef __EMSCRIPTEN__
        std::array<char, 32> render_driver{};
        // The page may name SDL's renderer as SDL_RENDER_DRIVER does on a desktop (the benchmark tries
        // SDL's software renderer in the browser so).
        const int named = EM_ASM_INT(
            {
                const v = window.deephaulRenderDriver;
                if (typeof v != 'string' || v.length == 0 || v.length > 30) return 0;
                stringToUTF8(v, $0, $1);
                return 1;
            },
            render_driver.data(), static_cast<int>(render_driver.size()));
        if (named != 0) SDL_SetHint(SDL_HINT_RENDER_DRIVER, render_driver.data());
        // SDL asks WebGL for a depth buffer by default; the game draws in painter's order and never
        // tests depth, and at a phone's pixel ratio that buffer would be megabytes for nothing.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Without a GPU, SDL's first choice is OpenGL drawn by the processor (Mesa's llvmpipe), slower
        // than SDL's own software drawing and dearer: that is given up for it, unless the user named
        // the driver.
        SDL_RendererInfo made{};
        if (renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &made) == 0 && made.name != nullptr) {
            const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
            gl_renderer_ = std::string_view(made.name).starts_with("opengl") ? current_gl_renderer() : "";
            if (prefer_software_renderer(forced ? forced : "", made.name, gl_renderer_)) {
                SDL_DestroyRenderer(renderer_);
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
                left_software_gl_ = renderer_ != nullptr;
                if (renderer_ == nullptr)
                    renderer_ =
                        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            }
        }
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (window_ != nullptr && renderer_ == nullptr) error_ = std::string("renderer: ") + SDL_GetError();
    if (renderer_ != nullptr) {
        SDL_RendererInfo info{};
        const bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
        if (known) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        if (known && info.name != nullptr) renderer_name_ = info.name;
        // Smooth scaling on a GPU; the software renderer keeps the cheaper nearest-pixel scaling (the
        // hint holds for the textures made from now on).
        const bool software = options_.headless || !known || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, software ? "0" : "1");
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    fullscreen_ = options_.fullscreen && !options_.headless && window_ != nullptr;
    // SDL starts desktops with text input on; it is on only while a text field has focus, so a phone
    // shows its keyboard then and only then.
    SDL_StopTextInput();
    canvas_ = std::make_unique<Canvas>(renderer_);
    tree_ = std::make_unique<SceneTree>();
    if (ok()) {
        tree_->will_draw_frames();  // from the first tick, what only shows on screen waits for frames
        update_screen_size();
    }
}

App::~App() {
    // Nodes first (their sounds and textures), then the devices they used.
    tree_.reset();
    canvas_.reset();
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (pads_started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    close_audio();
    close_fonts();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void App::open_scene(std::unique_ptr<Node> scene) {
    tree_->change_scene(std::move(scene));
    if (!tree_->in_process()) tree_->tick();
}

void App::update_screen_size() {
    if (!ok()) return;
    const Vec2 out = canvas_->output_size();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    translator_.set_screen(out, {static_cast<double>(ww), static_cast<double>(wh)});
    if (out.x > 0 && out.y > 0) {
        // A browser's window is measured in CSS pixels and drawn on as many more as its device pixel
        // ratio asks (SDL's high-dpi window); a desktop's window is mostly its pixels.
        const double ratio = ww > 0 && out.x > ww ? out.x / ww : 1.0;
        set_visible_screen_size(out, ratio);
        canvas_->set_ui_scale(ui_scale_for(out, ratio));  // the widgets' own rule, so both agree
        canvas_->set_view_scale(view_scale_for(out));
    }
}

void App::pause_while_away() {
    // A headless window never has focus, so it must never pause.
    if (options_.headless) return;
    paused_ = true;
    // Keys released while away would never be seen: nothing stays held.
    Input::shared().release_all();
    translator_.reset();
    if (on_focus_lost) on_focus_lost();
}

void App::open_pad(int device_index) {
    if (!pads_started_ || !SDL_IsGameController(device_index)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (id < 0 || pads_.count(id) > 0) return;  // pads present at start are announced once more
    if (SDL_GameController* pad = SDL_GameControllerOpen(device_index)) pads_.emplace(id, pad);
}

void App::close_pad(SDL_JoystickID instance) {
    auto it = pads_.find(instance);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
}

void App::handle_window_event(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            update_screen_size();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pause_while_away();
            break;
#ifdef __EMSCRIPTEN__
        case SDL_WINDOWEVENT_HIDDEN:  // the page's tab went to the background (SDL says so at start too)
            if (page_hidden() && !paused_) {
                pause_while_away();
                paused_by_hiding_ = true;
            }
            break;
#endif
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            paused_ = false;
            paused_by_hiding_ = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
#ifdef __EMSCRIPTEN__
            // A tab brought back need not get the focus back (it may never have lost it): the game runs on
            // behind the pause menu that the hiding opened, for the player to close.
            if (paused_by_hiding_ && !page_hidden()) {
                paused_ = false;
                paused_by_hiding_ = false;
            }
            [[fallthrough]];
#endif
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            // Presents may wait for the display again, or for another one.
            if (pacer_started_) pacer_.reprobe(seconds_now(), refresh_rate());
            break;
        default:
            break;
    }
}

void App::pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                ask_to_close();
                continue;
            case SDL_WINDOWEVENT:
                handle_window_event(e.window);
                continue;
            case SDL_APP_WILLENTERBACKGROUND:
                // A phone sending the game away is a focus loss that may last.
                pause_while_away();
                continue;
            case SDL_APP_DIDENTERFOREGROUND:
                paused_ = false;
                continue;
            case SDL_RENDER_DEVICE_RESET:
            case SDL_RENDER_TARGETS_RESET:
                // The renderer lost its textures; they load again on their next draw.
                if (canvas_) canvas_->textures().clear();
                continue;
            case SDL_CONTROLLERDEVICEADDED:
                open_pad(e.cdevice.which);
                continue;
            case SDL_CONTROLLERDEVICEREMOVED:
                close_pad(e.cdevice.which);
                break;  // the translator lets go of what the pad held
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.key.repeat == 0) {
                        const bool before = fullscreen_;
                        set_fullscreen(!before);
                        if (fullscreen_ != before && on_fullscreen_toggled)
                            on_fullscreen_toggled(fullscreen_);
                    }
                    continue;
                }
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_F11) continue;
                break;
            default:
                break;
        }
        pending_.clear();
        translator_.translate(e, pending_);
        for (const InputEvent& ev : pending_) tree_->push_input(ev);
    }
}

void App::set_fullscreen(bool on) {
    if (window_ == nullptr || options_.headless) return;  // the headless surface keeps its size
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    update_screen_size();
}

void App::render() {
    if (!ok()) return;
    // Between two ticks (a display faster than the tick rate) the world is drawn on its way.
    const bool between = blend_ < 1.0 && tree_->blending();
    if (between) tree_->begin_blended_frame(blend_);
    canvas_->render_frame(tree_->root());
    if (between) tree_->end_blended_frame();
}

void App::present() {
    if (ok()) SDL_RenderPresent(renderer_);
}

bool App::save_screenshot(const std::filesystem::path& file) {
    if (!ok()) return false;
    render();
    const Vec2 out = canvas_->output_size();
    const int w = static_cast<int>(out.x), h = static_cast<int>(out.y);
    bool saved = false;
    if (SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        // Read before presenting: afterwards the back buffer's contents are undefined.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) ==
            0) {
            saved = IMG_SavePNG(shot, file.string().c_str()) == 0;
        }
        SDL_FreeSurface(shot);
    }
    present();
    return saved;
}

double App::refresh_rate() const {
    if (window_ == nullptr || options_.headless) return 0.0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
    return mode.refresh_rate;
}

void App::ask_to_close() {
    if (!may_close || may_close()) quit_ = true;
}

bool App::over() const {
    if (quit_) return true;
    if (options_.ticks && ticks_run_ >= *options_.ticks) return true;
    return run_over && run_over();
}

bool App::frame() {
    if (!ok()) return false;
    if (!pacer_started_) {
        pacer_.start(seconds_now(), refresh_rate(), vsync_);
        pacer_started_ = true;
    }
    pump_events();
    if (over()) return false;
    last_frame_ticks_ = 0;
    if (paused_) {
        pacer_.hold(seconds_now());  // the time away is not played afterwards
        blend_ = 1.0;
    } else {
        const FramePacer::Plan plan = pacer_.begin_frame(seconds_now());
        tree_->set_blending(pacer_.blends());
        blend_ = plan.blend;
        for (int i = 0; i < plan.ticks && !over(); ++i) {
            if (tick_step)
                tick_step();
            else
                tree_->tick();
            ++ticks_run_;
            ++last_frame_ticks_;
        }
    }
    render();
    present();
    pacer_.presented(seconds_now());
    return !over();
}

void App::wait_for_next_frame() {
    const double wait = paused_ ? 0.1 : pacer_.wait_seconds(seconds_now());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void App::loop() {
    while (frame()) wait_for_next_frame();
}

int App::finish_run() {
    if (!options_.screenshot.empty() && !save_screenshot(options_.screenshot)) {
        std::fprintf(stderr, "deephaul: could not write the screenshot %s: %s\n",
                     options_.screenshot.string().c_str(), SDL_GetError());
        return 1;
    }
    return 0;
}

int App::run() {
    if (!ok()) return 1;
    if (options_.headless && options_.ticks) {
        // Nobody watches: no frame is drawn but the screenshot's, and the events are looked at once
        // for every second of game time (a quit from outside still ends the run).
        while (!over()) {
            if (ticks_run_ % 60 == 0) pump_events();
            if (over()) break;
            tree_->tick();
            ++ticks_run_;
        }
        return finish_run();
    }
#ifdef __EMSCRIPTEN__
    // The browser calls the frames at its own pace; the run ends in the last one.
    run_in_browser([this] { return frame(); }, [this] { return finish_run(); });
#else
    loop();
#endif
    return finish_run();
}

}  // namespace engine
