#pragma once
// The application: the window, the frame loop and the bridge from SDL events to the scene tree.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/canvas.h"
#include "engine/frame_pacer.h"
#include "engine/input.h"
#include "engine/input_translator.h"
#include "engine/node.h"
#include "engine/scene_tree.h"
#include "engine/vec2.h"

namespace engine {

struct AppOptions {
    /// SDL's dummy drivers and a software renderer on a fixed-size surface; no focus pause.
    bool headless = false;
    bool fullscreen = false;
    /// Run this many ticks, then stop (headless: as fast as possible; otherwise in real time).
    std::optional<std::uint64_t> ticks;
    /// Where to write the last frame as PNG when the run ends; empty for none.
    std::filesystem::path screenshot;
    int width = 1280;
    int height = 720;
    std::string title = "Deep Haul";
    /// An image for the window's icon (a full path); empty or missing: the system's default.
    std::filesystem::path icon;
    /// Refuse to start without the game's asset root (see asset_root_fault); off for engine tests that
    /// bring their own pictures.
    bool require_assets = true;
};

/// The size a window of `wanted` pixels opens at on a display whose usable area is `usable`: as asked
/// when it fits, else the largest size of the same shape that fits in nine tenths of it.
Vec2 fit_window(Vec2 wanted, Vec2 usable);

/// The world's size on screen: output pixels per world pixel at zoom 1, so that a view of any size
/// shows the same stretch of sea as a 1280x720 one (the whole 1280x720 stretch fits, and a screen of
/// another shape shows more of the sea along its longer side).
double view_scale_for(Vec2 output_pixels);
inline constexpr Vec2 kReferenceView{1280, 720};

/// Whether an OpenGL renderer string (GL_RENDERER) names one that draws on the processor: Mesa's
/// llvmpipe, softpipe and swrast, SwiftShader, Windows' "GDI Generic" and the like.
bool software_gl(std::string_view gl_renderer);

/// Whether to give up the renderer SDL made for a window (`sdl_renderer`, SDL's name for it, with
/// `gl_renderer`, the OpenGL renderer string when it draws with OpenGL) for SDL's software renderer:
/// yes when its OpenGL draws in software, which costs more than SDL's own software drawing. A driver
/// the user named (`forced`, SDL_RENDER_DRIVER) is always kept.
bool prefer_software_renderer(std::string_view forced, std::string_view sdl_renderer,
                              std::string_view gl_renderer);

/// The game's version, as the build names it ("1.05").
const char* version();

/// The window and the loop. It owns the SDL window, renderer, canvas and scene tree; the game opens
/// its first scene and calls run().
class App {
  public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// False when the game cannot run here (error() says why): no asset root, no display without
    /// headless, or no window or renderer.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    const AppOptions& options() const { return options_; }

    SceneTree& tree() { return *tree_; }
    Canvas& canvas() { return *canvas_; }
    SDL_Window* window() const { return window_; }
    /// How the window's frames are drawn: SDL's renderer name ("opengl", "software", ...), and for
    /// OpenGL the GL renderer string, with whether an OpenGL drawing in software was given up for it.
    const std::string& renderer_name() const { return renderer_name_; }
    const std::string& gl_renderer() const { return gl_renderer_; }
    bool left_software_gl() const { return left_software_gl_; }

    /// Makes `scene` the tree's current scene at once, so it takes part in every tick run() runs. The tree
    /// switches scenes only at the end of a tick, so this runs one tick of the tree as it was (before the
    /// game starts, the bare root). Call it before run().
    void open_scene(std::unique_ptr<Node> scene);

    /// Runs until quit, or until the tick count of the options is reached; writes the screenshot then.
    /// Returns the exit code: 0, or 1 when the screenshot could not be written. A headless run with a
    /// tick count runs its ticks flat out and draws no frame but the screenshot; any other run is loop().
    int run();
    /// What run() does once the frames are over: the screenshot asked for. The exit code.
    int finish_run();

