// The settings file: its exact line, the defaults, the locale handed on, and the remembered password
// kept only in protected form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "case_names.h"
#include "engine/catalogue.h"
#include "engine/protected_file.h"
#include "global/player_files.h"
#include "save_fixture.h"

namespace {

// Adds an asset root and a known catalogue locale to the base fixture. The catalogue is shared by
// the whole process, so each test starts with it on "de" and TearDown puts it back to "en".
class SettingsFileTest : public SaveFixture {
  protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // A small asset root of our own, with a second locale to tell "left alone" from "set".
        assets_ = dir().parent_path() / (dir().filename().string() + "-assets");
        // The asset root sits beside dir(), not inside it, because entries() lists all of dir()
        // and FailedSaveKeepsTheOldFiles expects exactly two names there.
        std::filesystem::create_directories(assets_ / "locale");
        write_raw(assets_ / "locale" / "en.json", "{\"LC_T\":\"english\"}");
        write_raw(assets_ / "locale" / "de.json", "{\"LC_T\":\"deutsch\"}");
        ::setenv("DEEPHAUL_ASSET_DIR", assets_.c_str(), 1);
        engine::catalogue().set_locale("de");
        // Later tests take "de" as proof that a load left the locale alone, which would mean
        // nothing if the catalogue had not accepted it here.
        ASSERT_EQ(engine::catalogue().locale(), "de");
    }
    void TearDown() override {
        ::unsetenv("DEEPHAUL_ASSET_DIR");
        // The variable is cleared first, so the catalogue is not asked for "en" while the variable
        // still names this test's directory. The base TearDown runs last, mirroring SetUp.
        engine::catalogue().set_locale("en");
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
        SaveFixture::TearDown();
    }

    std::filesystem::path settings() const { return dir() / "settings.dive"; }
    std::filesystem::path password_file() const { return dir() / "password.dive"; }

    // What load_settings must leave when it finds no usable settings: empty texts, version 1.05,
    // two flags off and the other ten on. Tests call it after change_all, so a field that the load
    // skipped would show up.
    static void expect_defaults() {
        EXPECT_EQ(global.set_mail, "");
        EXPECT_EQ(global.set_password, "");
        EXPECT_EQ(global.set_nickname, "");
        EXPECT_EQ(global.set_locale, "");
        EXPECT_EQ(global.set_version, 1.05);
        EXPECT_FALSE(global.set_debag_info);
        EXPECT_FALSE(global.set_save_energy);
        for (bool on : {global.set_shader, global.set_blood, global.set_effect, global.set_fullscreen,
                        global.set_shadow, global.set_music, global.set_sound, global.set_vibrate,
                        global.set_joy_auto, global.set_joy_hide}) {
            EXPECT_TRUE(on);
        }
    }

    // Every setting away from its default.
    static void change_all() {
        global.set_mail = "nemo@sea.org";
        global.set_password = "pearl-diver-77";
        global.set_nickname = "Nemo";
        // 1.05 is also what a load falls back to, but it differs from the empty text held before
        // any load. That text would be saved as 1.05, so a copy taken before the save would no
        // longer equal the loaded state.
        global.set_version = 1.05;
        global.set_locale = "de";
        global.set_debag_info = global.set_save_energy = true;
        global.set_shader = global.set_blood = global.set_effect = global.set_fullscreen = false;
        global.set_shadow = global.set_music = global.set_sound = global.set_vibrate = false;
        global.set_joy_auto = global.set_joy_hide = false;
    }

    std::filesystem::path assets_;
};

// Compares the whole file, so key order, number format, the single closing newline and the absence
// of set_password are all fixed. A new or moved key has to be changed here as well.
TEST_F(SettingsFileTest, SaveWritesTheSixteenKeysInOrderOnOneLine) {
    change_all();
    global.save_settings();
    EXPECT_EQ(
        read_raw(settings()),
        "{\"set_mail\":\"nemo@sea.org\",\"set_nickname\":\"Nemo\",\"set_shader\":false,\"set_blood\":false,"
        "\"set_effect\":false,\"set_debag_info\":true,\"set_version\":1.05,\"set_fullscreen\":false,"
        "\"set_shadow\":false,\"set_music\":false,\"set_sound\":false,\"set_locale\":\"de\","
        "\"set_vibrate\":false,\"set_save_energy\":true,\"set_joy_auto\":false,\"set_joy_hide\":false}\n");
}

