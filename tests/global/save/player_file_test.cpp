// The player file: what save_game writes, what load_game rebuilds, and the store left alone whenever
// a file is missing, foreign or damaged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine/device.h"
#include "engine/protected_file.h"
#include "engine/storage.h"
#include "global/player_files.h"
#include "save_fixture.h"

namespace {

using json = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The order here is the order save_game must write, and the position of a key also fixes its test
// value: distinct_object builds each value from the index. Inserting or moving a key therefore
// shifts the literals in LoadThenSaveGivesBackEveryKey, where angle_water at index 30 is expected
// as 1030 and pearl at index 53 as 1053.25.
const std::vector<std::string> kKeys = {"save_version",
                                        "ad_limit",
                                        "noad_day",
                                        "last_day",
                                        "review",
                                        "auto_auth",
                                        "nickname",
                                        "password",
                                        "mail",
                                        "weekly_score",
                                        "weekly_code",
                                        "all_score",
                                        "rules",
                                        "referal_yes",
                                        "promocode",
                                        "love",
                                        "skin",
                                        "skin0",
                                        "skin1",
                                        "skin2",
                                        "skin3",
                                        "skin4",
                                        "skin5",
                                        "skin6",
                                        "skin7",
                                        "skin8",
                                        "zoom",
                                        "speed_under_water",
                                        "speed_above_water",
                                        "speed_diving",
                                        "angle_water",
                                        "heath_take",
                                        "oxy_add",
                                        "oxy_take",
                                        "bankscore",
                                        "day",
                                        "coin_find_radius",
                                        "ship_attack_pause",
                                        "ship_attack_radius",
                                        "item1",
                                        "item2",
                                        "item3",
                                        "item4",
                                        "item5",
                                        "item6",
                                        "bandage",
                                        "heath_box",
                                        "meat",
                                        "bullet",
                                        "network",
                                        "anchor",
                                        "star_fish",
                                        "shell",
                                        "pearl",
                                        "rec_data",
                                        "rec_shest",
                                        "rec_leave_zone",
                                        "rec_win_dive",
                                        "rec_spend_dive",
                                        "rec_shark_kill",
                                        "rec_use_health_box",
                                        "rec_use_bandage",
                                        "rec_use_meat",
                                        "rec_use_anchor",
                                        "rec_use_network",
                                        "rec_dead",
                                        "rec_dead_face",
                                        "rec_day0_time",
                                        "rec_day0_dive",
                                        "rec_day1_time",
                                        "rec_day1_dive",
                                        "rec_day2_time",
                                        "rec_day2_dive",
                                        "rec_day3_time",
                                        "rec_day3_dive",
                                        "rec_day4_time",
                                        "rec_day4_dive",
                                        "rec_day5_time",
                                        "rec_day5_dive",
                                        "rec_day6_time",
                                        "rec_day6_dive",
                                        "rec_day7_time",
                                        "rec_day7_dive",
                                        "rec_day8_time",
                                        "rec_day8_dive",
                                        "rec_day9_time",
                                        "rec_day9_dive",
                                        "last_place",
                                        "last_all_achiv",
                                        "warning1",
                                        "warning2",
                                        "warning3",
                                        "warning4",
                                        "warning5",
                                        "warning6"};

// The plain "skin" key is absent on purpose of type: it holds a number, while skin0 to skin8 hold
// text. A text key left out of this set would get a number from distinct_object and fall back to
// its default on load.
const std::set<std::string> kTextKeys = {"nickname", "password", "mail",  "promocode", "skin0",
                                         "skin1",    "skin2",    "skin3", "skin4",     "skin5",
                                         "skin6",    "skin7",    "skin8"};

// With a start position of 0, rfind can match only at the beginning, so this is a prefix test and
// does not search the rest of the key.
bool is_flag_key(const std::string& key) {
    return key.rfind("warning", 0) == 0;
}

// Puts a signed-in player in the global store and gives the tests two ways to the disk: through
// save_game and load_game, or straight through the protected container under "device-A". The
// second way lets a test place content that save_game would not write, or read the exact text it
// did write.
class PlayerFileTest : public SaveFixture {
  protected:
    // The base set-up runs first, so nothing it does to the global store can undo the sign-in
    // values.
    void SetUp() override {
        SaveFixture::SetUp();
        sign_in("Nemo", "nemo@sea.org");
    }

    // Sets the three sign-in fields and makes no profile. A test that needs one calls
    // load_first_game, load_game or hold_sentinel afterwards.
    static void sign_in(const std::string& name, const std::string& mail) {
        global.player_name = name;
        global.player_mail = mail;
        global.player_password = "hunter2";
    }

    std::filesystem::path file_of(const std::string& mail) const { return dir() / (mail + ".diver"); }
    std::filesystem::path file() const { return file_of(global.player_mail); }

    // The closing newline copies the form save_game gives its text. A failed ASSERT in here ends
    // this helper but not the calling test, which then goes on without the file.
    void write_object(const json& object) const {
        ASSERT_TRUE(write_protected_file(file(), "device-A", object.dump() + "\n"));
    }

