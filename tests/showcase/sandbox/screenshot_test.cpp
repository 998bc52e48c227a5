// End to end: the game binary runs the sandbox headless and its last frame shows a sea floor with
// seaweed, and the diver's shadow falling down and to the left of it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The shaded sand in a box around the screen's centre, where the camera's diver is. The box stays inside
// the bare clearing of the start, which no plant or stone reaches.
struct ShadeAroundCentre {
    long count = 0;
    double mean_x = 0, mean_y = 0;  // from the centre
    long down_left = 0, up_right = 0;
};

ShadeAroundCentre shade_around_centre(const Picture& shot) {
    const int cx = shot.width() / 2, cy = shot.height() / 2;
    ShadeAroundCentre s;
    long sum_x = 0, sum_y = 0;
    for (int y = cy - 90; y <= cy + 90; ++y) {
        for (int x = cx - 130; x <= cx + 130; ++x) {
            if (!shaded_sand(shot.at(x, y))) continue;
            ++s.count;
            sum_x += x - cx;
            sum_y += y - cy;
            if (x < cx && y > cy) ++s.down_left;
            if (x > cx && y < cy) ++s.up_right;
        }
    }
    if (s.count > 0) {
        s.mean_x = double(sum_x) / double(s.count);
        s.mean_y = double(sum_y) / double(s.count);
    }
    return s;
}

class SandboxScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per test: ctest runs them side by side.
        dir_ = std::filesystem::path(DEEPHAUL_TEST_TMP) /
               ("screenshot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "data");
    }

    // Runs the game with its data in `data`; returns its exit status.
    int run_sandbox(const std::string& seed, const std::filesystem::path& png,
                    const std::string& data = "data") {
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEEPHAUL_SEED=" + seed +
                                    " DEEPHAUL_DATA_DIR='" + (dir_ / data).string() + "' '" +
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

        const ShadeAroundCentre shade = shade_around_centre(shot);
        ASSERT_GT(shade.count, 400) << "a shadow near the diver";
        EXPECT_LT(shade.mean_x, -4.0) << "shadow centred left of the diver";
        EXPECT_GT(shade.mean_y, 4.0) << "shadow centred below the diver";
        EXPECT_GT(shade.down_left, 4 * shade.up_right);
    }
}

TEST_F(SandboxScreenshot, NoDiverShadowWhenTheSettingsTurnShadowsOff) {
    std::filesystem::create_directories(dir_ / "no_shadows");
    {
        std::ofstream settings(dir_ / "no_shadows" / "settings.dive");
        settings << R"({"set_shadow": false})" << '\n';
    }
    const auto lit = dir_ / "with_shadows.png", plain = dir_ / "without_shadows.png";
    ASSERT_EQ(run_sandbox("7", lit), 0);
    ASSERT_EQ(run_sandbox("7", plain, "no_shadows"), 0);
    Picture with(lit), without(plain);
    ASSERT_TRUE(with.ok() && without.ok()) << IMG_GetError();
    const long shaded_with = shade_around_centre(with).count;
    const long shaded_without = shade_around_centre(without).count;
    EXPECT_LT(shaded_without * 4, shaded_with);
}

}  // namespace
