// The engine's small shared pieces: text catalogue, random source, asset root, device facts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/asset_root.h"
#include "engine/catalogue.h"
#include "engine/device.h"
#include "engine/random.h"
#include "global/global.h"

namespace {

namespace fs = std::filesystem;

// Tests the text catalogue, the asset root, the random source and the device calls, mostly without
// the game's store. The catalogue tests write small locale files into a folder emptied for each
// test and read them back through a Catalogue, so files from an earlier run cannot affect them.
// The later tests use the game's own English texts through the shared catalogue. Those that depend
// on DEEPHAUL_ASSET_DIR or DEEPHAUL_SEED set or clear the variable themselves, because the
// environment is shared by the whole process.
fs::path fresh_dir(const std::string& name) {
    const fs::path dir = fs::path(DEEPHAUL_TEST_TMP) / "global_engine" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes as given, including the invalid ones used below. The stream closes
// on return, so the file is complete before a catalogue reads it.
void write(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// Gives each test a folder named after it, with a full English file and a German one that lacks
// two of the keys, so that the fallback to English can be seen.
class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        write(dir_ / "en.json", R"({"HELLO": "Hello", "ONLY_EN": "English only", "EMPTY": ""})");
        write(dir_ / "de.json", R"({"HELLO": "Hallo"})");
    }
    fs::path dir_;
};

TEST_F(CatalogueTest, LooksUpTheCurrentLocaleThenEnglishThenTheKey) {
    engine::Catalogue cat(dir_);
    EXPECT_EQ(cat.locale(), "en");
    EXPECT_EQ(cat.tr("HELLO"), "Hello");
    // The lookup has to tell a found empty text from a missing key; testing the result for
    // emptiness would return the key here.
    EXPECT_EQ(cat.tr("EMPTY"), "") << "an empty text is a text, not a missing key";
    cat.set_locale("de");
    EXPECT_EQ(cat.locale(), "de");
    EXPECT_EQ(cat.tr("HELLO"), "Hallo");
    EXPECT_EQ(cat.tr("ONLY_EN"), "English only");
    EXPECT_EQ(cat.tr("LC_NOWHERE"), "LC_NOWHERE");
    cat.set_locale("en");
    EXPECT_EQ(cat.tr("HELLO"), "Hello");
}

TEST_F(CatalogueTest, AnEmptyUnknownOrUnsafeLocaleKeepsEnglish) {
    // Real files wait where "sub/x" and "../outside" lead, so a catalogue that simply joined the
    // name to its folder would read "escaped" instead of failing to find a file.
    fs::create_directories(dir_ / "sub");
    write(dir_ / "sub" / "x.json", R"({"HELLO": "escaped"})");
    write(dir_.parent_path() / "outside.json", R"({"HELLO": "escaped"})");
    for (const char* name : {"", "zz", "sub/x", "../outside", "/etc/passwd", "de.json", "en\n"}) {
        engine::Catalogue cat(dir_);
        // Starting from German shows that a refused name really switches back to English and does
        // not just keep the locale in use.
        cat.set_locale("de");
        cat.set_locale(name);
        EXPECT_EQ(cat.locale(), "en") << name;
        EXPECT_EQ(cat.tr("HELLO"), "Hello") << name;
    }
}

TEST_F(CatalogueTest, ABadFileNeverBreaksTheLookup) {
    struct Case {
        const char* text;
        const char* hello;  // what "HELLO" reads afterwards
    };
    // A file that is not a JSON object gives no texts at all, and neither does one with invalid
    // UTF-8, even though its HELLO entry is well formed. In a readable object a value that is not
    // text is skipped by itself: the last case loses OTHER but keeps "Hi".
    for (const Case& c : {Case{"{not json", "HELLO"}, Case{"[1, 2, 3]", "HELLO"}, Case{"", "HELLO"},
                          Case{"\"just a text\"", "HELLO"}, Case{R"({"HELLO": 5, "X": null})", "HELLO"},
                          Case{R"({"HELLO": {"nested": "x"}})", "HELLO"},
                          Case{"{\"HELLO\": \"Hi\", \"\xff\xfe\": \"x\"}", "HELLO"},
                          Case{R"({"HELLO": "Hi", "OTHER": 1})", "Hi"}}) {
        write(dir_ / "en.json", c.text);
        // A new catalogue starts in English, so this reads the en.json just written.
        engine::Catalogue cat(dir_);
        EXPECT_EQ(cat.tr("HELLO"), c.hello) << c.text;
        // A broken locale file falls back to the (broken) English, never to an exception.
        write(dir_ / "de.json", c.text);
        cat.set_locale("de");
        EXPECT_EQ(cat.tr("HELLO"), c.hello) << c.text;
    }
}

TEST_F(CatalogueTest, TheLocaleAlreadyLoadedIsNotReadAgainUntilReloadOrAnotherLocale) {
    engine::Catalogue cat(dir_);
    cat.set_locale("de");
    write(dir_ / "de.json", R"({"HELLO": "Servus"})");
    cat.set_locale("de");  // as every settings load does
    EXPECT_EQ(cat.tr("HELLO"), "Hallo") << "the same locale is kept as it was read";
    // reload reads the files again even though the locale stays the same.
    cat.reload();
    EXPECT_EQ(cat.tr("HELLO"), "Servus");
    write(dir_ / "de.json", R"({"HELLO": "Moin"})");
    cat.set_locale("en");
    cat.set_locale("de");
    EXPECT_EQ(cat.tr("HELLO"), "Moin") << "another locale in between reads the files again";
    // A locale that fell back to English is still the one asked for: asking again changes nothing.
    cat.set_locale("zz");
    // locale() says "en" whether or not the files were read again, so the generation is compared
    // to show that the second request loaded nothing.
    const auto generation = cat.generation();
    cat.set_locale("zz");
    EXPECT_EQ(cat.generation(), generation);
    EXPECT_EQ(cat.locale(), "en");
}

// A missing folder must not make the constructor throw; the catalogue simply has no texts.
TEST_F(CatalogueTest, AMissingFolderReadsEveryKeyAsItself) {
    engine::Catalogue cat(dir_ / "missing");
    EXPECT_EQ(cat.tr("LC_TIME3"), "LC_TIME3");
    cat.set_locale("de");
    EXPECT_EQ(cat.locale(), "en");
}

TEST(GameCatalogue, TheBuiltAssetRootIsFoundWithNothingSet) {
    unsetenv("DEEPHAUL_ASSET_DIR");
    engine::catalogue().set_locale("en");
    EXPECT_TRUE(fs::exists(engine::asset_path("locale/en.json"))) << engine::asset_root();
    // A missing key reads as itself, so a different text proves that a real English file was
    // loaded.
    EXPECT_NE(tr("LC_TIME3"), "LC_TIME3");
}

// A key added to the game has to be added to this list or to one of its number ranges, or a
// missing text goes unnoticed here.
TEST(GameCatalogue, EveryKeyTheGameUsesHasAnEnglishText) {
    unsetenv("DEEPHAUL_ASSET_DIR");
    engine::catalogue().set_locale("en");
    std::vector<std::string> keys = {"LC_TIME1", "LC_TIME2", "LC_TIME3", "LC_GAME1", "LC_GAME3",
                                     "LC_GUI16", "LC_GUI43", "LC_GUI44", "LC_GUI45", "LC_MENU_SP12"};
    for (int n = 1; n <= 102; ++n) keys.push_back("LC_SP_DIALOG" + std::to_string(n));
    for (int n = 4; n <= 15; ++n) keys.push_back("LC_GAME_OVER" + std::to_string(n));
    for (int n = 1; n <= 14; ++n) keys.push_back("LC_GUI" + std::to_string(n));
    for (const auto& key : keys) {
        const std::string text = tr(key);
        EXPECT_NE(text, key);
        // An empty text counts as found and differs from its key, so it needs a check of its own.
        EXPECT_FALSE(text.empty()) << key;
    }
    // The speakers: two names for each of the two characters, shown before a line.
    EXPECT_NE(tr("LC_SP_DIALOG1"), tr("LC_SP_DIALOG58"));
    for (const char* speaker : {"LC_SP_DIALOG1", "LC_SP_DIALOG21", "LC_SP_DIALOG58", "LC_SP_DIALOG65"})
        EXPECT_EQ(tr(speaker).back(), ':') << speaker;
}

TEST(AssetRoot, TheEnvironmentWins) {
    const fs::path dir = fresh_dir("asset_env");
    setenv("DEEPHAUL_ASSET_DIR", dir.c_str(), 1);
    EXPECT_EQ(engine::asset_root(), dir);
    EXPECT_EQ(engine::asset_path("sound/coin/coin1.ogg"), dir / "sound" / "coin" / "coin1.ogg");
    unsetenv("DEEPHAUL_ASSET_DIR");
    // The variable is looked up on each call and not remembered, so removing it takes effect at
    // once.
    EXPECT_NE(engine::asset_root(), dir);
}

TEST(RandomSource, DrawsStayWithinTheirBounds) {
    engine::Random r;
    r.seed(7);
    // Collects the distinct whole numbers drawn. From -2 to 2 there are five, and 5000 draws leave
    // practically no chance of missing one.
    std::set<int> ints;
    for (int i = 0; i < 5000; ++i) {
        const double v = r.uniform(1, 100);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 100);
        const double w = r.uniform(5, -5);  // bounds in either order
        ASSERT_GE(w, -5);
        ASSERT_LE(w, 5);
        const int k = r.uniform_int(-2, 2);
        ASSERT_GE(k, -2);
        ASSERT_LE(k, 2);
        ints.insert(k);
    }
    EXPECT_EQ(ints.size(), 5u) << "both ends of a whole-number draw come up";
    // Equal bounds are allowed and give that one value.
    EXPECT_EQ(r.uniform(3, 3), 3);
    EXPECT_EQ(r.uniform_int(4, 4), 4);
}

