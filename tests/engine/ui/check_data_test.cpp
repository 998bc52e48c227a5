// The data check: every broken content file of an asset root is counted and named once.
#include "engine/check_data.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/asset_list.h"
#include "engine/sound.h"
#include "ui_fixtures.h"

using namespace engine;

namespace {

// The folders are made first because IMG_SavePNG does not create them. A failed ASSERT leaves this
// helper but not the calling test, and it needs the void return type.
void write_png(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 120, 200, 255));
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

// Members are built before SetUp(), so the dummy audio driver is chosen before a test can open
// audio. TearDown() runs before they are destroyed, so audio closes while the override and the
// folder still exist, and no open device carries over into the next test.
class CheckDataTest : public ::testing::Test {
  protected:
    // Every root the game builds lists its files; these list none, so only the files themselves count.
    void SetUp() override { dir_.write("assets.list", ""); }
    // A root where every file is sound.
    void fill_good_root() {
        // bubbles.particles.json below names this image as its texture, so leaving it out would
        // make the particle file a fault too.
        write_png(dir_.path() / "object/grass/resourse/grass.png");
        dir_.write("object/diver/resourse/diver.anim.json",
                   R"({"swim": {"tracks": [{"property": "rotation", "keys": [{"time": 0, "value": 0}]}]}})");
        dir_.write("object/diver/resourse/bubbles.particles.json",
                   R"({"texture": "object/grass/resourse/grass.png", "rate": 4})");
        dir_.write("locale/en.json", R"({"LC_GAME1": "The boat is moving"})");
        dir_.write("data/ladder.json", R"([1, 2, 3])");
        dir_.write("sound/coin/coin2.wav", ui_test::wav(0.1));
        dir_.write("README.txt", "not content: ignored");
    }
    // Returns the number of faults and hands back the text, which the tests also print when an
    // expectation fails.
    int run(std::string& report) {
        std::ostringstream out;
        const int errors = check_data(dir_.path(), out);
        report = out.str();
        return errors;
    }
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
    // One fault per file: the image begins like a PNG but holds no picture, lost.particles.json
    // names a texture that does not exist, ru.json has a number where a text belongs, and de.json
    // and table.json are cut short.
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
    // The exact count catches a file reported twice as well as one that is missed; the search for
    // the paths then shows which.
    EXPECT_EQ(run(report), static_cast<int>(broken.size())) << report;
    for (const auto& [rel, bytes] : broken)
        EXPECT_NE(report.find(rel), std::string::npos) << rel << "\n" << report;
    EXPECT_EQ(report.find("grass.png"), std::string::npos) << report;  // the sound files are not named
}

TEST_F(CheckDataTest, AChecksummedListHasDamagedMissingAndForeignFilesNamedAndNoneOfThemDecoded) {
    fill_good_root();
    // Written before the checksums are taken, so the list records the whole image and the later
    // damage shows up as a mismatch.
    write_png(dir_.path() / "object/ship/resourse/ship.png");
    // The list as the build writes it, of the files as they are now.
    std::string list;
    for (const char* rel :
         {"object/grass/resourse/grass.png", "object/diver/resourse/diver.anim.json",
          "object/diver/resourse/bubbles.particles.json", "locale/en.json", "data/ladder.json",
          "sound/coin/coin2.wav", "object/ship/resourse/ship.png", "object/ship/resourse/gone.png"}) {
        // gone.png was never written, so its checksum comes back empty and 64 zeros fill the
        // column to keep the line in its checksummed form.
        const std::string sum = file_checksum(dir_.path() / rel);
        list += (sum.empty() ? std::string(64, '0') : sum) + "  " + rel + "\n";
    }
    dir_.write("assets.list", list + "../outside.png\n");
    // Then damage: one byte of an image (it would decode, to the wrong picture), a catalogue cut short.
    dir_.write("object/ship/resourse/ship.png", "\x89PNG but then nothing");
    dir_.write("locale/en.json", R"({"LC_GAME1": "The bo)");
    std::string report;
    // The five are two files that no longer match, gone.png, the unlisted README.txt and the path
    // that leaves the root. README.txt is ignored when the list is empty, but is a fault against a
    // checksummed list.
    EXPECT_EQ(run(report), 5) << report;
    for (const char* line :
         {"object/ship/resourse/ship.png: differs from the game's own file",
          "locale/en.json: differs from the game's own file",
          "object/ship/resourse/gone.png: listed in assets.list but missing",
          "README.txt: not one of the game's files", "\"../outside.png\" is not a path inside"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // Decoding the two damaged files as well would report them a second time and break the count
    // of five.
    EXPECT_EQ(report.find("does not load"), std::string::npos) << "a damaged file is not decoded\n" << report;
    EXPECT_EQ(report.find("not JSON"), std::string::npos) << report;

    // A line that lost its checksum is no way around the check.
    dir_.write("assets.list", list + "README.txt\n");
    // `list` itself never held the outside path, so four faults remain: ship.png, en.json,
    // gone.png and the README.txt line. The other lines still make the list count as checksummed,
    // so a bare line is a fault and not an exemption.
    const auto read = read_asset_list(dir_.path());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->checksummed);
    const auto damage = verify_assets(dir_.path(), *read);
    ASSERT_EQ(damage.size(), 4u);
    EXPECT_EQ(damage.back().path, "README.txt");
    EXPECT_EQ(damage.back().why, "has no checksum in the asset list");
}

TEST_F(CheckDataTest, AMissingRootIsOneFault) {
    std::ostringstream out;
    // A folder that does not exist is counted and reported like other faults, not thrown as an
    // exception.
    EXPECT_EQ(check_data(dir_.path() / "nowhere", out), 1);
    EXPECT_FALSE(out.str().empty());
}

TEST_F(CheckDataTest, WithoutADeviceSoundsAreCheckedBySignatureOnly) {
    ui_test::ScopedEnv no_device("SDL_AUDIODRIVER", "no_such_audio_driver");
    // The fixture chose the dummy driver, so audio is closed after the variable changes; the next
    // attempt to open it then meets the unknown driver and fails.
    close_audio();
    // "OggS" followed by zero bytes is no playable sound, so this file passes on its signature
    // alone. The zeros come from the count constructor because a string literal converted to
    // std::string ends at its first zero.
    dir_.write("sound/ok.ogg", std::string("OggS") + std::string(60, '\0'));
    dir_.write("sound/bad.ogg", "plain text");
    std::string report;
    EXPECT_EQ(run(report), 1) << report;
    EXPECT_NE(report.find("sound/bad.ogg"), std::string::npos);
    EXPECT_NE(report.find("signature"), std::string::npos);
}

}  // namespace