    // A file that does not open yields a marker that is not JSON, so a comparison fails with a
    // readable message and json::parse throws instead of yielding an empty object.
    std::string saved_text(const std::filesystem::path& path) const {
        return read_protected_file(path, "device-A").value_or("<unreadable>");
    }

    // A store holding somebody's profile, to see whether a load left it alone.
    std::shared_ptr<Profile> hold_sentinel() {
        // One entry has the signed-in player's own name, so a load that merely overwrote that
        // entry would show, and the second entry shows a load that replaced the whole map. The
        // caller keeps the returned pointer, so the record stays alive and a new profile cannot
        // turn up at the same address and pass for it.
        auto sentinel = std::make_shared<Profile>();
        sentinel->bankscore = 4242;
        global.players = {{"Nemo", sentinel}, {"Other", std::make_shared<Profile>()}};
        global.self_data = sentinel;
        global.screen_detect();  // load_game begins with it; it is not part of what must stay
        return sentinel;
    }

    // Every saved key with a value of its own type that no other key and no default shares.
    static json distinct_object() {
        // ordered_json keeps keys in insertion order, so dumping this object gives the keys in the
        // order of kKeys, and the result can be compared with a saved file as text.
        json object = json::object();
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            const std::string& key = kKeys[i];
            if (key == "rec_data") {
                object[key] = {"shark_kill_3", "dive_1", "day_2"};
            } else if (kTextKeys.count(key)) {
                object[key] = "text-" + std::to_string(i);
            } else if (is_flag_key(key)) {
                // A flag has only two values, so it alternates with the index: warning1 at index
                // 89 is false, warning2 at index 90 is true. Both values thus make the round trip.
                object[key] = (i % 2 == 0);
            } else if (i % 2 == 0) {
                // Even positions hold whole numbers and odd ones fractions. Since the comparison
                // is by text, a whole value has to come back as 1030 and not as 1030.0, even from
                // a field that also holds fractions.
                object[key] = static_cast<int>(1000 + i);
            } else {
                // A quarter has an exact binary form, so the sum is exact and its printed text
                // does not depend on rounding: index 53 gives 1053.25.
                object[key] = 1000.25 + static_cast<double>(i);
            }
        }
        return object;
    }
};

// The store starts with a player of another name, so the size check proves that a first game
// replaces the map instead of adding to it. The map entry and self_data must then be the same
// object, or a change through one would be missed by the other.
TEST_F(PlayerFileTest, FirstGameIsAFreshProfileWithTheSignInValues) {
    global.players = {{"Old", std::make_shared<Profile>()}};
    global.load_first_game();

    ASSERT_EQ(global.players.size(), 1u);
    ASSERT_EQ(global.players.count("Nemo"), 1u);
    EXPECT_EQ(global.players["Nemo"], global.self_data);
    const Profile& p = *global.self_data;
    EXPECT_EQ(p.nickname, "Nemo");
    EXPECT_EQ(p.password, "hunter2");
    EXPECT_EQ(p.mail, "nemo@sea.org");
    EXPECT_EQ(p.save_version, 1.05);
    EXPECT_EQ(p.noad_day, -1);
    EXPECT_EQ(p.angle_water, 0.05);
    EXPECT_EQ(p.position, Vec2(0, -100));
    EXPECT_EQ(global.game_screen_size, Vec2(1280, 720));  // screen_detect ran
    EXPECT_THAT(entries(), IsEmpty());                    // no file until the first save
}

TEST_F(PlayerFileTest, SaveWritesTheKeysInOrderAsOneLineWithoutSpaces) {
    global.load_first_game();
    // 749/60 is a repeating decimal, so the text shows how many digits the save writes; the
    // expected form is 12.483333333333333.
    global.self_data->rec_day0_time = 749.0 / 60.0;
    global.self_data->rec_day1_time = 160.9716544124894;  // a value some printers give 17 digits
    // The names are deliberately out of alphabetical order, to show that the list is saved in its
    // own order.
    global.self_data->rec_data = {"b", "a"};
    global.save_game();

    const std::string text = saved_text(file());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // The first newline found is also the last character, so there is exactly one and the whole
    // object stands on one line.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
    EXPECT_EQ(text.find(' '), std::string::npos);
    const std::string day = std::to_string(engine::day_of_month());
    // The start is compared as one piece, which pins the order, the number format and the lack of
    // spaces together. rfind with position 0 asks for a match at the very beginning of the text.
    EXPECT_EQ(text.rfind("{\"save_version\":1.05,\"ad_limit\":0,\"noad_day\":-1,\"last_day\":" + day +
                             ",\"review\":0,\"auto_auth\":-1,\"nickname\":\"Nemo\",",
                         0),
              0u)
        << text;
    // The comma after a number is part of the piece: without it "0.1" would also match a longer
    // form such as 0.1000000001. The last piece includes the closing brace and newline, so
    // warning6 must end the object.
    for (const char* piece :
         {"\"bandage\":15,", "\"angle_water\":0.05,", "\"oxy_take\":0.1,", "\"rec_data\":[\"b\",\"a\"],",
          "\"rec_day0_time\":12.483333333333333,", "\"rec_day1_time\":160.9716544124894,",
          "\"skin1\":\"yes\",", "\"warning6\":true}\n"}) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    }

    std::vector<std::string> keys;
    // The json alias is the ordered kind, so the keys come out as they stand in the file and the
    // comparison checks their order as well as their presence.
    const json parsed = json::parse(text);
    for (const auto& item : parsed.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, kKeys);
}

