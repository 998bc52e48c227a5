// End to end: the game binary runs the sandbox headless and its last frame shows a sea floor with
// seaweed, and the diver's shadow falling down and to the left of it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

struct Rgb {
    int r, g, b;
};

// A decoded screenshot, read pixel by pixel as RGB.
class Picture {
  public:
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const std::uint8_t* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// Sand with a shadow on it: still warm (red over green over blue) but far darker than lit sand.
// The diver's colours are blue, teal, bright yellow or skin, and so never pass.
bool shaded_sand(Rgb c) {
    const int top = std::max({c.r, c.g, c.b});
    return c.r > c.g && c.g > c.b && c.r - c.b > 25 && top > 50 && top < 165;
}

// Plant green: clearly greener than red and much greener than blue (the diver's teal fins are not).
bool plant_green(Rgb c) {
    return c.g > c.r + 15 && c.g > c.b + 40;
}

class SandboxScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::path(DEEPHAUL_TEST_TMP) / "sandbox_screenshot";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
    }

    // Runs the game; returns its exit status.
    int run_sandbox(const std::string& seed, const std::filesystem::path& png) {
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEEPHAUL_SEED=" + seed +
                                    " DEEPHAUL_DATA_DIR='" + (dir_ / "data").string() + "' '" +
                                    std::string(DEEPHAUL_BINARY) +
                                    "' --sandbox --headless --ticks 120 --screenshot '" + png.string() + "'";
        return std::system(command.c_str());
    }

    std::filesystem::path dir_;
};

TEST_F(SandboxScreenshot, ShowsSeaweedAndTheDiversShadowDownAndLeft) {
    for (const std::string seed : {"7", "2024"}) {
        SCOPED_TRACE("seed " + seed);
        const auto png = dir_ / ("sandbox_" + seed + ".png");
        ASSERT_EQ(run_sandbox(seed, png), 0);
        Picture shot(png);
        ASSERT_TRUE(shot.ok()) << IMG_GetError();
        ASSERT_EQ(shot.width(), 1280);
        ASSERT_EQ(shot.height(), 720);

        std::set<std::uint32_t> colours;
        long green = 0;
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                const Rgb c = shot.at(x, y);
                colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b));
                if (plant_green(c)) ++green;
            }
        }
        EXPECT_GT(colours.size(), 2000u) << "a picture, not a flat fill";
        EXPECT_GT(green, 3000) << "seaweed in view";

        // The camera's diver is at the centre of the screen, over the bare sand of the start. Its shadow
        // is the shaded sand around the centre: mostly down and to the left.
        const int cx = shot.width() / 2, cy = shot.height() / 2;
        long count = 0, sum_x = 0, sum_y = 0, down_left = 0, up_right = 0;
        for (int y = cy - 110; y <= cy + 110; ++y) {
            for (int x = cx - 160; x <= cx + 160; ++x) {
                if (!shaded_sand(shot.at(x, y))) continue;
                ++count;
                sum_x += x - cx;
                sum_y += y - cy;
                if (x < cx && y > cy) ++down_left;
                if (x > cx && y < cy) ++up_right;
            }
        }
        ASSERT_GT(count, 400) << "a shadow near the diver";
        const double mean_x = double(sum_x) / double(count), mean_y = double(sum_y) / double(count);
        EXPECT_LT(mean_x, -4.0) << "shadow centred left of the diver";
        EXPECT_GT(mean_y, 4.0) << "shadow centred below the diver";
        EXPECT_GT(down_left, 4 * up_right);
    }
}

}  // namespace
