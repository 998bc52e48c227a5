// The built game binary: a headless run with a screenshot, --help, --version and bad options.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "draw_fixture.h"

namespace {

using Result = drawtest::RunResult;

// Runs the game with a fresh data folder and the dummy drivers; stdout (and stderr) collected.
Result run_game(const std::string& args) {
    // A new folder for each run keeps saved data of one run, or of the player, from changing the
    // next.
    const auto data = drawtest::scratch_dir("data");
    // The variables stand before the command as shell assignments, and the path is quoted so that
    // spaces in it do not split it.
    const Result r = drawtest::run_binary(
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEEPHAUL_DATA_DIR='" + data.string() + "'", args);
    std::filesystem::remove_all(data);
    return r;
}

TEST(Binary, HeadlessRunWritesA1280x720Screenshot) {
    const auto dir = drawtest::scratch_dir("bin");
    const auto shot = dir / "frame.png";
    const Result r = run_game("--headless --ticks 10 --screenshot '" + shot.string() + "'");
    // Checked before the picture is opened, so a failed run shows its own output and not just a
    // missing file.
    ASSERT_EQ(r.code, 0) << r.out;
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(dir);
}

TEST(Binary, HelpListsEveryOption) {
    const Result r = run_game("--help");
    ASSERT_EQ(r.code, 0);
    for (const char* option : {"--headless", "--ticks", "--screenshot", "--sandbox", "--check-data",
                               "--fullscreen", "--windowed", "--version", "--help"}) {
        EXPECT_NE(r.out.find(option), std::string::npos) << option << " missing from:\n" << r.out;
    }
}

TEST(Binary, VersionIsPrinted) {
    const Result r = run_game("--version");
    EXPECT_EQ(r.code, 0);
    // The number is written out here, so it has to change together with the game's version.
    EXPECT_NE(r.out.find("1.05"), std::string::npos) << r.out;
}

TEST(Binary, BadOptionsExitWithUsage) {
    // An unknown option, an option without its value, and a value that is not a number. Each must
    // end with exit code 2, apart from the 0 of a good run.
    for (const char* args : {"--bogus", "--ticks", "--ticks many"}) {
        const Result r = run_game(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("usage"), std::string::npos) << args;
    }
}

}  // namespace