// Runs a file with a telling value under each key through load and save, then compares the whole
// text. A key read into the wrong field, dropped or written in another number format changes that
// text, which saves one check per field; the few direct checks confirm that values reach the
// fields and are not just passed through.
TEST_F(PlayerFileTest, LoadThenSaveGivesBackEveryKey) {
    const json original = distinct_object();
    write_object(original);
    global.load_game();

    ASSERT_TRUE(global.self_data);
    const Profile& p = *global.self_data;
    EXPECT_EQ(p.save_version, 1000);
    EXPECT_EQ(p.ad_limit, 1001.25);
    EXPECT_EQ(p.nickname, "text-6");
    EXPECT_EQ(p.skin8, "text-25");
    EXPECT_EQ(p.angle_water, 1030);
    EXPECT_EQ(p.pearl, 1053.25);
    EXPECT_THAT(p.rec_data, ElementsAre("shark_kill_3", "dive_1", "day_2"));
    EXPECT_EQ(p.rec_day9_dive, 1086);
    EXPECT_FALSE(p.warning1);
    EXPECT_TRUE(p.warning2);

    global.save_game();
    json expected = original;
    // The save stamps these two fields itself, so the values from the file, 1000 and 1003.25, do
    // not survive. Assigning to a key that already exists keeps its place, so the expected text
    // stays in order.
    expected["save_version"] = 1.05;
    expected["last_day"] = engine::day_of_month();
    EXPECT_EQ(saved_text(file()), expected.dump() + "\n");
}

// Some profile fields are not in the file and must return to their starting values on load,
// whatever the old record in memory held. Each is first moved away from its default, since a field
// still at its default would prove nothing.
TEST_F(PlayerFileTest, LoadResetsTheUnsavedFieldsAndReplacesThePlayers) {
    global.load_first_game();
    Profile& before = *global.self_data;
    before.position = Vec2(500, 600);
    before.under_water = true;
    before.lock_diving = true;
    before.anim_stat = "swim";
    before.anim_stat2 = "hit";
    before.heath = 3;
    before.bleeding = 1;
    before.oxy = 7;
    before.shipscore = before.selfscore = 9;
    before.self_star_fish = before.ship_star_fish = before.self_shell = 2;
    before.ship_shell = before.self_pearl = before.ship_pearl = 2;
    before.progress_upgrade = 6;
    // This one is a saved field and serves as the control: finding 321 again shows that the file
    // was read, and that the other fields were not reset merely because a new profile was made.
    before.bankscore = 321;
    global.save_game();

    // Added after the save, so it exists in memory only; a load that merged into the map would
    // leave it there.
    global.players["Intruder"] = std::make_shared<Profile>();
    // Holding the old record keeps its memory in use, so the later inequality shows that a
    // different object was made and cannot be upset by a reused address.
    const auto old_record = global.self_data;
    global.load_game();

    ASSERT_EQ(global.players.size(), 1u);
    EXPECT_EQ(global.players["Nemo"], global.self_data);
    EXPECT_NE(global.self_data, old_record);
    const Profile& p = *global.self_data;
    EXPECT_EQ(p.bankscore, 321);
    EXPECT_EQ(p.position, Vec2(0, -100));
    EXPECT_FALSE(p.under_water);
    EXPECT_FALSE(p.lock_diving);
    EXPECT_EQ(p.anim_stat, "");
    EXPECT_EQ(p.anim_stat2, "");
    EXPECT_EQ(p.heath, 100);
    EXPECT_EQ(p.bleeding, 0);
    EXPECT_EQ(p.oxy, 100);
    for (double v : {p.shipscore, p.selfscore, p.self_star_fish, p.ship_star_fish, p.self_shell, p.ship_shell,
                     p.self_pearl, p.ship_pearl, p.progress_upgrade}) {
        EXPECT_EQ(v, 0);
    }
}

