// The data check: every broken content file of an asset root is counted and named once.
#include "engine/check_data.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/sound.h"
#include "ui_fixtures.h"

using namespace engine;

namespace {

// Saves a real 4x4 picture through SDL_image, making missing folders first, so that the check
// meets a file that truly decodes. A failed ASSERT here returns from this helper alone: the test
// is marked failed, but its caller runs on.
void write_png(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 120, 200, 255));
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

class CheckDataTest : public ::testing::Test {
  protected:
    // Every root the game builds lists its files; these list none, so only the files themselves count.
    void SetUp() override { dir_.write("assets.list", ""); }
    // A root where every file is sound.
    void fill_good_root() {
        write_png(dir_.path() / "object/grass/resourse/grass.png");
        dir_.write("object/diver/resourse/diver.anim.json",
                   R"({"swim": {"tracks": [{"property": "rotation", "keys": [{"time": 0, "value": 0}]}]}})");
        // The texture is named by its path from the asset root and is the picture written above,
        // so both lines must change together.
        dir_.write("object/diver/resourse/bubbles.particles.json",
                   R"({"texture": "object/grass/resourse/grass.png", "rate": 4})");
        dir_.write("locale/en.json", R"({"LC_GAME1": "The boat is moving"})");
        dir_.write("data/ladder.json", R"([1, 2, 3])");
        dir_.write("sound/coin/coin2.wav", ui_test::wav(0.1));
        dir_.write("README.txt", "not content: ignored");
    }
    // Returns the count of faults and hands the written report back through the argument, so a
    // failing expectation can print it.
    int run(std::string& report) {
        std::ostringstream out;
        const int errors = check_data(dir_.path(), out);
        report = out.str();
        return errors;
    }
    // Runs before the fixture's members are destroyed, so the audio closes while the dummy driver
    // is still set and the folder still exists.
    void TearDown() override { close_audio(); }

    ui_test::TempDir dir_{"check"};
    ui_test::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(CheckDataTest, ASoundRootHasNoFaults) {
    fill_good_root();
    std::string report;
    EXPECT_EQ(run(report), 0) << report;
}

TEST_F(CheckDataTest, EachBrokenFileIsCountedAndNamed) {
    fill_good_root();
    // Each entry is broken in one way of its own: bytes that don't decode, an unknown property, a
    // negative rate, a texture that isn't there, a number in place of text, or JSON that is cut
    // off.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"object/ship/resourse/ship.png", "\x89PNG but then nothing"},
        {"sound/coin/coin1.ogg", "definitely not vorbis"},
        {"object/diver/resourse/bad.anim.json",
         R"({"swim": {"tracks": [{"property": "colour", "keys": [{"time": 0, "value": 0}]}]}})"},
        {"object/ship/resourse/wake.particles.json", R"({"rate": -3})"},
        {"object/ship/resourse/lost.particles.json", R"({"texture": "object/ship/resourse/none.png"})"},
        {"locale/ru.json", R"({"LC_GAME1": 5})"},
        {"locale/de.json", R"({"LC_GAME1": "Das Boot)"},
        {"data/table.json", R"({"a": )"},
    };
    for (const auto& [rel, bytes] : broken) dir_.write(rel, bytes);
    std::string report;
    // Eight entries must give exactly eight faults, so a file counted twice fails here just as one
    // passed over does.
    EXPECT_EQ(run(report), static_cast<int>(broken.size())) << report;
    for (const auto& [rel, bytes] : broken)
        EXPECT_NE(report.find(rel), std::string::npos) << rel << "\n" << report;
    EXPECT_EQ(report.find("grass.png"), std::string::npos) << report;  // the sound files are not named
}

TEST_F(CheckDataTest, AMissingRootIsOneFault) {
    std::ostringstream out;
    // The folder is never created. The check has to report that as a single fault and write
    // something about it.
    EXPECT_EQ(check_data(dir_.path() / "nowhere", out), 1);
    EXPECT_FALSE(out.str().empty());
}

TEST_F(CheckDataTest, WithoutADeviceSoundsAreCheckedBySignatureOnly) {
    ui_test::ScopedEnv no_device("SDL_AUDIODRIVER", "no_such_audio_driver");
    // The new driver name is set first, then the audio is closed, so nothing opened under the
    // dummy driver is still there to decode with.
    close_audio();
    // Four signature bytes and sixty zeros: no playable sound, yet enough to pass by signature.
    // The zeros are built as a string because a literal would end at the first of them.
    dir_.write("sound/ok.ogg", std::string("OggS") + std::string(60, '\0'));
    dir_.write("sound/bad.ogg", "plain text");
    std::string report;
    EXPECT_EQ(run(report), 1) << report;
    EXPECT_NE(report.find("sound/bad.ogg"), std::string::npos);
    EXPECT_NE(report.find("signature"), std::string::npos);
}

}  // namespace
