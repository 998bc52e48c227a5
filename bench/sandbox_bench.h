#pragma once
// What the benchmarks share: the real sandbox scene, a diver steered along a fixed route, and
// medians and percentiles of timings.
#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "global/global.h"
#include "showcase/sandbox.h"

namespace bench {

/// A fresh store and data folder, and the shared random source fixed, so every run builds the same sea.
inline void fresh_game() {
    const auto data = std::filesystem::temp_directory_path() / "deephaul_bench";
    std::filesystem::create_directories(data);
    ::setenv("DEEPHAUL_DATA_DIR", data.c_str(), 1);
    ::setenv("DEEPHAUL_DEVICE_ID", "bench-device", 1);
    global = Global{};
    engine::seed_streams(7);
}

/// Steers the sandbox diver as a finger on the screen would: a new heading every three seconds from a
/// fixed list, so a swim crosses open sand and meadows alike and comes back near its start.
class Route {
  public:
    void steer(engine::SceneTree& tree) {
        static constexpr double kHeadings[] = {0.0, 1.2, 2.6, 3.9, 5.1, 0.6, 2.0, 4.4};
        const std::size_t leg = (tick_ / 180) % std::size(kHeadings);
        const engine::Vec2 centre = engine::visible_screen_size() * 0.5;
        const engine::Vec2 finger = centre + engine::Vec2::from_angle(kHeadings[leg]) * 200.0;
        tree.push_input(tick_ == 0 ? engine::InputEvent::touch_press(0, finger)
                                   : engine::InputEvent::touch_drag(0, finger));
        ++tick_;
    }

  private:
    std::uint64_t tick_ = 0;
};

/// A 1280x720 software canvas like the headless game's window.
struct SoftwareScreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<engine::Canvas> canvas = std::make_unique<engine::Canvas>(renderer);
    SoftwareScreen() { canvas->set_output_surface(surface); }  // as the game finds its window's surface
    ~SoftwareScreen() {
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw(engine::SceneTree& tree) {
        canvas->render_frame(tree.root());
        SDL_RenderFlush(renderer);
    }
};

/// The sandbox as the game opens it, in a tree of its own (no window). `drawn`: one frame is drawn at
/// once, so the tree is one that a canvas draws, as the game's always is.
struct Sandbox {
    engine::SceneTree tree;
    Route route;
    explicit Sandbox(bool drawn = true) {
        fresh_game();
        tree.change_scene(make_sandbox_scene());
        tree.tick();
        if (drawn) SoftwareScreen{}.draw(tree);
    }
    /// One tick with the diver steered.
    void swim_tick() {
        route.steer(tree);
        tree.tick();
    }
};

inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - (p > 0 ? 1 : 0);
    return v[std::min(i, v.size() - 1)];
}
inline double median(std::vector<double> v) {
    return percentile(std::move(v), 0.5);
}

/// The process's peak resident memory so far, in MiB.
inline double peak_rss_mib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace bench