// A missing key and a new profile have different defaults for some fields, for example angle_water
// with 0.15 against 0.05 and oxy_take with 0.04 against 0.1. Both sets are pinned here, so
// unifying them would fail this test. A missing nickname falls back to the sign-in name, whereas a
// missing mail or password stays empty.
TEST_F(PlayerFileTest, EmptyObjectLoadsAsDefaultsThatDifferFromANewProfileOnlyWhereTheyShould) {
    write_object(json::object());
    global.load_game();
    ASSERT_TRUE(global.self_data);
    const Profile& p = *global.self_data;
    EXPECT_EQ(p.angle_water, 0.15);
    EXPECT_EQ(p.heath_take, 0.4);
    EXPECT_EQ(p.oxy_add, 0.2);
    EXPECT_EQ(p.oxy_take, 0.04);
    EXPECT_EQ(p.noad_day, 0);
    EXPECT_EQ(p.last_day, 0);
    EXPECT_EQ(p.password, "");
    EXPECT_EQ(p.mail, "");
    EXPECT_EQ(p.nickname, "Nemo");
    EXPECT_EQ(p.save_version, 1.05);
    EXPECT_THAT(p.rec_data, IsEmpty());

    // Saved side by side with a new profile, only those keys tell them apart.
    global.player_mail = "from-empty";
    // The address in the store chooses the file, so changing it between the saves puts the two
    // profiles side by side instead of one over the other.
    global.save_game();
    global.player_mail = "fresh";
    global.load_first_game();
    global.save_game();
    const json a = json::parse(saved_text(file_of("from-empty")));
    const json b = json::parse(saved_text(file_of("fresh")));
    std::set<std::string> differing;
    for (const auto& key : kKeys) {
        // at() throws when a key is absent, so a key missing from both files cannot count as
        // equal.
        if (a.at(key) != b.at(key)) differing.insert(key);
    }
    // last_day was 0 after the load, yet it is not in this set: both saves stamped it with the
    // current day. The same stamp makes save_version equal.
    EXPECT_EQ(differing, (std::set<std::string>{"noad_day", "password", "mail", "angle_water", "heath_take",
                                                "oxy_add", "oxy_take"}));
}

// One saved key given a value of the wrong JSON type, with the check for the default the field
// must then have.
struct WrongType {
    const char* name;
    const char* key;
    json bad;
    std::function<void(const Profile&)> check;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class PlayerWrongTypeTest : public PlayerFileTest, public ::testing::WithParamInterface<WrongType> {};

TEST_P(PlayerWrongTypeTest, TakesTheKeysDefaultAndKeepsTheRest) {
    // These two well-typed neighbours show that one bad value does not cost the rest of the file.
    // No case uses either key as its own, or the next line would overwrite the value checked
    // below.
    json object = {{"day", 4}, {"skin2", "yes"}};
    object[GetParam().key] = GetParam().bad;
    write_object(object);
    global.load_game();
    ASSERT_TRUE(global.self_data);
    EXPECT_EQ(global.self_data->day, 4);
    EXPECT_EQ(global.self_data->skin2, "yes");
    GetParam().check(*global.self_data);
}

// Types are not converted into each other: true does not become 1 for rules, and 0 does not become
// false for warning3. In the list case a single number drops the whole list, including the valid
// "a". The braces decide the JSON kind: {{"x", 1}} is a list of name and value pairs and so
// becomes an object, while {"a", 3} becomes an array.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, PlayerWrongTypeTest,
    ::testing::Values(
        WrongType{"text_for_number", "bandage", "lots", [](const Profile& p) { EXPECT_EQ(p.bandage, 15); }},
        WrongType{"null_for_number", "angle_water", nullptr,
                  [](const Profile& p) { EXPECT_EQ(p.angle_water, 0.15); }},
        WrongType{"flag_for_number", "rules", true, [](const Profile& p) { EXPECT_EQ(p.rules, 0); }},
        WrongType{"object_for_number",
                  "bankscore",
                  {{"x", 1}},
                  [](const Profile& p) { EXPECT_EQ(p.bankscore, 0); }},
        WrongType{"number_for_text", "nickname", 42, [](const Profile& p) { EXPECT_EQ(p.nickname, "Nemo"); }},
        WrongType{"flag_for_text", "skin1", false, [](const Profile& p) { EXPECT_EQ(p.skin1, "yes"); }},
        WrongType{"number_for_flag", "warning3", 0, [](const Profile& p) { EXPECT_TRUE(p.warning3); }},
        WrongType{"text_for_flag", "warning4", "false", [](const Profile& p) { EXPECT_TRUE(p.warning4); }},
        WrongType{"number_for_list", "rec_data", 5,
                  [](const Profile& p) { EXPECT_THAT(p.rec_data, IsEmpty()); }},
        WrongType{"text_for_list", "rec_data", "a,b",
                  [](const Profile& p) { EXPECT_THAT(p.rec_data, IsEmpty()); }},
        WrongType{"list_with_a_number",
                  "rec_data",
                  {"a", 3},
                  [](const Profile& p) { EXPECT_THAT(p.rec_data, IsEmpty()); }}),
    case_names::CaseName{});

// A way to damage a save, and whether the result is written raw or sealed in the container first.
// Raw cases test what the container refuses; sealed ones open correctly and test what the loader
// refuses in the content.
struct BadFile {
    const char* name;
    // Puts the damaged file in place; `good` is a whole file save_game wrote.
    std::function<std::string(const std::string& good)> make;
    bool protect;  // the bytes go through the protected container (a readable file of bad content)
};

