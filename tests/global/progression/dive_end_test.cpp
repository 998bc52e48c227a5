// The dive end: records of a win, the day advance, banking, the result text, the hand-over to the
// result screen, the reset of the dive and the saved player file.
#include <gmock/gmock.h>

#include <stdexcept>

#include "case_names.h"
#include "engine/catalogue.h"
#include "progression_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Adds a fixed language to the signed-in player of ProgressionTest. The base SetUp has to run
// first because it replaces the whole global object; the locale is set so that the texts looked up
// with tr() do not depend on what an earlier test left behind.
class DiveEnd : public ProgressionTest {
  protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        engine::catalogue().set_locale("en");
    }
};

// One dive end: the state before game_over, and what must hold after it. Inputs with a default may
// be left out of a case. gos picks the ending: 0 is an exit, 1 a death, 2 a win.
struct EndCase {
    const char* name;
    int gos;
    int day_played;
    double profile_day;
    // With -1 a win moves the day on as usual. The cases that set 0 or 8 expect the day to stay
    // where it is, though the win is still booked.
    int debag_day = -1;
    int target = 0;
    double delivered = 0;
    double carried = 0;
    double time = 0;
    // Records of the day played and of the endless day before the dive.
    double played_dive = 0, played_time = 0;
    double endless_dive = 0, endless_time = 0;

