// The result screen: the ladders no dive code checks, run once per result and saved; the achievements
// the dive earned with what each paid; the finds; and where each of its ways on leads.
#include <gtest/gtest.h>

#include <algorithm>

#include "case_names.h"
#include "engine/device.h"
#include "engine/font.h"
#include "front/result/result_fixture.h"
#include "global/text.h"

namespace {

using resulttest::ResultTest;
using Ids = std::vector<std::string>;

// --- the ladders ---

struct LadderCase {
    const char* name;
    // Runs after the dive's start is noted, so whatever it sets counts as reached during the dive.
    std::function<void(Profile&)> counters;
    // Compared as an ordered list: the identifiers must come in the order the result screen awards
    // them, so reordering its checks breaks these cases.
    Ids earned;
};

// Each case sets a few counters directly instead of playing a dive, so a failure points at one
// ladder.
class Ladders : public ResultTest, public ::testing::WithParamInterface<LadderCase> {};

// The screen is opened on its own rather than through end_dive, so the awards come from the result
// screen's own checks and not from the store's dive end.
TEST_P(Ladders, AwardWhatTheCountersReachedAndKeepItInTheFile) {
    const LadderCase& c = GetParam();
    player(0);
    begin_dive(0);
    c.counters(profile());
    // Taken after the counters are set, because a case may set all_score itself (850 in one of
    // them); the differences below then hold only what the screen paid.
    const double score = profile().all_score, weekly = profile().weekly_score;
    const DiveResult& r = open_result().result();
    EXPECT_EQ(ids(r), c.earned);
    EXPECT_DOUBLE_EQ(r.earned_points, profile().all_score - score) << "the points shown are the points paid";
    EXPECT_DOUBLE_EQ(profile().weekly_score - weekly, profile().all_score - score);
    // This equality holds for the first result of a dive only. A second one can list awards and
    // still have changed nothing, as the test after these cases shows.
    EXPECT_EQ(r.changed, !c.earned.empty());
    // Read back through the store, which is then put back as it was, so profile() below is still
    // the live record and the two can be compared.
    const Profile kept = saved_profile();
    for (const std::string& id : c.earned)
        EXPECT_NE(std::find(kept.rec_data.begin(), kept.rec_data.end(), id), kept.rec_data.end())
            << id << " saved";
    EXPECT_DOUBLE_EQ(kept.all_score, profile().all_score);
}

// Apart from the score's own case, no case touches all_score. Where achiv3 or achiv16 ends a list,
// the points of the awards before it carried the score past 500 or 1000. Changing what an award
// pays can therefore add or remove these two in cases that seem to be about something else.
INSTANTIATE_TEST_SUITE_P(
    EachCategory, Ladders,
    ::testing::Values(LadderCase{"CoinsSpent", [](Profile& p) { p.rec_spend_dive = 100; }, {"achiv4"}},
                      LadderCase{"CoinsBankedRounded", [](Profile& p) { p.rec_win_dive = 99.5; }, {"achiv2"}},
                      LadderCase{"EndlessBestDive",
                                 [](Profile& p) { p.rec_day9_dive = 150; },
                                 {"achiv108", "achiv109", "achiv3", "achiv16"}},
                      LadderCase{"FurthestDay", [](Profile& p) { p.day = 2; }, {"achiv5", "achiv6"}},
                      LadderCase{"PastTheStoryNoDay", [](Profile& p) { p.day = 9; }, {}},
                      LadderCase{"Chests", [](Profile& p) { p.rec_shest = 3; }, {"achiv22"}},
                      LadderCase{"SharksBothLadders",
                                 [](Profile& p) {
                                     // Two counters are set together to show that both ladders are
                                     // walked in one result and that their awards end up in one
                                     // list.
                                     p.rec_shark_kill = 10;
                                     p.rec_dead = 25;
                                 },
                                 {"achiv10", "achiv11", "achiv27"}},
                      LadderCase{"CloseCalls", [](Profile& p) { p.rec_dead_face = 10; }, {"achiv12"}},
                      LadderCase{"FastestBandOfDay0",
                                 [](Profile& p) { p.rec_day0_time = 59.99; },
                                 {"achiv88", "achiv66", "achiv46", "achiv3", "achiv16"}},
                      LadderCase{"Finds",
                                 [](Profile& p) {
                                     // Three kinds of find are counted at once. Their four awards
                                     // together lift the score past 500, which brings achiv3, but
                                     // not to 1000, so achiv16 is absent.
                                     p.star_fish = 5;
                                     p.shell = 10;
                                     p.pearl = 5;
                                 },
                                 {"achiv140", "achiv145", "achiv146", "achiv150", "achiv3"}},
                      // The score is checked last and again while it rises: 850 + 100 for the day passes 500,
                      // whose 100 points pass 1000.
                      LadderCase{"ScoreCountsThePointsJustPaid",
                                 [](Profile& p) {
                                     p.all_score = 850;
                                     p.day = 1;
                                 },
                                 {"achiv5", "achiv3", "achiv16"}},
                      // The HUD and the shop check these themselves.
                      LadderCase{"NotTheDivesOrTheShops",
                                 [](Profile& p) {
                                     // Ten meats do pay achiv38 when the dive calls achiv_control
                                     // for them, as a later test shows. Nothing calls it here, so
                                     // the empty list proves that the result screen leaves these
                                     // counters alone.
                                     p.rec_use_meat = p.rec_use_bandage = p.rec_use_health_box =
                                         p.rec_use_network = 10;
                                     p.rec_use_anchor = 5;
                                     p.progress_upgrade = 10;
                                     p.skin1 = p.skin2 = p.skin3 = p.skin4 = p.skin5 = p.skin6 = p.skin7 =
                                         p.skin8 = "yes";
                                 },
                                 {}}),
    case_names::CaseName{});

// Opens the result twice with no new dive between. Awards already in rec_data must not be paid
// again, while the list still answers what was earned since the dive's start.
TEST_F(ResultTest, ASecondResultForTheSameStatePaysNothingAndLeavesTheFileAlone) {
    player(0);
    begin_dive(0);
    profile().day = 1;
    EXPECT_EQ(ids(open_result().result()), Ids{"achiv5"});
    // Taken after the first result, which saved its award; from here on the file must stay the
    // same byte for byte.
    const auto file_before = bytes_of(file("kim@sea.org.diver"));
    const double score = profile().all_score;

    const DiveResult& again = open_result().result();
    EXPECT_DOUBLE_EQ(profile().all_score, score);
    // Comparing the whole list also catches the same identifier being added a second time.
    EXPECT_EQ(profile().rec_data, Ids{"achiv5"});
    // `changed` tells whether this opening altered the profile, while `earned` is measured from
    // the dive's start. That is why one is false here and the other is not empty.
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(bytes_of(file("kim@sea.org.diver")), file_before) << "nothing changed, nothing written";
    EXPECT_EQ(ids(again), Ids{"achiv5"}) << "still what this dive earned";
}

// --- what the dive earned ---

TEST_F(ResultTest, TheListHoldsWhatTheDiveAndTheChecksEarnedAndNothingFromBefore) {
    // Follows awards from three sources into one list: those paid in the dive, those of the
    // result's checks, and the score award that the sum of them triggers. Anything held before
    // begin_dive must stay out.
    player(0);
    // Set before begin_dive, so it belongs to the history the note of the start records and must
    // not be listed.
    profile().rec_data = {"achiv2"};
    profile().rec_use_meat = 9;
    begin_dive(0);
    // In the dive: the tenth meat and the edge of the sea; delivered finds; then an exit.
    profile().rec_use_meat = 10;
    // With true the call names a ladder and the counter decides what is paid, here achiv38 with
    // 300 points. With false it names the achievement itself and the last argument is its points.
    global.achiv_control(true, "meat", 0);
    global.achiv_control(false, "achiv1", 100);
    // Finds delivered to the ship in this dive; the dive's end pays for them, and the result
    // reports them as the difference from the start.
    profile().ship_star_fish = 2;
    profile().ship_pearl = 1;
    profile().day = 1;
    GameOver* screen = end_dive(0);
    ASSERT_NE(screen, nullptr);
    const DiveResult& r = screen->result();
    // The score passes 500 with the day's award: 300 + 100 in the dive, 5 for the finds, 100 for the day.
    EXPECT_EQ(ids(r), (Ids{"achiv38", "achiv1", "achiv5", "achiv3"}));
    // The 5 points for the finds raise the score but are not part of this sum, which counts
    // achievements only: 300 for achiv38 and 100 each for achiv1, achiv5 and achiv3, 600 in all.
    EXPECT_DOUBLE_EQ(r.earned_points, 300 + 100 + 100 + 100);
    // Must stop the test when it fails, since the next lines read through the optional.
    ASSERT_TRUE(r.finds);
    EXPECT_EQ(r.finds->star_fish, 2);
    EXPECT_EQ(r.finds->shell, 0);
    EXPECT_EQ(r.finds->pearl, 1);

    // Each earned one is shown with its name and its points.
    auto& line = find<engine::Widget>(screen->body(), "sides/earned/achiv38");
    EXPECT_EQ(find<engine::Label>(line, "words/name").text, tr("LC_ACHIV38_NAME"));
    EXPECT_EQ(find<engine::Label>(line, "points").text,
              texts::tr_fill("LC_ACHIV_POINTS", {{"points", "300"}}));
    // A missing path gives null, which is how the absence of a row is tested.
    EXPECT_EQ(screen->body().get_node("sides/earned/achiv2"), nullptr) << "earned before the dive";
}

// When there is no usable note of the start, the screen can't tell old awards from new ones. It
// then lists only what its own checks have just paid and leaves the finds unset instead of
// guessing.
TEST_F(ResultTest, WithoutTheDivesStartTheListHoldsWhatTheChecksEarned) {
    struct Case {
        const char* what;
        bool dive_noted;
    };
    const Case cases[] = {
        {"no dive noted", false},
        // The same player's file read again is another record, whose history the note does not tell.
        {"the profile read again from its file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases run inside one test, so the fixture's own reset does not come between them.
        forget_dive_ledger();
        player(0);
        // Already in the history when the screen opens; listing it would mean the screen had taken
        // the whole history for this dive's.
        global.achiv_control(false, "achiv1", 100);
        if (c.dive_noted) {
            begin_dive(0);
            global.load_game();
        }
        // profile() looks the player up through the store on each call, so after the reload this
        // changes the new record and not the one the dive was noted for.
        profile().day = 1;
        const DiveResult& r = open_result().result();
        EXPECT_EQ(ids(r), Ids{"achiv5"});
        EXPECT_FALSE(r.finds) << "the finds are known only against the dive's start";
    }
}

// One identifier can pay different amounts depending on the band, so the points shown have to be
// those paid at the time and can't be looked up by identifier afterwards.
TEST_F(ResultTest, ATimeIdentifierShowsThePointsOfTheBandItWasEarnedIn) {
    player(0);
    begin_dive(6);
    profile().rec_day6_time = 700;  // the middle band: achiv72 pays 300 there, 400 in the fastest
    const double score = profile().all_score;
    const DiveResult& r = open_result().result();
    // The time pays 400 + 300 = 700, which passes 500 and brings achiv3 with its 100. The score
    // stops at 800, short of achiv16.
    ASSERT_EQ(ids(r), (Ids{"achiv73", "achiv72", "achiv3"}));
    EXPECT_DOUBLE_EQ(r.earned[0].points, 400);
    EXPECT_DOUBLE_EQ(r.earned[1].points, 300);
    EXPECT_DOUBLE_EQ(r.earned_points, profile().all_score - score);
}

TEST_F(ResultTest, ADiveThatEarnedNothingSaysSo) {
    player(0);
    begin_dive(0);
    GameOver* screen = end_dive(0);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->result().earned.empty());
    // A label of its own stands in the list's place, so an empty result is not just a blank
    // column.
    EXPECT_EQ(find<engine::Label>(screen->body(), "sides/earned/none").text, tr("LC_RESULT_NONE"));
    EXPECT_EQ(find<engine::Label>(screen->body(), "sides/summary/info").text, global.game_over_info);
}

// --- the ways on ---

struct WayCase {
    const char* name;
    int ending;       // 0 exit, 1 dead, 2 win
    int day;          // of play
    double furthest;  // the profile's day before the dive
    // -1 in the ordinary cases; 0 is used where a debug day is in force.
    int debug_day;
    // Empty means that the screen must have no next button at all, not a disabled one.
    std::optional<int> next;  // the next day offered
};

class Ways : public ResultTest, public ::testing::WithParamInterface<WayCase> {
  protected:
    GameOver* finish() {
        const WayCase& c = GetParam();
        with_dive_scene();
        player(c.furthest);
        global.debag_day = c.debug_day;
        begin_dive(c.day);
        profile().shipscore = 5;
        return end_dive(c.ending);
    }
    // Gives null when the row has no such button, which the tests use to check that one is not
    // offered.
    engine::TextButton* button(GameOver& s, const char* name) {
        return s.ui().get_node_as<engine::TextButton>(std::string("actions/row/") + name);
    }
};

TEST_P(Ways, NextDayAgainAndMenuLeadWhereTheySay) {
    const WayCase& c = GetParam();
    struct Way {
        const char* button;
        std::string scene;
        int day;
    };
    // A day of -1 means the way leads to no dive, so the day is not compared.
    std::vector<Way> ways = {{"again", "Game", c.day}, {"menu", "Menu", -1}};
    if (c.next) ways.push_back({"next", "Game", *c.next});
    for (const Way& w : ways) {
        SCOPED_TRACE(w.button);
        GameOver* screen = finish();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->result().next_day, c.next);
        EXPECT_EQ(button(*screen, "next") != nullptr, c.next.has_value());
        engine::TextButton* b = button(*screen, w.button);
        ASSERT_NE(b, nullptr);
        // The tap goes in at the middle of the button as screen input, so a button that is covered
        // or misplaced fails here too, which calling its handler would not show.
        fronttest::tap(tree, b->to_global(b->size * 0.5));
        // One more tick lets the requested change of scene take place before the scene is looked
        // at.
        tree.tick();
        EXPECT_EQ(scene_name(), w.scene);
        if (w.day >= 0) {
            // begin_dive already set this to the day played. For again it must still be that day,
            // while for next the press has to have moved it on.
            EXPECT_EQ(global.sp_day_change, w.day);
        }
    }
}

