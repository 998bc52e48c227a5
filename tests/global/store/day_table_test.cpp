// The day table: each day's world column, the cells a day leaves alone, the debug overrides, the dialog.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/catalogue.h"
#include "store_fixture.h"
#include "world_rows.h"

namespace {

constexpr std::nullopt_t _ = std::nullopt;  // a day that leaves the value as it was

// One member of the store with its expected value on each day; name serves only the failure
// messages.
struct WorldRow {
    const char* name;
    WorldValue value;
    double start;  // the store's value at program start
    // Indexed by day, 0 to 9. An empty cell means the day does not write the member, which is not
    // the same as a cell of 0, a value the day must write.
    std::array<std::optional<double>, 10> days;
};

// clang-format off
const std::vector<WorldRow> kWorld = {
    {"sp_coin_target", {&Global::sp_coin_target}, 0, {50, 100, 150, 200, 150, 250, 300, 350, 400, 999999}},
    {"space_storm", {&Global::space_storm}, 1, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    {"space_wave_i", {&Global::space_wave_i}, 60, {0, 0, 0, 0, 0, 0, 0, 0, 120, 120}},
    {"space_wave_speed", {&Global::space_wave_speed}, 1, {_, _, _, _, _, _, _, _, _, 1}},
    {"space_cloud_max", {&Global::space_cloud_max}, 20, {0, 2, 5, 10, 20, 20, 20, 50, 25, 25}},
    {"space_cloud_speed", {&Global::space_cloud_speed}, 1.5, {_, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5}},
    {"space_stone_max", {&Global::space_stone_max}, 300, {50, 60, 75, 75, 75, 75, 150, 75, 75, 100}},
    {"space_grass_max", {&Global::space_grass_max}, 900, {100, 120, 150, 150, 150, 150, 300, 150, 150, 200}},
    {"space_sunken_ship_max", {&Global::space_sunken_ship_max}, 1, {0, 0, 0, 0, 0, 1, 1, 1, 2, 2}},
    {"ship_attack_on", {&Global::ship_attack_on}, 1, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"ship_move_pause", {&Global::ship_move_pause}, 90, {999999999, 90, 60, 30, 30, 15, 15, 15, 15, 15}},
    {"ship_speed", {&Global::ship_speed}, 3, {_, 3, 3, 3, 3, 3, 3.5, 3.5, 3.5, 3.5}},
    {"ship_angle", {&Global::ship_angle}, 0.005, {_, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005}},
    {"ship_rand_time1", {&Global::ship_rand_time1}, 20, {_, 35, 35, 35, 10, 5, 5, 5, 5, 5}},
    {"ship_rand_time2", {&Global::ship_rand_time2}, 40, {_, 40, 40, 40, 20, 10, 10, 10, 10, 10}},
    {"ob_coin_gen", {&Global::ob_coin_gen}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    {"ob_coin_max", {&Global::ob_coin_max}, 250, {450, 400, 350, 300, 250, 300, 400, 400, 400, 500}},
    {"chest_max", {&Global::chest_max}, 3, {0, 0, 0, 2, 3, 3, 3, 3, 3, 3}},
    {"chest_find_radius", {&Global::chest_find_radius}, 200, {_, _, _, 250, 200, 150, 100, 100, 100, 150}},
    {"shark_max", {&Global::shark_max}, 45, {10, 12, 15, 16, 20, 22, 25, 28, 30, 30}},
    {"shark_find_radius", {&Global::shark_find_radius}, 250, {300, 350, 400, 400, 500, 500, 500, 400, 500, 500}},
    {"shark_rand_time1", {&Global::shark_rand_time1}, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {"shark_rand_time2", {&Global::shark_rand_time2}, 5, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
    {"shark_rand_time3", {&Global::shark_rand_time3}, 15, {20, 20, 20, 20, 20, 20, 20, 20, 20, 20}},
    {"shark_speed_static", {&Global::shark_speed_static}, 1.5, {1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5}},
    {"shark_speed_dunamic", {&Global::shark_speed_dunamic}, 2.5, {2.6, 2.7, 2.8, 2.9, 3.0, 3.1, 3.2, 3.3, 3.4, 3.5}},
    {"shark_angle", {&Global::shark_angle}, 0.05, {0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05}},
};
// clang-format on

constexpr double kSentinel = 77;

class DayTable : public StoreTest {};

TEST_F(DayTable, EveryDaySetsItsColumnAndLeavesItsDashesAlone) {
    for (int day = 0; day <= 9; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        // Each day starts from a fresh store, so nothing carries over from the day before.
        // sign_in() follows the reset, which would otherwise wipe whatever it put there.
        global = Global{};
        sign_in();
        // Mark every value so that a cell the day should leave alone shows whether it was written.
        for (const auto& row : kWorld)
            row.value.set(global, row.value.get(global) == kSentinel ? 78 : kSentinel);
        // Blank cells are compared with this copy and not with the sentinel, as a member that
        // already held 77 was marked 78. Neither number occurs in the table, so a value the day
        // writes cannot be mistaken for a mark.
        const Global marked = global;
        global.day_change(day);
        for (const auto& row : kWorld) {
            const auto& cell = row.days[static_cast<size_t>(day)];
            // For ship_speed, day 6 must write 3.5, while day 0 has an empty cell and must leave
            // the mark.
            if (cell) {
                EXPECT_DOUBLE_EQ(row.value.get(global), *cell) << row.name;
            } else {
                EXPECT_EQ(row.value.get(global), row.value.get(marked))
                    << row.name << " should keep its value";
            }
        }
    }
}

TEST_F(DayTable, TheStoreStartsWithTheWorldStartValues) {
    // No day has been set up yet, so this checks the start column alone.
    for (const auto& row : kWorld) EXPECT_DOUBLE_EQ(row.value.get(global), row.start) << row.name;
}

TEST_F(DayTable, DashesCarryTheDayBeforeOrTheStartValues) {
    sign_in();
    global.day_change(1);
    EXPECT_EQ(global.chest_find_radius, 200) << "first day after start keeps the start value";
    // Day 5 writes a chest radius of 150 and day 1 has an empty cell for it. The same day 1
    // therefore gives 200 or 150 depending on what ran before, so the order of day_change() calls
    // matters.
    global.day_change(5);
    global.day_change(1);
    EXPECT_EQ(global.chest_find_radius, 150) << "day 1 after day 5 keeps day 5's chest radius";

    // Day 0 as the first day: every value it does not set is the store's start value.
    global = Global{};
    sign_in();
    global.day_change(0);
    EXPECT_EQ(global.ship_speed, 3);
    EXPECT_EQ(global.ship_angle, 0.005);
    EXPECT_EQ(global.ship_rand_time1, 20);
    EXPECT_EQ(global.ship_rand_time2, 40);
    EXPECT_EQ(global.space_cloud_speed, 1.5);
    EXPECT_EQ(global.chest_find_radius, 200);

    // Day 0 after day 6 and a boat that slowed for its outro keeps those values.
    global.day_change(6);
    // Day 6 has just set 3.5. The value 0.8 appears nowhere in the table, so finding it after day
    // 0 proves that the day neither wrote nor reset the speed.
    global.ship_speed = 0.8;
    global.day_change(0);
    EXPECT_EQ(global.ship_speed, 0.8);
    EXPECT_EQ(global.ship_rand_time1, 5);
    EXPECT_EQ(global.chest_find_radius, 100);
}

TEST_F(DayTable, DaysOutsideTheTableChangeNothing) {
    // -1 and 10 are the nearest values on either side of the table; the two extremes would expose
    // a range check whose own arithmetic overflows.
    for (int bad : {-1, 10, 11, -100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bad);
        global = Global{};
        Profile& p = sign_in();
        // A real day is set up first, so that a fall back to the start values would show as a
        // change.
        global.day_change(4);
        // The profile's day and the day of play get different numbers, so that copying one to the
        // other would be noticed.
        p.day = 3;
        global.sp_day_change = 4;
        const Global before = global;
        // A copy is needed because p is a reference and would follow any change to the profile.
        const Profile profile_before = p;
        global.day_change(bad);
        EXPECT_TRUE(global == before);
        EXPECT_TRUE(p == profile_before);
    }
}

TEST_F(DayTable, DebugDayReplacesTheAskedDay) {
    sign_in();
    // The values expected below are column 3 of the table: 200, 16, 2 and 30. The asked day 7
    // would give 350, 28, 3 and 15.
    global.debag_day = 3;
    global.sp_day_change = 7;
    global.day_change(7);
    EXPECT_EQ(global.sp_coin_target, 200);
    EXPECT_EQ(global.shark_max, 16);
    EXPECT_EQ(global.chest_max, 2);
    EXPECT_EQ(global.ship_move_pause, 30);
    EXPECT_EQ(global.sp_day_change, 7) << "the day of play is not the debug day";
    // On its own -5 changes nothing, so the debug day must take its place before the range is
    // checked.
    global.day_change(-5);
    EXPECT_EQ(global.sp_coin_target, 200) << "with a debug day even a bad argument sets up that day";

    // A debug day outside the table sets up nothing.
    global = Global{};
    sign_in();
    // The range check applies to the debug day as well, and there is no fall back to the asked day
    // 2.
    global.debag_day = 12;
    const Global before = global;
    global.day_change(2);
    EXPECT_TRUE(global == before);
}

TEST_F(DayTable, DebugCoinTargetAppliesToStoryDaysOnly) {
    sign_in();
    // Replaces only the coin target. Days 0 to 8 take it, while the endless day 9 keeps its
    // 999999.
    global.debag_min_coin_target = 5;
    for (int day = 0; day <= 8; ++day) {
        global.day_change(day);
        EXPECT_EQ(global.sp_coin_target, 5) << "day " << day;
    }
    global.day_change(9);
    EXPECT_EQ(global.sp_coin_target, 999999);
    global.debag_min_coin_target = -20;  // any value but 0 counts
    global.day_change(4);
    EXPECT_EQ(global.sp_coin_target, -20);
}

// The dialog, read through a catalogue whose every dialog key names itself: LC_SP_DIALOGn reads "<n>".
class DayDialogTest : public StoreTest {
  protected:
    // Writes a small English catalogue below the test's data folder and points DEEPHAUL_ASSET_DIR
    // at it. The base set-up runs first because data_dir_ is needed here.
    void SetUp() override {
        StoreTest::SetUp();
        const auto root = data_dir_ / "assets";
        std::filesystem::create_directories(root / "locale");
        std::ofstream out(root / "locale" / "en.json");
        out << "{";
        // The comma goes before every entry but the first, so the result stays valid JSON:
        // {"LC_SP_DIALOG1":"<1>","LC_SP_DIALOG2":"<2>" and so on to 102.
        for (int n = 1; n <= 102; ++n)
            out << (n > 1 ? "," : "") << "\"LC_SP_DIALOG" << n << "\":\"<" << n << ">\"";
        out << "}";
        // Closed by hand so that the text is on disk before set_locale() below; the destructor
        // would flush it only at the end of the function.
        out.close();
        const char* old = std::getenv("DEEPHAUL_ASSET_DIR");
        // The value is copied before setenv can invalidate the pointer. An empty optional records
        // that the variable was not set, which differs from being set to "".
        old_asset_dir_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("DEEPHAUL_ASSET_DIR", root.c_str(), 1);
        // Called after the variable has changed, so that the catalogue loads from the new folder.
        engine::catalogue().set_locale("en");
    }
    // Undoes the set-up in reverse: first the variable, then the locale again, so that the shared
    // catalogue does not go on serving the numbered lines to later tests.
    void TearDown() override {
        if (old_asset_dir_) {
            setenv("DEEPHAUL_ASSET_DIR", old_asset_dir_->c_str(), 1);
        } else {
            unsetenv("DEEPHAUL_ASSET_DIR");
        }
        engine::catalogue().set_locale("en");
        StoreTest::TearDown();
    }

    // Joins each speaker and line into one string, nine intro slots followed by two outro slots.
    // The order has to match the rows of kDialog, since the vectors are compared as a whole.
    static std::vector<std::string> slots(const Global& g) {
        return {g.sp0d1_n + "|" + g.sp0d1_i, g.sp0d2_n + "|" + g.sp0d2_i, g.sp0d3_n + "|" + g.sp0d3_i,
                g.sp0d4_n + "|" + g.sp0d4_i, g.sp0d5_n + "|" + g.sp0d5_i, g.sp0d6_n + "|" + g.sp0d6_i,
                g.sp0d7_n + "|" + g.sp0d7_i, g.sp0d8_n + "|" + g.sp0d8_i, g.sp0d9_n + "|" + g.sp0d9_i,
                g.sp2d1_n + "|" + g.sp2d1_i, g.sp2d2_n + "|" + g.sp2d2_i};
    }

    std::optional<std::string> old_asset_dir_;
};

// Speaker|line of intro 1 to 9 and outro 1 and 2; "Ann:" is the player speaking.
const std::array<std::vector<std::string>, 9> kDialog = {{
    {"<1>|<2>", "<1>|<3>", "<1>|<4>", "<1>|<5>", "<1>|<6>", "<1>|<7>", "<1>|<8>", "<1>|<9>", "<1>|<10>",
     "<1>|- Ann<11>", "<1>|<12>"},
    {"<1>|<13>", "<1>|<14>", "<1>|<15>", "<1>|<16>", "<1>|<17>", "<1>|<18>", "<1>|<19>", "<1>|<20>",
     "<21>|<22>", "<21>|- Ann<23>", "Ann:|<24>"},
    {"<21>|<25>", "Ann:|<26>", "<21>|<27>", "<21>|<28>", "<21>|<29>", "<21>|<30>", "Ann:|<31>", "<21>|<32>",
     "<21>|<33>", "<21>|<34>", "<21>|<35>"},
    {"<21>|<36>", "<21>|<37>", "<21>|<38>", "<21>|<39>", "Ann:|<40>", "<21>|<41>", "<21>|<42>", "Ann:|<43>",
     "<21>|<44>", "<21>|<45>", "Ann:|<46>"},
    {"<21>|<47>", "Ann:|<48>", "<21>|<49>", "Ann:|<50>", "<21>|<51>", "<21>|<52>", "<21>|<53>", "<21>|<54>",
     "<21>|<55>", "<21>|<56>", "Ann:|<57>"},
    {"<58>|<59>", "Ann:|<60>", "<58>|<61>", "Ann:|<62>", "<58>|<63>", "Ann:|<64>", "<65>|<66>", "<65>|<67>",
     "<65>|<68>", "<65>|<69>", "Ann:|<70>"},
    {"Ann:|<71>", "<65>|<72>", "<65>|<73>", "<65>|<74>", "Ann:|<75>", "<65>|<76>", "<65>|<77>", "Ann:|<78>",
     "<65>|<79>", "<65>|<80>", "Ann:|<81>"},
    {"Ann:|<82>", "<65>|<83>", "Ann:|<84>", "<65>|<85>", "Ann:|<86>", "<65>|<87>", "Ann:|<88>", "<65>|<89>",
     "Ann:|- \u2026", "Ann:|<90>", "<65>|<91>"},
    {"Ann:|<92>", "<65>|<93>", "Ann:|<94>", "<65>|<95>", "Ann:|<96>", "<65>|<97>", "<65>|<98>", "<65>|<99>",
     "<65>|<100>", "Ann:|<101>", "Ann:|<102>"},
}};

TEST_F(DayDialogTest, EachStoryDayFillsAllElevenSlots) {
    // The name signed in here is the one that appears in the expected rows, both as the speaker
    // "Ann:" and inside lines such as "- Ann<11>".
    sign_in("Ann");
    for (int day = 0; day <= 8; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        global.day_change(day);
        EXPECT_EQ(slots(global), kDialog[static_cast<size_t>(day)]);
    }
}

TEST_F(DayDialogTest, TheEndlessDayKeepsTheLinesOfTheDayBefore) {
    sign_in("Ann");
    global.day_change(5);
    // Day 9 has no row in kDialog, which ends at day 8; it must leave all eleven slots as day 5
    // filled them.
    global.day_change(9);
    EXPECT_EQ(slots(global), kDialog[5]);
}

TEST_F(DayDialogTest, LinesAreFinishedWhenTheDayIsSetUp) {
    sign_in("Ann");
    global.day_change(2);
    global.player_name = "Bob";  // a later change does not reach lines already written
    EXPECT_EQ(global.sp0d2_n, "Ann:");
    // Setting up another day composes the lines anew, and only then does the changed name appear.
    global.day_change(0);
    EXPECT_EQ(global.sp2d1_i, "- Bob<11>");
}

// The game's own English story, as the typewriter will meet it. The typewriter skips a line equal to the
// one it started last and stops a line when the next one starts, so within a dive every line must differ
// from the others and fit the shortest gap between two intro lines (6.25 s at one character a tick).
TEST_F(DayTable, TheEnglishStoryTypesEveryLineInFull) {
    // Uses the plain DayTable fixture because the real texts are wanted. The variable is removed
    // before set_locale(), so that the catalogue loads the game's own assets.
    unsetenv("DEEPHAUL_ASSET_DIR");
    engine::catalogue().set_locale("en");
    sign_in("Ann");
    // 6.25 seconds at 60 ticks a second and one character a tick make 375 characters.
    constexpr size_t kShortestGapChars = 375;
    for (int day = 0; day <= 8; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        global.day_change(day);
        const std::vector<std::string> lines = {
            global.sp0d1_i, global.sp0d2_i, global.sp0d3_i, global.sp0d4_i, global.sp0d5_i, global.sp0d6_i,
            global.sp0d7_i, global.sp0d8_i, global.sp0d9_i, global.sp2d1_i, global.sp2d2_i};
        for (size_t i = 0; i < lines.size(); ++i) {
            // A line that still contains "LC_" shows a key where its text should be.
            EXPECT_EQ(lines[i].find("LC_"), std::string::npos)
                << "slot " << i << " has no text: " << lines[i];
            // Count characters, not bytes: UTF-8 continuation bytes start with the bits 10.
            const auto chars =
                static_cast<size_t>(std::count_if(lines[i].begin(), lines[i].end(), [](char c) {
                    // The ellipsis, for example, is the bytes E2 80 A6. Masked with C0 they give
                    // C0, 80 and 80, so only the first is counted and the sign is one character.
                    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                }));
            EXPECT_LE(chars, kShortestGapChars) << lines[i];
            // Starting at i + 1 compares each pair once, 55 pairs for eleven lines, and never a
            // line with itself.
            for (size_t j = i + 1; j < lines.size(); ++j)
                EXPECT_NE(lines[i], lines[j]) << "slots " << i << " and " << j << " repeat a line";
        }
    }
}

}  // namespace