    /// One frame: the pending events (once), the ticks due by now (see FramePacer: at 60 Hz one a
    /// frame), then the picture drawn and presented. False once the run is over (nothing drawn then).
    /// The desktop's loop() calls it between waits; a browser can call it once per animation frame.
    bool frame();
    /// Waits until the next frame is due: not at all while the display's vsync paces the frames, else
    /// until the pacer's deadline (a tenth of a second while paused).
    void wait_for_next_frame();
    /// frame() and wait_for_next_frame() until the run is over.
    void loop();
    /// One tick as frames run it: the tree's own tick unless set (a session runs its script and bot).
    std::function<void()> tick_step;
    /// Beside a quit and the options' tick count, what ends the run (a session's script has ended);
    /// asked before every tick.
    std::function<bool()> run_over;
    /// True when the run is over: quit, the tick count reached, or run_over.
    bool over() const;
    const FramePacer& pacer() const { return pacer_; }
    /// What the last frame did: the ticks it ran (0: it showed the state of the frame before).
    int last_frame_ticks() const { return last_frame_ticks_; }

    /// Handles every pending SDL event: quit, window changes, F11, focus; input goes to the tree.
    void pump_events();
    /// Draws the current state into the renderer (not presented); between two ticks on a faster
    /// display, the world on its way from one to the other.
    void render();
    void present();
    /// Draws the current state and writes it as PNG; false on failure.
    bool save_screenshot(const std::filesystem::path& file);

    void set_fullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    /// True while the window has lost focus (never in headless runs).
    bool paused() const { return paused_; }
    void request_quit() { quit_ = true; }
    /// A close was asked for (the window's close button, the system's quit): what the engine does with
    /// SDL's quit event. It ends the run unless `may_close` answers false, which keeps the game going
    /// (the game may ask the player first, and request_quit() later).
    void ask_to_close();
    /// Whether the app may close now, asked on every close; unset: it may.
    std::function<bool()> may_close;

    /// Called when the window loses focus or the game is sent to the background (never in headless
    /// runs), after the held input is let go: the game pauses a dive here.
    std::function<void()> on_focus_lost;
    /// Called after F11 switched fullscreen, with the new state: the game keeps the choice.
    std::function<void(bool)> on_fullscreen_toggled;

    /// Gamepads open right now (plugged in at start or while the game runs).
    std::size_t gamepad_count() const { return pads_.size(); }
    bool quit_requested() const { return quit_; }
    /// Ticks run by run() so far.
    std::uint64_t ticks_run() const { return ticks_run_; }

  private:
    void update_screen_size();
    /// The display's refresh rate under the window (0: not known).
    double refresh_rate() const;
    void handle_window_event(const SDL_WindowEvent& e);
    /// Pauses (outside headless runs) and lets go of every held input: focus lost, or sent to the background.
    void pause_while_away();
    void open_pad(int device_index);
    void close_pad(SDL_JoystickID instance);

    AppOptions options_;
    std::string error_;
    bool sdl_started_ = false;
    SDL_Window* window_ = nullptr;      // owned; destroyed in ~App
    SDL_Renderer* renderer_ = nullptr;  // owned; destroyed in ~App
    bool vsync_ = false;
    std::string renderer_name_;
    std::string gl_renderer_;
    bool left_software_gl_ = false;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<SceneTree> tree_;
    InputTranslator translator_;
    std::vector<InputEvent> pending_;
    bool fullscreen_ = false;
    bool paused_ = false;
    bool paused_by_hiding_ = false;  // the browser's tab went to the background (not the focus away)
    bool quit_ = false;
    std::uint64_t ticks_run_ = 0;
    FramePacer pacer_;
    bool pacer_started_ = false;
    int last_frame_ticks_ = 0;
    double blend_ = 1.0;  // how far between the last two ticks frames draw the world
    bool pads_started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;  // owned; closed in ~App
};

}  // namespace engine