// The first save holds music off and token-1, the second music on and token-2. With both current
// files damaged, the load has to return the first pair, so settings and token step back together.
TEST_F(SettingsFileTest, ADamagedSettingsFileOpensFromThePreviousGenerationAndSoDoesTheToken) {
    global.set_music = false;
    global.set_password = "token-1";
    ASSERT_TRUE(global.save_settings());
    global.set_music = true;
    global.set_password = "token-2";
    ASSERT_TRUE(global.save_settings());
    write_raw(dir() / "settings.dive", "{\"set_music\":tr");
    write_raw(dir() / "password.dive", "DHPF");
    // Clears what is in memory, so the values checked below can only come from disk.
    global = Global{};
    global.load_settings();
    // False can only come from the first save, as both the second save and the default are true.
    EXPECT_FALSE(global.set_music) << "the settings saved before";
    EXPECT_EQ(global.set_password, "token-1");
    EXPECT_EQ(last_settings_load().found, LoadFound::previous);
    EXPECT_FALSE(last_settings_load().restored_when.empty());

    // Nothing to remember: no earlier token is left in a previous generation either.
    global.set_password.clear();
    // Saving an empty password must also remove the older protected copy, otherwise a forgotten
    // token could come back through the fallback shown above.
    ASSERT_TRUE(global.save_settings());
    EXPECT_FALSE(std::filesystem::exists(dir() / "password.dive.previous"));
}

TEST_F(SettingsFileTest, RoundTripGivesBackEverySetting) {
    change_all();
    const Global saved = global;
    global.save_settings();
    global = Global{};
    // Moves the catalogue off "de", so finding "de" again after the load shows that the load
    // handed the saved locale on. The translated text then shows that the strings changed and not
    // just the name.
    engine::catalogue().set_locale("en");
    global.load_settings();
    EXPECT_TRUE(global == saved);
    EXPECT_EQ(engine::catalogue().locale(), "de");
    EXPECT_EQ(tr("LC_T"), "deutsch");
}

TEST_F(SettingsFileTest, VersionIsAlwaysWrittenAsANumber) {
    global.set_version = "";  // the state before any load
    global.save_settings();
    // The comma in the searched text marks where the number ends, so 1.0500000001 would not match.
    EXPECT_NE(read_raw(settings()).find("\"set_version\":1.05,"), std::string::npos);

    global.set_version = 2.0;
    global.save_settings();
    // A whole number is written without a fraction, so 2.0 becomes 2. The load must still give a
    // number that compares equal to 2.0.
    EXPECT_NE(read_raw(settings()).find("\"set_version\":2,"), std::string::npos);
    global.load_settings();
    EXPECT_TRUE(global.set_version.is_number());
    EXPECT_EQ(global.set_version, 2.0);
    EXPECT_DOUBLE_EQ(global.set_version, 2.0);
}

TEST_F(SettingsFileTest, TextThatIsNotUtf8StillSaves) {
    // The byte C3 opens a two-byte UTF-8 sequence that is never finished. It comes back as the
    // replacement character U+FFFD, whose bytes are EF BF BD, and the music flag shows that the
    // rest of the file was saved normally.
    global.set_nickname = "N\xc3";
    global.set_music = false;
    global.save_settings();
    global = Global{};
    global.load_settings();
    EXPECT_FALSE(global.set_music);
    EXPECT_EQ(global.set_nickname, "N\xef\xbf\xbd");
}

// With no file the defaults overwrite what is in memory, but no locale is handed to the catalogue.
// That differs from a readable file without set_locale, which sends the catalogue to "en".
TEST_F(SettingsFileTest, NoFileGivesDefaultsAndLeavesTheLocale) {
    change_all();
    global.load_settings();
    expect_defaults();
    EXPECT_EQ(engine::catalogue().locale(), "de");
}

struct BadSettings {
    const char* name;
    std::string bytes;
};

class SettingsBadFileTest : public SettingsFileTest, public ::testing::WithParamInterface<BadSettings> {};

// Content that cannot be used must behave exactly like a missing file, including the untouched
// locale. change_all runs after the file is planted, so the defaults have to be written over
// changed values.
TEST_P(SettingsBadFileTest, ActsAsNoFile) {
    write_raw(settings(), GetParam().bytes);
    change_all();
    global.load_settings();
    expect_defaults();
    EXPECT_EQ(engine::catalogue().locale(), "de");
}