class PlayerBadFileTest : public PlayerFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PlayerBadFileTest, LeavesTheStoreAsItWas) {
    // Exactly one save is made, so no previous generation exists that the load could open in place
    // of the bad file. The good bytes are kept in memory and the file removed, so each case starts
    // from an empty place.
    global.load_first_game();
    global.save_game();
    const std::string good = read_raw(file());
    std::filesystem::remove(file());

    const std::string bytes = GetParam().make(good);
    // The "no_file" and "empty_file" cases both make an empty string, and only this name check
    // separates them. The std::string makes it a comparison of text and not of two pointers.
    if (GetParam().name != std::string("no_file")) {
        if (GetParam().protect) {
            ASSERT_TRUE(write_protected_file(file(), "device-A", bytes));
        } else {
            write_raw(file(), bytes);
        }
    }
    const auto sentinel = hold_sentinel();
    // A plain copy of the store shares the profiles through their shared pointers, so a change
    // inside a profile could appear on both sides of the comparison. That is why the sentinel's
    // bank value is checked separately.
    const Global before = global;
    global.load_game();
    EXPECT_TRUE(global == before);
    EXPECT_EQ(global.self_data, sentinel);
    EXPECT_EQ(global.players.size(), 2u);
    EXPECT_EQ(sentinel->bankscore, 4242);
}

// The seed is fixed, so each call returns the same bytes for the same size and a failing case can
// be repeated. The generator's 32-bit numbers are cut to their low byte.
std::string noise(std::size_t size) {
    std::mt19937 gen(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(gen());
    return bytes;
}

// The raw cases include a valid JSON object, which must not load because it lacks the container.
// Among the sealed ones, "\n{}\n" is refused although it contains an object, since its first line
// is empty, and 200000 nested brackets must be turned down without exhausting the stack.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, PlayerBadFileTest,
    ::testing::Values(
        BadFile{"no_file", [](const std::string&) { return std::string(); }, false},
        BadFile{"empty_file", [](const std::string&) { return std::string(); }, false},
        BadFile{"plain_json_object", [](const std::string&) { return std::string("{\"bankscore\":9}\n"); },
                false},
        BadFile{"truncated", [](const std::string& g) { return g.substr(0, g.size() / 2); }, false},
        BadFile{"one_flipped_bit",
                [](const std::string& g) {
                    std::string b = g;
                    b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x10);
                    return b;
                },
                false},
        BadFile{"megabytes_of_noise", [](const std::string&) { return noise(5 * 1024 * 1024); }, false},
        BadFile{"not_json", [](const std::string&) { return std::string("hello diver\n"); }, true},
        BadFile{"json_array", [](const std::string&) { return std::string("[1,2,3]\n"); }, true},
        BadFile{"json_number", [](const std::string&) { return std::string("42\n"); }, true},
        BadFile{"json_text", [](const std::string&) { return std::string("\"profile\"\n"); }, true},
        BadFile{"cut_json", [](const std::string&) { return std::string("{\"day\":3,\"bandage\":"); }, true},
        BadFile{"object_not_on_first_line", [](const std::string&) { return std::string("\n{}\n"); }, true},
        BadFile{"nothing_inside", [](const std::string&) { return std::string(); }, true},
        BadFile{"deep_nesting",
                [](const std::string&) { return std::string(200000, '[') + std::string(200000, ']'); },
                true}),
    case_names::CaseName{});

// The load on the other device must leave both the store and the file alone. Returning to the
// first device and finding 999, not the sentinel's 4242, proves that the file was still whole.
TEST_F(PlayerFileTest, FileFromAnotherDeviceDoesNotLoad) {
    global.load_first_game();
    global.self_data->bankscore = 999;
    global.save_game();

    use_device("device-B");
    const auto sentinel = hold_sentinel();
    const Global before = global;
    global.load_game();
    EXPECT_TRUE(global == before);
    EXPECT_EQ(global.self_data, sentinel);

    use_device("device-A");
    global.load_game();
    EXPECT_EQ(global.self_data->bankscore, 999);
}

TEST_F(PlayerFileTest, ASaveWhileTheDeviceIsUnknownKeepsTheSavedProfile) {
    global.load_first_game();
    global.self_data->bankscore = 999;
    global.save_game();

    // No identifier can be had for a moment (an installation identifier that cannot be read): the
    // save must not replace the profile with one that no later run could open.
    ::unsetenv("DEEPHAUL_DEVICE_ID");
    // Each source of an identifier is closed in turn: the variable is unset, the machine file does
    // not exist, and a directory sits under the installation file's name, so that name can neither
    // be read nor written as a file.
    engine::set_machine_id_files(std::vector<std::filesystem::path>{dir() / "missing"});
    std::filesystem::create_directory(dir() / "installation.id");
    global.self_data->bankscore = 5;
    global.save_game();

    use_device("device-A");
    global.load_game();
    EXPECT_EQ(global.self_data->bankscore, 999);
}

