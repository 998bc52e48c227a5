// The built game binary: a headless run with a screenshot, --help, --version and bad options.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "draw_fixture.h"
#include "engine/asset_root.h"

namespace {

using Result = drawtest::RunResult;

// Runs the game with a fresh data folder and the dummy drivers; stdout (and stderr) collected.
Result run_game(const std::string& args) {
    const auto data = drawtest::scratch_dir("data");
    const Result r = drawtest::run_binary(
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEEPHAUL_DATA_DIR='" + data.string() + "'", args);
    std::filesystem::remove_all(data);
    return r;
}

TEST(Binary, HeadlessRunWritesA1280x720Screenshot) {
    const auto dir = drawtest::scratch_dir("bin");
    const auto shot = dir / "frame.png";
    const Result r = run_game("--headless --ticks 10 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(dir);
}

// A copy of the built asset root with the diver's first look replaced by a damaged picture (a chunk
// whose checksum is wrong: the kind that has hung the image library).
std::filesystem::path damaged_root(const std::filesystem::path& dir) {
    const auto root = dir / "assets";
    std::filesystem::copy(engine::asset_root(), root, std::filesystem::copy_options::recursive);
    const auto picture = root / "object/diver/resourse/diver_texture_1.png";
    std::filesystem::remove(picture);
    drawtest::write_png(picture, 8, 8, drawtest::kRed, drawtest::kBlue);
    std::fstream f(picture, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(29);  // inside the header chunk's checksum
    f.put('\x5a');
    return root;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(Binary, ADamagedAssetIsReportedOnceInWordsOnScreenAndNeverDecoded) {
    const auto dir = drawtest::scratch_dir("damaged");
    const auto root = damaged_root(dir);
    const std::string env =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEEPHAUL_DATA_DIR='" + (dir / "data").string() + "'";
    const std::string name = "object/diver/resourse/diver_texture_1.png";

    const Result check =
        drawtest::run_binary(env + " DEEPHAUL_ASSET_DIR='" + root.string() + "' timeout 60", "--check-data");
    EXPECT_EQ(check.code, 1) << check.out;
    EXPECT_NE(check.out.find(name + ": differs from the game's own file"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("libpng"), std::string::npos) << "not decoded\n" << check.out;

    // A normal start of the actors' scene, where the diver wears that look, and a dive.
    for (const std::string args :
         {"--headless --actors --ticks 20", "--headless --day 1 --seed 1 --ticks 20"}) {
        SCOPED_TRACE(args);
        const auto shot = dir / "shot.png";
        const Result r = drawtest::run_binary(env + " DEEPHAUL_ASSET_DIR='" + root.string() + "' timeout 60",
                                              args + " --screenshot '" + shot.string() + "'");
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(count(r.out, "1 of the game's files is damaged and is not used: " + name), 1u) << r.out;
        EXPECT_EQ(r.out.find("libpng"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("did not load"), std::string::npos) << "refused, never handed to the decoder\n"
                                                                 << r.out;
        // The band at the top of the screen says so: its dark red fills the middle of the top edge.
        SDL_Surface* s = IMG_Load(shot.string().c_str());
        ASSERT_NE(s, nullptr) << SDL_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(rgba, nullptr);
        const auto* px = static_cast<const Uint8*>(rgba->pixels) + 20 * rgba->pitch + (rgba->w / 2 - 300) * 4;
        EXPECT_GT(px[0], 90) << "red";
        EXPECT_LT(px[1], 40) << "green";
        EXPECT_LT(px[2], 40) << "blue";
        SDL_FreeSurface(rgba);
    }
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
    EXPECT_NE(r.out.find("1.05"), std::string::npos) << r.out;
}

TEST(Binary, BadOptionsExitWithUsage) {
    for (const char* args : {"--bogus", "--ticks", "--ticks many"}) {
        const Result r = run_game(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("usage"), std::string::npos) << args;
    }
}

}  // namespace
