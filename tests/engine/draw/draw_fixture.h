#pragma once
// A small software-rendered target with a few generated images, for drawing tests.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/canvas.h"
#include "shell_run.h"

namespace drawtest {

struct Rgba {
    int r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};

/// What a run of the game binary printed (stdout and stderr) and its exit code (-1 when it did not
/// exit by itself).
using RunResult = ShellRun;

/// Runs the game binary through the shell: `prefix` comes first on the command line (environment
/// settings, wrappers such as `env -u DISPLAY`), then the binary and `args`.
inline RunResult run_binary(const std::string& prefix, const std::string& args) {
    return shell_run(prefix + " '" DEEPHAUL_BINARY "' " + args + " 2>&1");
}

/// A fresh folder for this test process.
inline std::filesystem::path scratch_dir(const std::string& what) {
    static std::atomic<int> serial{0};
    std::filesystem::path base = DEEPHAUL_TEST_TMP;
    const auto dir =
        base / ("engine_draw_" + what + "_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// Writes a w x h PNG whose left half is `left` and right half `right`.
inline void write_png(const std::filesystem::path& file, int w, int h, Rgba left, Rgba right) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgba c = x < w / 2 ? left : right;
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = static_cast<std::uint8_t>(c.a);
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

/// Writes a w x h PNG without an alpha channel.
inline void write_opaque_png(const std::filesystem::path& file, int w, int h, Rgba c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(
        s, nullptr,
        SDL_MapRGB(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b)));
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

/// A 200x100 RGBA surface with a software renderer and a canvas whose assets live in a scratch folder:
/// "red.png" and "white.png" (10x10), "redblue.png" (20x10: red left half, blue right half), "opaque.png"
/// (10x10 white, no alpha channel).
class DrawFixture : public ::testing::Test {
  protected:
    static constexpr int kW = 200;
    static constexpr int kH = 100;

    void SetUp() override {
        dir_ = scratch_dir("assets");
        write_png(dir_ / "red.png", 10, 10, kRed, kRed);
        write_png(dir_ / "white.png", 10, 10, kWhite, kWhite);
        write_png(dir_ / "redblue.png", 20, 10, kRed, kBlue);
        write_opaque_png(dir_ / "opaque.png", 10, 10, kWhite);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        const auto dir = dir_;
        canvas_ = std::make_unique<engine::Canvas>(renderer_, [dir](std::string_view a) { return dir / a; });
    }
    void TearDown() override {
        canvas_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
        std::filesystem::remove_all(dir_);
    }

    /// Clears to black and draws the scene.
    void frame(engine::Node& root) {
        canvas_->clear();
        canvas_->draw_tree(root);
        SDL_RenderPresent(renderer_);
    }
    Rgba pixel(int x, int y) const {
        const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::filesystem::path dir_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::Canvas> canvas_;
};

}  // namespace drawtest