// Damages the file in 400 rounds, 100 for each of four kinds, at a random place. The fixed seed
// makes the rounds the same on each run, so the round number in a failure message is enough to
// find the damage again. A load counts as refused when self_data is still the sentinel.
TEST_F(PlayerFileTest, CorruptionAnywhereGivesTheExactProfileOrNothing) {
    global.load_first_game();
    global.self_data->bankscore = 1234;
    global.self_data->rec_data = {"dive_1", "shark_kill_2"};
    global.save_game();
    const std::string original_text = saved_text(file());
    const std::string good = read_raw(file());

    std::mt19937 gen(20261230);
    int loads = 0;
    for (int round = 0; round < 400; ++round) {
        std::string bad = good;
        const std::size_t at = gen() % bad.size();
        switch (round % 4) {
            case 0:
                // The mask lies between 1 and 255; a mask of 0 would leave the byte as it was and
                // the round would test an undamaged file.
                bad[at] = static_cast<char>(bad[at] ^ (1 + gen() % 255));
                break;
            case 1:
                // The position is below the size, so at least one byte is lost; position 0 leaves
                // an empty file.
                bad.resize(at);
                break;
            case 2:
                bad.insert(at, 1, static_cast<char>(gen()));
                break;
            case 3:
                // Near the end fewer than eight bytes remain, and then the file grows: with three
                // bytes left, three are replaced by eight and the size rises by five.
                bad.replace(at, std::min<std::size_t>(8, bad.size() - at), noise(8));
                break;
        }
        write_raw(file(), bad);
        const auto sentinel = hold_sentinel();
        global.load_game();
        if (global.self_data == sentinel) {
            ASSERT_EQ(global.players.size(), 2u) << "round " << round;
            ASSERT_EQ(sentinel->bankscore, 4242);
            continue;
        }
        ++loads;
        // Should a load get through, its profile is saved under a second address and compared with
        // the original text, which tells a harmless change from a wrong profile. The address is
        // set back afterwards, because file() derives the path from it and the next round would
        // otherwise damage another file.
        global.player_mail = "check";
        global.save_game();
        ASSERT_EQ(saved_text(file_of("check")), original_text) << "round " << round;
        global.player_mail = "nemo@sea.org";
    }
    // Every round changed the file, so none may have loaded.
    EXPECT_EQ(loads, 0);
}

// A save that breaks off must not touch the file already there. The values 100 and 200 tell the
// two saves apart: memory keeps 200, while the disk must still give 100.
TEST_F(PlayerFileTest, SaveThatFailsHalfWayLeavesThePreviousFileLoadable) {
    global.load_first_game();
    global.self_data->bankscore = 100;
    global.save_game();

    engine::set_write_fault(engine::WriteFault::half_written);
    global.self_data->bankscore = 200;
    // 99 is no day of a month and 0 is not the current version, so both stamps are visible even
    // though the write failed.
    global.self_data->last_day = 99;
    global.self_data->save_version = 0;
    global.save_game();
    // The fault stays set in the storage until it is cleared, so it has to go before any later
    // write that should work.
    engine::set_write_fault(engine::WriteFault::none);

    // The failed save still stamped the record in memory, and said nothing.
    EXPECT_EQ(global.self_data->last_day, engine::day_of_month());
    EXPECT_EQ(global.self_data->save_version, 1.05);
    EXPECT_EQ(global.self_data->bankscore, 200);
    // A single name also shows that the failed save left no half-written temporary file and no
    // previous generation behind.
    EXPECT_THAT(entries(), ElementsAre("nemo@sea.org.diver"));

    global.load_game();
    EXPECT_EQ(global.self_data->bankscore, 100);
}

// nlohmann's dump throws on invalid UTF-8 unless it is told to replace it, and JSON has no form
// for NaN or infinity. One such field must not cost the player the save: the bank value beside
// them has to survive.
TEST_F(PlayerFileTest, ValuesJsonCannotHoldDoNotStopTheSave) {
    global.load_first_game();
    global.self_data->bankscore = 50;
    global.self_data->nickname = "bad\xffname";
    global.self_data->zoom = std::nan("");
    global.self_data->love = HUGE_VAL;
    global.save_game();

    global.load_game();
    ASSERT_TRUE(global.self_data);
    EXPECT_EQ(global.self_data->bankscore, 50);
    EXPECT_EQ(global.self_data->nickname, "bad\xef\xbf\xbdname");  // the stray byte became U+FFFD
    EXPECT_EQ(global.self_data->zoom, 1);                          // unwritable numbers fall back
    EXPECT_EQ(global.self_data->love, 1000);
}

// The sign-in alone gives no profile, so the first save has nothing to write. The second has a
// player in the map, but not the one signed in, and must not save that record under this player's
// address.
TEST_F(PlayerFileTest, SaveWithoutAProfileDoesNothing) {
    global.save_game();
    global.players["Someone else"] = std::make_shared<Profile>();
    global.save_game();
    EXPECT_THAT(entries(), IsEmpty());
}

struct MailCase {
    const char* name;
    std::string mail;
    std::optional<std::string> file;  // nullopt: the name is refused
};

class PlayerMailTest : public PlayerFileTest, public ::testing::WithParamInterface<MailCase> {};

