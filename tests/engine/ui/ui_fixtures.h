#pragma once
// Small helpers shared by the widget, animation, particle, sound and data-check tests.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/canvas.h"
#include "engine/color.h"

namespace ui_test {

/// A fresh folder for one test, removed afterwards.
class TempDir {
  public:
    explicit TempDir(const std::string& tag) {
        static std::atomic<int> serial{0};
        path_ = std::filesystem::path(DEEPHAUL_TEST_TMP) /
                ("engine_ui_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    /// Writes a file (folders made as needed) and returns its path.
    std::filesystem::path write(const std::string& rel, const std::string& bytes) const {
        const auto file = path_ / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

  private:
    std::filesystem::path path_;
};

/// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

/// A canvas drawing into a memory surface through SDL's software renderer: no window needed.
class SoftwareCanvas {
  public:
    SoftwareCanvas(int w, int h) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        canvas_ = std::make_unique<engine::Canvas>(renderer_);
    }
    ~SoftwareCanvas() {
        canvas_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    bool ok() const { return surface_ && renderer_; }
    engine::Canvas& canvas() { return *canvas_; }
    /// The colour of one output pixel as bytes.
    SDL_Color pixel(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::Canvas> canvas_;
};

// A mono 16-bit WAV of a sine tone.
inline std::string wav(double seconds) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string out;
    const auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
    };
    const auto u16 = [&out](std::uint16_t v) {
        out.push_back(char(v & 0xff));
        out.push_back(char(v >> 8));
    };
    out += "RIFF";
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
    return out;
}

inline bool near(SDL_Color got, engine::Color want, int tolerance = 3) {
    const auto d = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return d(got.r, want.r8()) && d(got.g, want.g8()) && d(got.b, want.b8());
}

}  // namespace ui_test