TEST_P(Ways, TheFocusStartsOnTheWayMostLikelyTakenWithItsRingOnlyForKeys) {
    // The next day when one is offered, else the same day again; a desktop's keys see the ring at
    // once, a touch screen shows none.
    const WayCase& c = GetParam();
    // Puts the touch setting back when the test ends, also when an ASSERT leaves it early; the
    // setting is global and would otherwise reach later tests.
    struct Desktop {
        ~Desktop() { engine::set_touch_first(-1); }
    } desktop;
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "keys");
        engine::set_touch_first(touch ? 1 : 0);
        GameOver* screen = finish();
        ASSERT_NE(screen, nullptr);
        engine::TextButton* first = button(*screen, c.next ? "next" : "again");
        ASSERT_NE(first, nullptr);
        // The focus itself is the same for both kinds of input; only the ring differs, so a key
        // pressed on a touch device still has a place to start from.
        EXPECT_TRUE(first->has_focus());
        EXPECT_EQ(first->shows_focus(), !touch);
    }
}

// The day offered is the one after the day played, not after the furthest: a win of day 1 with day
// 4 reached offers 2. Only a win offers one. The exit from day 3 offers nothing although the
// player has already reached day 5.
INSTANTIATE_TEST_SUITE_P(Endings, Ways,
                         ::testing::Values(WayCase{"WinOfTheFurthestDay", 2, 2, 2, -1, 3},
                                           WayCase{"WinOfAnEarlierDay", 2, 1, 4, -1, 2},
                                           WayCase{"WinOfDay8OpensTheEndlessDay", 2, 8, 8, -1, 9},
                                           WayCase{"WinUnderADebugDayOpensNothingNew", 2, 2, 2, 0,
                                                   std::nullopt},
                                           WayCase{"Exit", 0, 3, 5, -1, std::nullopt},
                                           WayCase{"Death", 1, 9, 9, -1, std::nullopt}),
                         case_names::CaseName{});