// Saves and loads under one address and then looks at the folder itself. The sentinel comes
// between, so finding 77 means that the value came from the file; for a refused address the
// sentinel must remain and the folder stay empty.
TEST_P(PlayerMailTest, NamesOnePlainFileInTheDataDirectoryOrNone) {
    global.player_mail = GetParam().mail;
    global.load_first_game();
    global.self_data->bankscore = 77;
    global.save_game();
    // Checked for refused addresses too: the save stamps the record in memory before it matters
    // whether a file can be named.
    EXPECT_EQ(global.self_data->last_day, engine::day_of_month());

    const auto sentinel = hold_sentinel();
    global.load_game();
    if (GetParam().file) {
        EXPECT_THAT(entries(), ElementsAre(*GetParam().file));
        ASSERT_NE(global.self_data, sentinel);
        EXPECT_EQ(global.self_data->bankscore, 77);
        EXPECT_EQ(player_file_name(GetParam().mail), *GetParam().file);
        EXPECT_EQ(mail_of_player_file(*GetParam().file), normalised_mail(GetParam().mail)) << "reversible";
    } else {
        EXPECT_THAT(entries(), IsEmpty());
        EXPECT_EQ(global.self_data, sentinel);
    }
}

// Lower-casing comes before escaping: the typed "a%2Fb" becomes "a%2fb" and its percent sign %25,
// giving "a%252fb", so it cannot meet the "a%2Fb" made from a slash. Of the dots only a leading
// one is escaped. The longest name is 240 letters plus 6 for ".diver" and 9 for ".previous", which
// makes 255; one more letter is refused. The address with a NUL needs its length given, or the
// string would end at that byte.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PlayerMailTest,
    ::testing::Values(MailCase{"ordinary", "diver@sea.org", "diver@sea.org.diver"},
                      // Addresses are compared without case; everything outside a small safe set is
                      // written as %XX, so no two addresses share a file and none leaves the folder.
                      MailCase{"upper_case", "Diver@Sea.ORG", "diver@sea.org.diver"},
                      MailCase{"slash", "a/b@sea.org", "a%2Fb@sea.org.diver"},
                      MailCase{"backslash", "a\\b@sea.org", "a%5Cb@sea.org.diver"},
                      MailCase{"underscore", "a_b@sea.org", "a_b@sea.org.diver"},
                      MailCase{"percent", "a%2Fb@sea.org", "a%252fb@sea.org.diver"},
                      MailCase{"parent_steps", "../../x", "%2E.%2F..%2Fx.diver"},
                      MailCase{"umlaut", "j\xc3\xbcrgen@k\xc3\xbcste.de", "j%C3%BCrgen@k%C3%BCste.de.diver"},
                      MailCase{"empty", "", std::nullopt},
                      MailCase{"nul", std::string("a\0b", 3), "a%00b.diver"},
                      MailCase{"control_character", "a\tb", "a%09b.diver"},
                      // The longest name whose previous generation the file system still takes, 255 bytes.
                      MailCase{"longest_name", std::string(240, 'm'), std::string(240, 'm') + ".diver"},
                      MailCase{"too_long", std::string(241, 'm'), std::nullopt}),
    case_names::CaseName{});

}  // namespace