// The array and the number are valid JSON but not objects. In object_on_second_line the object
// itself is good, yet the empty first line decides, so its mail is not read. The huge case is 3
// MiB of opening braces and must also end in plain defaults.
INSTANTIATE_TEST_SUITE_P(EveryKind, SettingsBadFileTest,
                         ::testing::Values(BadSettings{"empty", ""},
                                           BadSettings{"not_json", "settings please\n"},
                                           BadSettings{"array", "[true,false]\n"},
                                           BadSettings{"number", "1.05\n"},
                                           BadSettings{"object_on_second_line", "\n{\"set_mail\":\"x\"}\n"},
                                           BadSettings{"cut", "{\"set_mail\":\"x\",\"set_sh"},
                                           BadSettings{"huge", std::string(3 * 1024 * 1024, '{')}),
                         case_names::CaseName{});

TEST_F(SettingsFileTest, MissingKeysTakeTheirDefaultsAndTheLocaleIsStillHandedOn) {
    // A readable object is enough for the file to count, so defaults are filled in key by key and
    // the two given values are kept.
    write_raw(settings(), "{\"set_music\":false,\"set_mail\":\"a@b.c\"}\n");
    global.load_settings();
    EXPECT_FALSE(global.set_music);
    EXPECT_EQ(global.set_mail, "a@b.c");
    EXPECT_EQ(global.set_version, 1.05);
    EXPECT_EQ(global.set_locale, "");
    EXPECT_TRUE(global.set_sound);
    // The empty name reached the catalogue, which falls back to English for it.
    EXPECT_EQ(engine::catalogue().locale(), "en");
}

// The check is a function because each case looks at a different field, and the fields differ in
// type.
struct WrongSetting {
    const char* name;
    std::string line;
    std::function<void()> check;
};

class SettingsWrongTypeTest : public SettingsFileTest, public ::testing::WithParamInterface<WrongSetting> {};

// One value of the wrong type costs only that key; the rest of the file is still used.
TEST_P(SettingsWrongTypeTest, TakesTheDefault) {
    write_raw(settings(), GetParam().line);
    global.load_settings();
    EXPECT_FALSE(global.set_music);  // every case also holds a good "set_music":false
    GetParam().check();
}

// Values are not converted. "no" leaves set_blood at its default of true, 1 does not switch
// set_debag_info on, and the text "9" gives version 1.05 and not 9.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, SettingsWrongTypeTest,
    ::testing::Values(WrongSetting{"text_for_flag", "{\"set_music\":false,\"set_blood\":\"no\"}",
                                   [] { EXPECT_TRUE(global.set_blood); }},
                      WrongSetting{"number_for_flag", "{\"set_music\":false,\"set_debag_info\":1}",
                                   [] { EXPECT_FALSE(global.set_debag_info); }},
                      WrongSetting{"number_for_text", "{\"set_music\":false,\"set_mail\":5}",
                                   [] { EXPECT_EQ(global.set_mail, ""); }},
                      WrongSetting{"list_for_locale", "{\"set_music\":false,\"set_locale\":[\"de\"]}",
                                   [] { EXPECT_EQ(global.set_locale, ""); }},
                      WrongSetting{"text_for_version", "{\"set_music\":false,\"set_version\":\"9\"}",
                                   [] { EXPECT_EQ(global.set_version, 1.05); }},
                      WrongSetting{"number_for_legacy_password",
                                   "{\"set_music\":false,\"set_password\":1234}",
                                   [] { EXPECT_EQ(global.set_password, ""); }}),
    case_names::CaseName{});

TEST_F(SettingsFileTest, PasswordIsKeptOnlyInProtectedForm) {
    change_all();
    global.save_settings();
    EXPECT_EQ(read_raw(settings()).find("set_password"), std::string::npos);
    EXPECT_EQ(read_raw(settings()).find("pearl-diver-77"), std::string::npos);
    EXPECT_EQ(read_raw(password_file()).find("pearl-diver-77"), std::string::npos);
    // The protected file opens with the device identifier it was written under, here the one SetUp
    // chose.
    EXPECT_EQ(read_protected_file(password_file(), "device-A"), "pearl-diver-77");

    global.set_password.clear();
    global.load_settings();
    EXPECT_EQ(global.set_password, "pearl-diver-77");

    // An emptied password is stored too, and wins over an old one.
    global.set_password.clear();
    global.save_settings();
    // A value left in memory shows that the load assigns the stored empty password and does not
    // merely skip it.
    global.set_password = "stale";
    global.load_settings();
    EXPECT_EQ(global.set_password, "");
}