TEST(RandomSource, ASeedRepeatsAndTheClockDoesNot) {
    // seed_from_clock prefers this variable to the clock, so a value left in the environment would
    // make both sources equal below.
    unsetenv("DEEPHAUL_SEED");
    engine::Random a, b;
    a.seed(99);
    b.seed(99);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(a.uniform(0, 1), b.uniform(0, 1));

    // Two clock seeds in quick succession still differ.
    a.seed_from_clock();
    b.seed_from_clock();
    // The wide range makes it very unlikely that two different seeds give the same draw by chance.
    EXPECT_NE(a.uniform(0, 1e9), b.uniform(0, 1e9));

    setenv("DEEPHAUL_SEED", "12345", 1);
    a.seed_from_clock();
    b.seed(12345);
    EXPECT_EQ(a.uniform(0, 1), b.uniform(0, 1));

    // A seed that is not a number is ignored: the clock seeds instead.
    for (const char* bad : {"abc", "12x", "-", ""}) {
        setenv("DEEPHAUL_SEED", bad, 1);
        a.seed_from_clock();
        b.seed_from_clock();
        EXPECT_NE(a.uniform(0, 1e9), b.uniform(0, 1e9)) << bad;
    }
    unsetenv("DEEPHAUL_SEED");
}

TEST(Device, FactsAreSane) {
    EXPECT_EQ(engine::os_name(), "Linux");
    // The day depends on when the test runs, so its range is all that can be checked.
    const int day = engine::day_of_month();
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 31);
    // No SDL running and no haptic device: vibration is silently nothing.
    engine::vibrate(250);
    engine::vibrate(0);
    engine::vibrate(-5);
}

}  // namespace