    int want_day_played;
    double want_profile_day;
    // Coins banked: the delivered ones plus any best-time bonus, so 150 delivered with a bonus of
    // 75 gives 225. Carried coins do not count.
    int want_credited;
    double want_score;  // gain of all_score and weekly_score
    int want_bonus = 0;
    double want_played_dive, want_played_time;
    // For a dive on day 9 these name the same two fields as the played-day pair, so both pairs
    // must hold equal values.
    double want_endless_dive, want_endless_time;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class Ending : public DiveEnd, public ::testing::WithParamInterface<EndCase> {};

// Returns a reference, so the same helper both seeds and checks a record. The day indexes the
// table without a bounds check and must be 0 to 9. Callers pass the day the case started on, not
// sp_day_change, which may be 10 after a win of day 9.
double& dive_record(Profile& p, int day) {
    static constexpr double Profile::*kDive[] = {
        &Profile::rec_day0_dive, &Profile::rec_day1_dive, &Profile::rec_day2_dive, &Profile::rec_day3_dive,
        &Profile::rec_day4_dive, &Profile::rec_day5_dive, &Profile::rec_day6_dive, &Profile::rec_day7_dive,
        &Profile::rec_day8_dive, &Profile::rec_day9_dive};
    return p.*kDive[day];
}

double& time_record(Profile& p, int day) {
    static constexpr double Profile::*kTime[] = {
        &Profile::rec_day0_time, &Profile::rec_day1_time, &Profile::rec_day2_time, &Profile::rec_day3_time,
        &Profile::rec_day4_time, &Profile::rec_day5_time, &Profile::rec_day6_time, &Profile::rec_day7_time,
        &Profile::rec_day8_time, &Profile::rec_day9_time};
    return p.*kTime[day];
}

TEST_P(Ending, BooksAdvancesAndBanks) {
    const EndCase& c = GetParam();
    Profile& p = profile();
    // The totals start at non-zero values so that a result which overwrites instead of adding is
    // caught: with 1000 in the bank and 120 credited, 1120 is expected.
    p.day = c.profile_day;
    p.shipscore = c.delivered;
    p.selfscore = c.carried;
    p.bankscore = 1000;
    p.all_score = 20;
    p.weekly_score = 5;
    p.rec_win_dive = 300;
    dive_record(p, c.day_played) = c.played_dive;
    time_record(p, c.day_played) = c.played_time;
    // On day 9 the two lines above have already filled these fields. Writing the endless values as
    // well would replace stored records such as 200 and 500 with the defaults of 0.
    if (c.day_played != 9) {
        p.rec_day9_dive = c.endless_dive;
        p.rec_day9_time = c.endless_time;
    }
    global.sp_day_change = c.day_played;
    global.debag_day = c.debag_day;
    global.sp_coin_target = c.target;
    global.game_time_s = c.time;
    const std::string time_text = global.time_convert(c.time);
    // Only a death gets a text from the caller here; the other endings are passed an empty one.
    const std::string goi = c.gos == 1 ? tr("LC_GAME_OVER14") : "";

    global.game_over(c.gos, goi);

    // Indexed by gos, so the order must stay exit, dead, win.
    const char* const statuses[] = {"exit", "dead", "win"};
    EXPECT_EQ(global.game_over_status, statuses[c.gos]);
    EXPECT_EQ(global.sp_day_change, c.want_day_played);
    EXPECT_EQ(p.day, c.want_profile_day);
    EXPECT_EQ(global.sp_dive_result, c.want_credited);
    EXPECT_EQ(p.bankscore, 1000 + c.want_credited);
    // This total grows by the credited coins at every ending in the table, not just at wins: the
    // death with 120 delivered expects 420.
    EXPECT_EQ(p.rec_win_dive, 300 + c.want_credited);
    // The gain is the credited coins plus the points from booking records, so the replayed day 2
    // expects 20 + 225 + 600 = 845.
    EXPECT_EQ(p.all_score, 20 + c.want_score);
    EXPECT_EQ(p.weekly_score, 5 + c.want_score);
    EXPECT_EQ(dive_record(p, c.day_played), c.want_played_dive);
    EXPECT_EQ(time_record(p, c.day_played), c.want_played_time);
    EXPECT_EQ(p.rec_day9_dive, c.want_endless_dive);
    EXPECT_EQ(p.rec_day9_time, c.want_endless_time);

    // The line shows the delivered coins, with the bonus set apart instead of added in: 150
    // delivered and a bonus of 75 read as 150 +75, although 225 are banked.
    std::string coin_line = tr("LC_GAME_OVER8") + std::to_string(static_cast<int>(c.delivered));
    if (c.want_bonus != 0) coin_line += " +" + std::to_string(c.want_bonus) + " " + tr("LC_GAME_OVER15");
    const std::vector<std::string> text = lines(global.game_over_info);
    // Stops the test before size() - 2 could wrap around on a text with fewer than two lines. The
    // checks count from the end because the head differs between endings.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text[text.size() - 2], coin_line);
    EXPECT_EQ(text.back(), tr("LC_GAME_OVER9") + time_text);
}

// Scores are written as credited coins plus record points so that each part can be traced. A win
// on a story day pays 100 x (day + 1), and the same again for beating a stored time: day 0 with 80
// against 100 gives 100 + 100, and half the target of 50 as a bonus of 25. On day 9 longer is
// better and each improvement pays 500: 300 coins against 200 and 600 seconds against 500 give
// 1000, while 100 and 100 beat neither record and give nothing.
const EndCase kEndCases[] = {
    {.name = "ExitWithNothingDelivered",
     .gos = 0,
     .day_played = 3,
     .profile_day = 3,
     .target = 200,
     .carried = 40,
     .time = 75,
     .want_day_played = 3,
     .want_profile_day = 3,
     .want_credited = 0,
     .want_score = 0,
     .want_played_dive = 0,
     .want_played_time = 0,
     .want_endless_dive = 0,
     .want_endless_time = 0},
    {.name = "DeathBanksDeliveredNotCarried",
     .gos = 1,
     .day_played = 3,
     .profile_day = 3,
     .target = 200,
     .delivered = 120,
     .carried = 35,
     .time = 130.5,
     .want_day_played = 3,
     .want_profile_day = 3,
     .want_credited = 120,
     .want_score = 120,
     .want_played_dive = 0,
     .want_played_time = 0,
     .want_endless_dive = 0,
     .want_endless_time = 0},
    // Day 8 first: 900 for the booking; then day 9: 500 for the first best dive, nothing for its time.
    {.name = "FirstWinOfDayEightBooksDayNineToo",
     .gos = 2,
     .day_played = 8,
     .profile_day = 8,
     .target = 400,
     .delivered = 400,
     .time = 250.5,
     .want_day_played = 9,
     .want_profile_day = 9,
     .want_credited = 400,
     .want_score = 400 + 900 + 500,
     .want_played_dive = 400,
     .want_played_time = 250.5,
     .want_endless_dive = 400,
     .want_endless_time = 250.5},
    // Faster than before: 300 twice and half the target as bonus, which is credited too.
    {.name = "ReplayedEarlierDayAdvancesOnlyThePlayedDay",
     .gos = 2,
     .day_played = 2,
     .profile_day = 5,
     .target = 150,
     .delivered = 150,
     .time = 400,
     .played_dive = 160,
     .played_time = 500,
     .want_day_played = 3,
     .want_profile_day = 5,
     .want_credited = 225,
     .want_score = 225 + 600,
     .want_bonus = 75,
     .want_played_dive = 160,
     .want_played_time = 400,
     .want_endless_dive = 0,
     .want_endless_time = 0},
    {.name = "WinUnderDebugDayStays",
     .gos = 2,
     .day_played = 4,
     .profile_day = 4,
     .debag_day = 0,
     .target = 150,
     .delivered = 150,
     .time = 300,
     .want_day_played = 4,
     .want_profile_day = 4,
     .want_credited = 150,
     .want_score = 150 + 500,
     .want_played_dive = 150,
     .want_played_time = 300,
     .want_endless_dive = 0,
     .want_endless_time = 0},
    {.name = "WinUnderDebugDayEightDoesNotReachDayNine",
     .gos = 2,
     .day_played = 8,
     .profile_day = 8,
     .debag_day = 8,
     .target = 400,
     .delivered = 400,
     .time = 300,
     .want_day_played = 8,
     .want_profile_day = 8,
     .want_credited = 400,
     .want_score = 400 + 900,
     .want_played_dive = 400,
     .want_played_time = 300,
     .want_endless_dive = 0,
     .want_endless_time = 0},
    {.name = "DayZeroBestTimeBonus",
     .gos = 2,
     .day_played = 0,
     .profile_day = 0,
     .target = 50,
     .delivered = 50,
     .time = 80,
     .played_dive = 50,
     .played_time = 100,
     .want_day_played = 1,
     .want_profile_day = 1,
     .want_credited = 75,
     .want_score = 75 + 200,
     .want_bonus = 25,
     .want_played_dive = 50,
     .want_played_time = 80,
     .want_endless_dive = 0,
     .want_endless_time = 0},
    // A day beyond the furthest one reached (possible only through odd set-ups) stays where it is.
    {.name = "WinOfDayBeyondFurthestDoesNotAdvance",
     .gos = 2,
     .day_played = 6,
     .profile_day = 4,
     .target = 300,
     .delivered = 300,
     .time = 500,
     .want_day_played = 6,
     .want_profile_day = 4,
     .want_credited = 300,
     .want_score = 300 + 700,
     .want_played_dive = 300,
     .want_played_time = 500,
     .want_endless_dive = 0,
     .want_endless_time = 0},
    {.name = "ExitOnEndlessDayBooksIt",
     .gos = 0,
     .day_played = 9,
     .profile_day = 9,
     .target = 999999,
     .delivered = 300,
     .time = 600,
     .played_dive = 200,
     .played_time = 500,
     .want_day_played = 9,
     .want_profile_day = 9,
     .want_credited = 300,
     .want_score = 300 + 1000,
     .want_played_dive = 300,
     .want_played_time = 600,
     .want_endless_dive = 300,
     .want_endless_time = 600},
    {.name = "ShortDeathOnEndlessDayKeepsRecords",
     .gos = 1,
     .day_played = 9,
     .profile_day = 9,
     .target = 999999,
     .delivered = 100,
     .time = 100,
     .played_dive = 200,
     .played_time = 500,
     .want_day_played = 9,
     .want_profile_day = 9,
     .want_credited = 100,
     .want_score = 100,
     .want_played_dive = 200,
     .want_played_time = 500,
     .want_endless_dive = 200,
     .want_endless_time = 500},
    // Winning the endless day itself would open day 10, for which nothing is booked.
    {.name = "WinOfEndlessDayHasNoUpperLimit",
     .gos = 2,
     .day_played = 9,
     .profile_day = 9,
     .target = 999999,
     .delivered = 50,
     .time = 30,
     .want_day_played = 10,
     .want_profile_day = 10,
     .want_credited = 50,
     .want_score = 50 + 500,
     .want_played_dive = 50,
     .want_played_time = 30,
     .want_endless_dive = 50,
     .want_endless_time = 30},
};

INSTANTIATE_TEST_SUITE_P(Endings, Ending, ::testing::ValuesIn(kEndCases), case_names::CaseName{});

// An ending and the lines that are particular to it. The blank line, the coin line and the time
// line that follow are the same for all cases, so the test appends them itself.
struct TextCase {
    const char* name;
    int gos;
    std::string goi;
    std::vector<std::string> head;
};

// The cases share one fixture and run in turn, and game_over clears the delivered coins and the
// time, so the loop sets its inputs anew each round. Exit and death on day 3 book no record; the
// win therefore finds no stored time to beat, earns no bonus and shows a plain 37.
TEST_F(DiveEnd, ResultTextLineByLine) {
    const std::string twoline = tr("LC_GAME_OVER12") + "\n" + tr("LC_GAME_OVER13");
    const TextCase cases[] = {
        {"exit", 0, "", {tr("LC_GAME_OVER4"), "", tr("LC_GAME_OVER5"), tr("LC_GAME_OVER6")}},
        {"dead, one line", 1, tr("LC_GAME_OVER14"), {tr("LC_GAME_OVER14")}},
        {"dead, two lines", 1, twoline, {tr("LC_GAME_OVER12"), tr("LC_GAME_OVER13")}},
        {"win", 2, "", {tr("LC_GAME_OVER4"), "", tr("LC_GAME_OVER7")}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The new text must replace this one. If it were appended to, the first line would already
        // differ.
        global.game_over_info = "left over from the dive before";
        profile().shipscore = 37;
        global.sp_day_change = 3;
        profile().day = 3;
        global.sp_coin_target = 200;
        global.game_time_s = 3725.7;
        const std::string time_text = global.time_convert(3725.7);

        global.game_over(c.gos, c.goi);

        std::vector<std::string> want = c.head;
        want.push_back("");
        want.push_back(tr("LC_GAME_OVER8") + "37");
        want.push_back(tr("LC_GAME_OVER9") + time_text);
        EXPECT_THAT(lines(global.game_over_info), ElementsAreArray(want));
    }
}

// The first empty line is the caller's empty text, the second is the separator that stands before
// the coin line, so an empty text still takes up a line.
TEST_F(DiveEnd, DeathWithEmptyCallerTextStartsWithTheCoinLines) {
    global.game_over(1, "");
    EXPECT_EQ(global.game_over_status, "dead");
    EXPECT_THAT(lines(global.game_over_info),
                ElementsAre("", "", tr("LC_GAME_OVER8") + "0", tr("LC_GAME_OVER9") + global.time_convert(0)));
}

// Finds on the boat are added to the profile's own counts, so 4 and 2 starfish make 6. They raise
// the scores but not the bank or the dive result.
TEST_F(DiveEnd, FindsAddPointsButNoCoins) {
    Profile& p = profile();
    p.star_fish = 4;
    p.shell = 1;
    p.ship_star_fish = 2;
    p.ship_shell = 3;
    p.ship_pearl = 5;
    p.self_star_fish = 9;  // picked up, and counted on the boat too: only the boat's count is banked
    p.self_pearl = 9;
    p.shipscore = 10;
    global.sp_day_change = 1;
    p.day = 2;
    global.game_over(0, "");
    EXPECT_EQ(p.star_fish, 6);
    EXPECT_EQ(p.shell, 4);
    EXPECT_EQ(p.pearl, 5);
    EXPECT_EQ(p.bankscore, 10);
    // Starfish are worth 1 point, shells 2 and pearls 3: 10 + 2 + 6 + 15 = 33. An exit on day 1
    // books no record, so no other points mix in.
    EXPECT_EQ(p.all_score, 10 + 2 * 1 + 3 * 2 + 5 * 3);
    EXPECT_EQ(p.weekly_score, p.all_score);
    EXPECT_EQ(global.sp_dive_result, 10);
}

TEST_F(DiveEnd, DiveStateIsResetAfterwards) {
    // The fields are moved off their reset values first, since a check for 0 or 100 would
    // otherwise pass even if nothing had been reset.
    Profile& p = profile();
    p.shipscore = 50;
    p.selfscore = 12;
    p.ship_pearl = 1;
    p.self_pearl = 2;
    p.heath = 3;
    p.oxy = 4;
    p.bleeding = 1;
    p.under_water = true;
    p.lock_diving = true;
    p.position = {120, -40};
    global.singleplayer = 2;
    global.game_time_s = 90;
    global.sp_day_change = 0;
    global.sp_coin_target = 50;
    // A stored time of 100 against 90 now earns the bonus of half the target, 25. With the 50
    // delivered coins that makes the dive result of 75 checked below; the 12 carried coins are
    // lost.
    p.rec_day0_time = 100;
    global.ship_position = {10, 10};
    global.game_first_start = true;

    global.game_over(2, "");

    EXPECT_EQ(global.singleplayer, 0);
    EXPECT_EQ(global.game_time_s, 0);
    // The bonus itself is cleared here, but it has already gone into sp_dive_result.
    EXPECT_EQ(global.sp_add_coin, 0);
    EXPECT_EQ(p.shipscore, 0);
    EXPECT_EQ(p.selfscore, 0);
    EXPECT_EQ(p.ship_pearl, 0);
    EXPECT_EQ(p.self_pearl, 0);
    EXPECT_EQ(p.heath, 100);
    EXPECT_EQ(p.oxy, 100);
    EXPECT_EQ(p.bleeding, 0);
    EXPECT_FALSE(p.under_water);
    EXPECT_EQ(global.ship_position, (Vec2{0, 0}));
    // What the result screen reads survives the reset.
    EXPECT_EQ(global.sp_dive_result, 75);
    EXPECT_EQ(global.game_over_status, "win");
    EXPECT_TRUE(p.lock_diving);
    EXPECT_EQ(p.position, (Vec2{120, -40}));
    EXPECT_TRUE(global.game_first_start);
}

// The flag is raised by a win and not by the exit before it. Once raised, it must outlast a later
// exit and a later death.
TEST_F(DiveEnd, ReviewFlagStaysAfterLaterEndings) {
    EXPECT_FALSE(global.game_rewiev);
    global.game_over(0, "");
    EXPECT_FALSE(global.game_rewiev);
    global.game_over(2, "");
    EXPECT_TRUE(global.game_rewiev);
    global.game_over(0, "");
    global.game_over(1, "x");
    EXPECT_TRUE(global.game_rewiev);
}

TEST_F(DiveEnd, BonusOnlyFromThisDive) {
    // A bonus left over from a booking outside a win must not ride along with an exit.
    global.sp_day_change = 0;
    global.sp_coin_target = 50;
    profile().rec_day0_time = 100;
    global.game_time_s = 50;
    profile().shipscore = 50;
    global.game_over(2, "");
    // Makes sure that the first dive really earned a bonus (50 + 25); without one, the second half
    // would prove nothing.
    ASSERT_EQ(global.sp_dive_result, 75);
    profile().shipscore = 20;
    global.game_over(0, "");
    EXPECT_EQ(global.sp_dive_result, 20);
    // An exit text has four head lines and a blank one, which puts the coin line at index 5. at()
    // throws if the text is shorter.
    EXPECT_EQ(lines(global.game_over_info).at(5), tr("LC_GAME_OVER8") + "20");
}

// For a gos outside 0 to 2 the old status is cleared and the day stays, yet the 30 delivered coins
// are still banked.
TEST_F(DiveEnd, UnknownEndingClaimsNoOutcome) {
    global.game_over_status = "win";
    profile().shipscore = 30;
    global.sp_day_change = 2;
    profile().day = 2;
    global.game_over(7, "ignored");
    EXPECT_EQ(global.game_over_status, "");
    EXPECT_EQ(global.sp_day_change, 2);
    EXPECT_EQ(profile().day, 2);
    EXPECT_EQ(profile().bankscore, 30);
    EXPECT_FALSE(global.game_rewiev);
}

TEST_F(DiveEnd, WithoutProfileNothingHappens) {
    // The fixture keeps the same record in both places, so both must be emptied. From here on
    // profile() cannot be used, as its at() would throw.
    global.players.clear();
    global.self_data.reset();
    global.sp_day_change = 4;
    global.game_over(2, "");
    EXPECT_EQ(global.game_over_status, "");
    EXPECT_EQ(global.sp_day_change, 4);
    EXPECT_EQ(scene_request_count(), 0);
    // Catches a lookup that quietly inserts an empty player, as operator[] on a map does.
    EXPECT_TRUE(global.players.empty());
}

TEST_F(DiveEnd, RequestsResultScreenOnceWithoutSceneTree) {
    // The fixture installs an empty hook, so this shows that the request is recorded even when
    // nothing listens.
    global.game_over(0, "");
    EXPECT_EQ(last_scene_request(), "game/game_over");
    EXPECT_EQ(scene_request_count(), 1);
}

TEST_F(DiveEnd, HookReceivesRequestBeforeTheReset) {
    std::vector<std::string> asked;
    // Starts at a value that is neither 12 nor 0, so a hook that never ran cannot be mistaken for
    // either order of events.
    double shipscore_seen = -1;
    // The hook holds references to locals of this test. TearDown replaces it with an empty one, so
    // it must not be called between the end of the body and that point.
    set_scene_request_hook([&](const std::string& prefab) {
        asked.push_back(prefab);
        shipscore_seen = profile().shipscore;
    });
    profile().shipscore = 12;
    global.game_over(1, "gone");
    EXPECT_THAT(asked, ElementsAre("game/game_over"));
    // The scene tree only queues the switch; the dive is reset after the request.
    EXPECT_EQ(shipscore_seen, 12);
    EXPECT_EQ(profile().shipscore, 0);
}

// Reads the player file back into a fresh store, as a later run of the game would.
std::shared_ptr<Profile> load_back() {
    // Copied by value because the next step wipes the global object. Name and mail are put back
    // before load_game; all other state starts afresh, so whatever the profile holds afterwards
    // came from the file.
    const std::string name = global.player_name;
    const std::string mail = global.player_mail;
    global = Global{};
    global.player_name = name;
    global.player_mail = mail;
    global.load_game();
    auto found = global.players.find(name);
    // A null result means that the player was not loaded. Callers assert on it before they read a
    // field.
    return found == global.players.end() ? nullptr : found->second;
}

TEST_F(DiveEnd, PlayerFileHoldsTheBankedProfile) {
    Profile& p = profile();
    p.day = 8;
    p.bankscore = 40;
    p.star_fish = 1;
    p.rec_data = {"achiv1"};
    p.shipscore = 400;
    p.ship_star_fish = 2;
    p.ship_shell = 1;
    p.ship_pearl = 1;
    global.sp_day_change = 8;
    global.sp_coin_target = 400;
    global.game_time_s = 250.5;

    global.game_over(2, "");

    // A copy, not a reference: load_back replaces the global object and lets go of the record that
    // p refers to, so p must not be used after that call.
    const Profile kept = *global.players.at(global.player_name);
    const std::shared_ptr<Profile> loaded = load_back();
    ASSERT_TRUE(loaded) << "no player file was written";
    EXPECT_EQ(loaded->bankscore, 440);
    EXPECT_EQ(loaded->day, 9);
    EXPECT_EQ(loaded->rec_win_dive, 400);
    // Coins 400, the day 8 booking 900 and the first best dive of day 9 500, then two starfish,
    // one shell and one pearl for 2 + 2 + 3, which makes 1807.
    EXPECT_EQ(loaded->all_score, 400 + 900 + 500 + 2 + 2 + 3);
    EXPECT_EQ(loaded->weekly_score, kept.weekly_score);
    EXPECT_EQ(loaded->star_fish, 3);
    EXPECT_EQ(loaded->shell, 1);
    EXPECT_EQ(loaded->pearl, 1);
    EXPECT_EQ(loaded->rec_day8_dive, 400);
    EXPECT_EQ(loaded->rec_day8_time, 250.5);
    EXPECT_EQ(loaded->rec_day9_dive, 400);
    EXPECT_EQ(loaded->rec_day9_time, 250.5);
    EXPECT_THAT(loaded->rec_data, ElementsAre("achiv1"));
}

// The exception from the hook must stay inside game_over, as the call below has no handler and an
// escaping one would fail the test. The request is still recorded, and the 25 coins still reach
// the player file.
TEST_F(DiveEnd, FailingSceneSwitchStillSaves) {
    set_scene_request_hook([](const std::string&) { throw std::runtime_error("no such prefab"); });
    profile().shipscore = 25;
    global.sp_day_change = 1;
    profile().day = 1;
    global.game_over(1, "lost");
    EXPECT_EQ(last_scene_request(), "game/game_over");
    const std::shared_ptr<Profile> loaded = load_back();
    ASSERT_TRUE(loaded) << "no player file was written";
    EXPECT_EQ(loaded->bankscore, 25);
}

}  // namespace