// The move happens inside load_settings, without waiting for a save. Only the set_password key is
// cut out of the file: the line keeps its five other keys and is not filled up to the full
// sixteen.
TEST_F(SettingsFileTest, LegacyPlainPasswordMovesIntoProtectedForm) {
    write_raw(settings(),
              "{\"set_mail\":\"a@b.c\",\"set_password\":\"old-secret\",\"set_nickname\":\"Nemo\","
              "\"set_shader\":true,\"set_sound\":false,\"set_locale\":\"de\"}\n");
    global.load_settings();
    EXPECT_EQ(global.set_password, "old-secret");
    EXPECT_FALSE(global.set_sound);
    EXPECT_EQ(read_protected_file(password_file(), "device-A"), "old-secret");
    // The clear-text copy is gone from the disk at once; the other settings stay in the file as they
    // were, in their order.
    EXPECT_EQ(read_raw(settings()),
              "{\"set_mail\":\"a@b.c\",\"set_nickname\":\"Nemo\",\"set_shader\":true,"
              "\"set_sound\":false,\"set_locale\":\"de\"}\n");

    global.save_settings();
    EXPECT_EQ(read_raw(settings()).find("set_password"), std::string::npos);
    EXPECT_EQ(read_raw(settings()).find("old-secret"), std::string::npos);
    // Emptied so that the last load has to take the password from the protected file, now that the
    // plain file no longer has it.
    global.set_password.clear();
    global.load_settings();
    EXPECT_EQ(global.set_password, "old-secret");
}

// When both copies exist the protected one is newer by rule, so the legacy value is neither used
// nor written over it. It is still removed from the plain file.
TEST_F(SettingsFileTest, ProtectedPasswordWinsOverALegacyKey) {
    ASSERT_TRUE(write_protected_file(password_file(), "device-A", "current"));
    write_raw(settings(), "{\"set_mail\":\"a@b.c\",\"set_password\":\"old-secret\"}\n");
    global.load_settings();
    EXPECT_EQ(global.set_password, "current");
    EXPECT_EQ(read_protected_file(password_file(), "device-A"), "current");
    EXPECT_EQ(read_raw(settings()).find("old-secret"), std::string::npos);
}

TEST_F(SettingsFileTest, LegacyPasswordStaysInThePlainFileWhenItCannotBeProtected) {
    write_raw(settings(), "{\"set_mail\":\"a@b.c\",\"set_password\":\"old-secret\"}\n");
    // The fault has to be active during the load, because that is when the protected copy is
    // written. The password must still reach memory, so the player keeps it for this session.
    engine::set_write_fault(engine::WriteFault::half_written);
    global.load_settings();
    engine::set_write_fault(engine::WriteFault::none);
    EXPECT_EQ(global.set_password, "old-secret");
    // Nothing holds it safely yet, so the only copy is not thrown away.
    EXPECT_NE(read_raw(settings()).find("old-secret"), std::string::npos);
}

TEST_F(SettingsFileTest, PasswordFromAnotherDeviceIsNotRead) {
    change_all();
    global.save_settings();
    // The file was written under device-A, so under device-B the load must give an empty password
    // and replace the "x" set below, without failing the plain settings.
    use_device("device-B");
    global.set_password = "x";
    global.load_settings();
    EXPECT_EQ(global.set_password, "");
    EXPECT_FALSE(global.set_music);  // the plain settings still load
}

// A failed save must change neither memory nor disk. The settings line and the protected password
// both stay at the first save's values, so the two files still belong together.
TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFiles) {
    change_all();
    global.save_settings();
    const std::string old_line = read_raw(settings());

    global.set_mail = "changed@sea.org";
    global.set_password = "changed";
    const Global before = global;
    engine::set_write_fault(engine::WriteFault::half_written);
    global.save_settings();
    engine::set_write_fault(engine::WriteFault::none);

    EXPECT_TRUE(global == before);
    EXPECT_EQ(read_raw(settings()), old_line);
    EXPECT_EQ(read_protected_file(password_file(), "device-A"), "pearl-diver-77");
    // Exactly these two names also means that no half-written file and no previous generation was
    // left behind by the failed attempt.
    EXPECT_THAT(entries(), ::testing::ElementsAre("password.dive", "settings.dive"));
}

}  // namespace