namespace {

// Two generations: every save keeps the one before it; a damaged latest file opens from that one, and
// what does not open is told apart as damage or another device's file.
class GenerationTest : public PlayerFileTest {
  protected:
    std::filesystem::path previous() const { return dir() / "nemo@sea.org.diver.previous"; }
    // A profile is made only when none is in memory, so repeated calls save the same record with a
    // new bank value.
    void save_with_bank(double bank) {
        if (!global.self_data) global.load_first_game();
        global.self_data->bankscore = bank;
        ASSERT_TRUE(global.save_game());
    }
    // Memory is emptied first, so the number can only come from the disk. The result -1 means that
    // nothing loaded; no test here saves that value.
    double loaded_bank() {
        global.players.clear();
        global.self_data.reset();
        global.load_game();
        return global.self_data ? global.self_data->bankscore : -1;
    }
};

// Follows the values through three saves: after 1 there is no previous file, after 2 it holds 1,
// and after 3 it holds 2 while the latest holds 3. Just one older save is kept.
TEST_F(GenerationTest, EachSaveKeepsTheOneBeforeAsThePreviousGeneration) {
    save_with_bank(1);
    EXPECT_FALSE(std::filesystem::exists(previous())) << "nothing came before the first save";
    save_with_bank(2);
    save_with_bank(3);
    EXPECT_EQ(json::parse(saved_text(previous()))["bankscore"], 2);
    EXPECT_EQ(json::parse(saved_text(file()))["bankscore"], 3);
    EXPECT_EQ(loaded_bank(), 3);
    EXPECT_EQ(last_game_load().found, LoadFound::latest);
}

TEST_F(GenerationTest, ADamagedLatestFileOpensFromThePreviousAndIsNotCopiedOverIt) {
    struct Damage {
        const char* name;
        std::function<std::string(std::string)> apply;
    };
    const Damage damages[] = {
        {"bit_flip",
         [](std::string b) {
             b[b.size() - 5] ^= 1;
             return b;
         }},
        {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"empty", [](std::string) { return std::string(); }},
        {"header_only", [](std::string b) { return b.substr(0, 6); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Each round starts without an older copy. The saves of 10 and 11 then leave 10 as the
        // previous generation and 11 as the latest, and 11 is the one damaged, so loading 10 shows
        // which file was opened.
        std::filesystem::remove(previous());
        save_with_bank(10);
        save_with_bank(11);
        write_raw(file(), d.apply(read_raw(file())));
        EXPECT_EQ(loaded_bank(), 10);
        EXPECT_EQ(last_game_load().found, LoadFound::previous);
        EXPECT_EQ(last_game_load().latest, LoadFound::damaged);
        EXPECT_FALSE(last_game_load().restored_when.empty());
        // The next save writes the latest again and keeps the good previous one.
        save_with_bank(12);
        // If the save of 12 had moved the damaged latest file into the previous place, the last
        // good copy would be gone. It must still read 10.
        EXPECT_EQ(json::parse(saved_text(previous()))["bankscore"], 10);
        EXPECT_EQ(loaded_bank(), 12);
    }
}

// Two saves are made so that both generations exist, since a single good copy would open and hide
// the answer. Intact files read on another device give other_device; with the first device back,
// one file cut and the other a byte too long give damaged. The sentinel must survive both loads.
TEST_F(GenerationTest, WhenNeitherOpensDamageIsToldApartFromAnotherDevice) {
    save_with_bank(5);
    save_with_bank(6);
    const auto sentinel = hold_sentinel();
    use_device("device-B");
    global.load_game();
    EXPECT_EQ(global.self_data, sentinel);
    EXPECT_EQ(last_game_load().found, LoadFound::other_device);

    use_device("device-A");
    write_raw(file(), read_raw(file()).substr(0, 80));
    write_raw(previous(), read_raw(previous()) + "x");
    global.load_game();
    EXPECT_EQ(global.self_data, sentinel);
    EXPECT_EQ(last_game_load().found, LoadFound::damaged);

    std::string moved;
    // The address is given in mixed case, so the move has to normalise it as the save does to find
    // the files.
    EXPECT_TRUE(move_player_files_aside("Nemo@Sea.org", &moved));
    EXPECT_TRUE(moved.starts_with("nemo@sea.org.diver.damaged-")) << moved;
    EXPECT_FALSE(player_file_exists("nemo@sea.org"));
    EXPECT_EQ(entries().size(), 2u) << "both copies are kept under other names";
}

// The container as the first version wrote it (magic, version 1, nonce, sealed text): still opened, and
// when it does not open, it cannot tell damage from another device.
std::string first_format(const std::string& device, const std::string& text) {
    static constexpr std::string_view kContext = "Deep Haul protected file key, v1";
    unsigned char key[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
    // The key depends on the device name: that name is hashed, with the context text as the hash's
    // own key. Another device name gives another key, and the sealed text then does not open.
    crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(device.data()), device.size(),
                       reinterpret_cast<const unsigned char*>(kContext.data()), kContext.size());
    std::string file = "DHPF";
    // This is a byte of value 1, not the digit character.
    file.push_back('\1');
    std::string nonce(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, '\0');
    randombytes_buf(nonce.data(), nonce.size());
    file += nonce;
    // The sealed text is longer than the plain one by the authentication tag, so the buffer needs
    // that much extra room.
    std::string sealed(text.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    unsigned long long size = 0;
    // The header built so far, which is the magic, the version and the nonce, goes in as
    // additional data. It stays readable, but changing a byte of it makes opening fail. The header
    // must therefore be complete before this call.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char*>(sealed.data()), &size,
        reinterpret_cast<const unsigned char*>(text.data()), text.size(),
        reinterpret_cast<const unsigned char*>(file.data()), file.size(), nullptr,
        reinterpret_cast<const unsigned char*>(nonce.data()), key);
    return file + sealed.substr(0, size);
}

TEST_F(GenerationTest, AFileOfTheFirstFormatStillLoads) {
    // The library has to be initialised before first_format draws its random nonce.
    ASSERT_TRUE(engine::sodium_ready());
    write_raw(file(), first_format("device-A", "{\"bankscore\":77}\n"));
    EXPECT_EQ(loaded_bank(), 77);
    EXPECT_EQ(last_game_load().found, LoadFound::latest);

    // This file is whole but sealed for another device. The old format cannot tell that from
    // damage, so the result is undecided, where the newer format would say other_device. Writing
    // the file raw also makes no previous generation that could open instead.
    write_raw(file(), first_format("device-B", "{\"bankscore\":78}\n"));
    const auto sentinel = hold_sentinel();
    global.load_game();
    EXPECT_EQ(global.self_data, sentinel);
    EXPECT_EQ(last_game_load().found, LoadFound::undecided);
}

}  // namespace
