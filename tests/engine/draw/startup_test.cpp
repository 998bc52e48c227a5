// Starting the game where it cannot run says why and exits 1: no asset root, an empty one, no display.
// Start-up also clears what killed saves left behind, and the window fits the display it opens on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "case_names.h"
#include "draw_fixture.h"
#include "engine/app.h"

namespace {

using Result = drawtest::RunResult;

// Runs the game without any display variable or video driver set, with a fresh data folder unless
// one is given; `env` adds settings of its own.
Result run_game(const std::string& env, const std::string& args, const std::filesystem::path& data = {}) {
    const auto folder = data.empty() ? drawtest::scratch_dir("startup_data") : data;
    const Result r = drawtest::run_binary(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
        "DEEPHAUL_DATA_DIR='" +
            folder.string() + "' " + env + " timeout 60",
        args);
    if (data.empty()) std::filesystem::remove_all(folder);
    return r;
}

struct StartCase {
    const char* name;
    const char* env;  // besides the data folder; "@" stands for an empty scratch folder
    const char* args;
    const char* says;  // on standard error
};

class FailsLoudly : public ::testing::TestWithParam<StartCase> {};

TEST_P(FailsLoudly, WithAMessageAndExitCodeOne) {
    const auto empty = drawtest::scratch_dir("empty_assets");
    std::string env = GetParam().env;
    if (const auto at = env.find('@'); at != std::string::npos)
        env.replace(at, 1, "'" + empty.string() + "'");
    const Result r = run_game(env, GetParam().args);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(GetParam().says), std::string::npos) << r.out;
    std::filesystem::remove_all(empty);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailsLoudly,
    ::testing::Values(StartCase{"asset_root_missing", "DEEPHAUL_ASSET_DIR=/nonexistent/deephaul-assets",
                                "--headless --ticks 5", "does not exist"},
                      StartCase{"asset_root_empty", "DEEPHAUL_ASSET_DIR=@", "--headless --ticks 5",
                                "holds none of the game's assets"},
                      StartCase{"check_data_on_an_empty_root", "DEEPHAUL_ASSET_DIR=@", "--check-data",
                                "holds none of the game's assets"},
                      StartCase{"no_display_without_headless", "", "--ticks 30", "--headless"}),
    case_names::CaseName{});

TEST(Startup, HeadlessNeedsNoDisplay) {
    const Result r = run_game("", "--headless --ticks 5");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST(Startup, StaleTemporariesOfKilledSavesAreSweptOthersKept) {
    const auto data = drawtest::scratch_dir("startup_sweep");
    // Process 1 never writes saves for us, and no process has the largest id there is.
    const std::string stale = ".diver@sea.org.diver.tmp-999999999-4";
    for (const std::string& name : {stale, std::string("diver@sea.org.diver"), std::string("notes.tmp-1-2")})
        std::ofstream(data / name) << "x";
    const Result r = run_game("", "--headless --ticks 2", data);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(std::filesystem::exists(data / stale));
    EXPECT_TRUE(std::filesystem::exists(data / "diver@sea.org.diver"));
    EXPECT_TRUE(std::filesystem::exists(data / "notes.tmp-1-2"));
    std::filesystem::remove_all(data);
}

// ---------------------------------------------------------------- sizes

struct FitCase {
    const char* name;
    engine::Vec2 wanted, usable, opens;
};

class WindowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFit, OpensAtASizeThatFits) {
    const FitCase c = GetParam();
    EXPECT_EQ(engine::fit_window(c.wanted, c.usable), c.opens);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowFit,
    ::testing::Values(FitCase{"roomy_display_as_asked", {1280, 720}, {1920, 1050}, {1280, 720}},
                      FitCase{"exactly_fitting_as_asked", {1280, 720}, {1280, 720}, {1280, 720}},
                      FitCase{"small_display_same_shape", {1280, 720}, {640, 360}, {576, 324}},
                      FitCase{"short_display_bounded_by_height", {1280, 720}, {1600, 400}, {640, 360}},
                      FitCase{"unknown_display_as_asked", {1280, 720}, {0, 0}, {1280, 720}}),
    case_names::CaseName{});

struct ScaleCase {
    const char* name;
    engine::Vec2 output;
    double scale;
};

class ViewScale : public ::testing::TestWithParam<ScaleCase> {};

// The same stretch of sea at every size: the world grows with the screen instead of shrinking on it.
TEST_P(ViewScale, ShowsTheReferenceStretchOfTheWorld) {
    const ScaleCase c = GetParam();
    EXPECT_DOUBLE_EQ(engine::view_scale_for(c.output), c.scale);

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, int(c.output.x), int(c.output.y), 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        engine::Canvas canvas(renderer);
        canvas.set_view_scale(engine::view_scale_for(c.output));
        canvas.set_view({0, 0}, {1, 1});
        const engine::Rect seen = canvas.visible_world_rect();
        // All of 1280x720 is seen, and on a screen of that shape nothing more.
        EXPECT_GE(seen.w, 1280 - 1e-9);
        EXPECT_GE(seen.h, 720 - 1e-9);
        EXPECT_TRUE(std::abs(seen.w - 1280) < 1e-9 || std::abs(seen.h - 720) < 1e-9);
        canvas.set_view({0, 0}, {2, 2});
        EXPECT_NEAR(canvas.visible_world_rect().w, 2 * seen.w, 1e-9);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewScale,
                         ::testing::Values(ScaleCase{"reference", {1280, 720}, 1.0},
                                           ScaleCase{"four_k", {3840, 2160}, 3.0},
                                           ScaleCase{"small", {640, 360}, 0.5},
                                           ScaleCase{"wide_phone", {2400, 1080}, 1.5},
                                           ScaleCase{"four_by_three", {1024, 768}, 0.8}),
                         case_names::CaseName{});

TEST(ViewScale, TheAppSetsItFromItsOutput) {
    engine::AppOptions o;
    o.headless = true;
    o.width = 640;
    o.height = 360;
    engine::App app(o);
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_DOUBLE_EQ(app.canvas().view_scale(), 0.5);
}

}  // namespace