// A win of day 2 puts the focus on the next button, so a single press leads to day 3. One step to
// the right reaches again, which keeps day 2.
TEST_F(ResultTest, KeysAndAPadMoveTheFocusAndPress) {
    struct Case {
        const char* what;
        std::vector<engine::InputEvent> input;
        std::string scene;
        int day;
    };
    using E = engine::InputEvent;
    const Case cases[] = {
        {"Enter presses the next day", {E::key_press(SDLK_RETURN), E::key_release(SDLK_RETURN)}, "Game", 3},
        {"a pad's A presses it too",
         {E::pad_press(SDL_CONTROLLER_BUTTON_A), E::pad_release(SDL_CONTROLLER_BUTTON_A)},
         "Game",
         3},
        {"right, then A: the same day again",
         {E::pad_press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), E::pad_release(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
          E::pad_press(SDL_CONTROLLER_BUTTON_A), E::pad_release(SDL_CONTROLLER_BUTTON_A)},
         "Game",
         2},
        {"Escape: the menu", {E::key_press(SDLK_ESCAPE), E::key_release(SDLK_ESCAPE)}, "Menu", -1},
        {"a pad's B: the menu",
         {E::pad_press(SDL_CONTROLLER_BUTTON_B), E::pad_release(SDL_CONTROLLER_BUTTON_B)},
         "Menu",
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        with_dive_scene();
        player(2);
        begin_dive(2);
        ASSERT_NE(end_dive(2), nullptr);
        // A tick after each event delivers press and release in separate frames, as a real key or
        // pad would.
        for (const E& e : c.input) {
            tree.push_input(e);
            tree.tick();
        }
        tree.tick();
        EXPECT_EQ(scene_name(), c.scene);
        if (c.day >= 0) {
            EXPECT_EQ(global.sp_day_change, c.day);
        }
    }
}

// with_dive_scene is left out on purpose: the test holds only while no dive scene is registered.
// The player then gets a message on the result screen instead of a failed change of scene.
TEST_F(ResultTest, WithoutADiveSceneAgainSaysWhyAndStays) {
    player(0);
    begin_dive(0);
    GameOver* screen = end_dive(0);
    ASSERT_NE(screen, nullptr);
    screen->_on_again_pressed();
    tree.tick();
    EXPECT_EQ(scene_name(), "game_over");
    EXPECT_EQ(screen->message(), tr("LC_DAYS_NO_DIVE"));
}

// --- the layout ---

class ResultSizes : public ResultTest,
                    public ::testing::WithParamInterface<std::tuple<engine::Vec2, const char*>> {};

// Counters, coins and finds are set together so that the list and the summary both have much to
// show. Language and size are set before the dive ends, so the screen is built under them.
TEST_P(ResultSizes, AWinWithMuchEarnedFitsTheScreen) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    const auto& [size, lang] = GetParam();
    engine::catalogue().set_locale(lang);
    engine::set_visible_screen_size(size);
    player(0);
    begin_dive(0);
    profile().rec_shark_kill = 10;
    profile().rec_shest = 4;
    profile().shipscore = 50;
    profile().ship_shell = 3;
    ASSERT_NE(end_dive(2), nullptr);
    tree.tick();
    // Faults are gathered and reported at the end, so one run names each of them and not just the
    // first.
    std::vector<std::string> faults;
    fronttest::check_layout(*tree.current_scene(), size, faults);
    // On a phone every text is a finger's size too (tests/front/screens/phone_sizes_test.cpp).
    fronttest::PhoneSizes smallest;
    if (engine::phone_screen(size))
        fronttest::check_phone_sizes(*tree.current_scene(), size, 1, faults, smallest);
    for (const auto& f : faults) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(
    EverySize, ResultSizes,
    ::testing::Combine(::testing::Values(engine::Vec2{640, 360}, engine::Vec2{844, 390},
                                         engine::Vec2{1280, 720}, engine::Vec2{3840, 2160},
                                         engine::Vec2{2400, 1080}, engine::Vec2{1024, 768}),
                       ::testing::Values("en", "de")),
    [](const auto& c) {
        // Gives names such as 640x360_en. The casts to int matter, because a decimal point is not
        // allowed in a test name.
        const engine::Vec2 s = std::get<0>(c.param);
        return std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)) + "_" + std::get<1>(c.param);
    });

}  // namespace
