// The dive driver: intro lines by the boat's distance, play entry, the skip control, the rules panel,
// the play clock's boat-moves message, the outro, the lighting and the storm.
#include <vector>

#include "dive_fixture.h"

namespace divetest {
namespace {

class DriverTest : public DiveTest {
  protected:
    // Set here because SetUp, which runs after the constructor, reads the flag to decide whether
    // the diver prefab stays registered.
    DriverTest() { real_diver_ = true; }
};

// The day is changed before the scene is built. Since `game_first_start` is still true, it is the
// day and not a skipped intro that leads straight into play.
TEST_F(DriverTest, TheEndlessDayStartsInPlayOnItsFirstTickWithTheBoatBesideTheCentre) {
    global.sp_day_change = 9;
    global.day_change(9);
    ASSERT_TRUE(global.game_first_start);
    open();
    int started = 0;
    // Connected between `open()` and the first real tick: play entry falls in that tick, so a
    // later connection would miss the signal.
    game_->dive()->start_game.connect([&] { ++started; });
    tick();
    EXPECT_EQ(global.singleplayer, 1);
    EXPECT_EQ(hull().global_position(), (Vec2{-5, 0}));
    EXPECT_EQ(divers_made(), 1u);
    EXPECT_TRUE(profile().under_water) << "the dive command sends the new diver down at once";
    EXPECT_EQ(started, 1);
    EXPECT_EQ(game_->memsp, 1);
    tick();
    EXPECT_FALSE(global.game_first_start) << "every play tick clears it";
    EXPECT_EQ(divers_made(), 1u);
}

TEST_F(DriverTest, EachIntroLineStartsOnItsOneTickAndPlayBeginsAfter3743Moves) {
    open();
    // Boat moves made before each of the nine lines starts.
    const std::vector<int> moves_before = {0, 450, 1050, 1500, 1875, 2250, 2625, 3000, 3375};
    // Pointers to members, so each text is read from `global` when it is compared, not when the
    // table is made.
    const std::string Global::*texts[] = {&Global::sp0d1_i, &Global::sp0d2_i, &Global::sp0d3_i,
                                          &Global::sp0d4_i, &Global::sp0d5_i, &Global::sp0d6_i,
                                          &Global::sp0d7_i, &Global::sp0d8_i, &Global::sp0d9_i};
    const std::string Global::*names[] = {&Global::sp0d1_n, &Global::sp0d2_n, &Global::sp0d3_n,
                                          &Global::sp0d4_n, &Global::sp0d5_n, &Global::sp0d6_n,
                                          &Global::sp0d7_n, &Global::sp0d8_n, &Global::sp0d9_n};
    std::vector<int> started_at;
    std::string last;
    int t = 0;
    // The bound turns an intro that never ends into a failed count instead of a hang.
    while (global.singleplayer == 0 && t < 5000) {
        tick();
        ++t;
        if (game_->send_old != last) {
            last = game_->send_old;
            started_at.push_back(t);
            // Must stop the test here: a tenth line would index past the end of both tables below.
            ASSERT_LE(started_at.size(), 9u);
            EXPECT_EQ(last, global.*texts[started_at.size() - 1]) << "line " << started_at.size();
            // `rfind` with position 0 is a starts-with test. Only the speaker's heading is
            // compared, as the line under it is still being typed.
            EXPECT_EQ(info().rfind(global.*names[started_at.size() - 1] + "\n\n", 0), 0u) << info();
        }
    }
    ASSERT_EQ(started_at.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(started_at[i], moves_before[i] + 1) << "line " << i + 1;
    EXPECT_EQ(global.singleplayer, 1);
    EXPECT_EQ(ship().moves, 3743);
    EXPECT_NEAR(hull().global_position().length(), 9.33, 0.01);
    EXPECT_FALSE(global.game_first_start);
}

// The skip puts the boat at 100 px, and 68 moves of 4/3 px leave 9.33 px, the same distance at
// which the full intro ends. The count is taken before the click, so it includes the move made in
// the skip's own tick.
TEST_F(DriverTest, SkippingTheIntroBringsTheBoatTo100PxAndPlay68MovesLater) {
    open();
    tick(30);
    const std::string line1 = game_->send_old;
    ASSERT_TRUE(at<engine::TextButton>("skip").visible);
    const int moves_at_skip = ship().moves;
    click(at<engine::TextButton>("skip"));
    EXPECT_FALSE(at<engine::TextButton>("skip").visible);
    EXPECT_NEAR(hull().global_position().x, -100 + 4.0 / 3.0, 1e-6) << "moved once in the skip's tick";
    while (global.singleplayer == 0 && ship().moves - moves_at_skip < 200) tick();
    EXPECT_EQ(ship().moves - moves_at_skip, 68);
    EXPECT_EQ(game_->send_old, line1) << "no further intro line";

    // From nearer than 100 px the skip moves the boat back out.
    open();
    global.game_first_start = true;  // after the old scene's last play tick
    // With the boat held, the -50 set below is still its place when the skip is pressed.
    ship().sailing = false;
    hull().position = {-50, 0};
    tick();
    game_->get_node_as<GUI>("GUI")->_on_skip_pressed();
    // Exactly -100, as no tick follows the press to move the boat on.
    EXPECT_EQ(hull().global_position(), (Vec2{-100, 0}));
}

TEST_F(DriverTest, TheSkipControlDoesNothingInPlayAndWinsTheOutroAtOnce) {
    open_in_play();
    const double t = global.game_time_s;
    gui()._on_skip_pressed();
    tick();
    EXPECT_EQ(global.singleplayer, 1);
    EXPECT_EQ(scene_request_count(), 0);
    EXPECT_GT(global.game_time_s, t);

    global.singleplayer = 2;
    tick();
    // The boat must still be far from the edge, or the win below could come from arriving and not
    // from the skip.
    ASSERT_GT(hull().global_position().distance_to({5000, 0}), 1000);
    gui()._on_skip_pressed();
    // No tick is run after the press: an ending asked for between ticks takes effect at once,
    // unlike one asked for during a tick.
    EXPECT_EQ(global.game_over_status, "win");
    EXPECT_TRUE(global.game_first_start);
    EXPECT_EQ(last_scene_request(), "game/game_over");
}

TEST_F(DriverTest, WithTheRulesDuePlayWaitsForThePanelWhileTheClockRuns) {
    profile().rules = 0;
    global.game_first_start = false;
    open();
    int started = 0;
    game_->dive()->start_game.connect([&] { ++started; });
    tick(60);
    EXPECT_EQ(global.singleplayer, 1);
    EXPECT_FALSE(profile().under_water);
    EXPECT_EQ(started, 0);
    // Of the 60 ticks the first only enters play; the other 59 add 1/60 s each.
    EXPECT_NEAR(global.game_time_s, 59.0 / 60, 1e-9) << "from the tick after play entry";
    auto& rules = at<engine::Widget>("rules");
    EXPECT_TRUE(rules.visible);
    EXPECT_FALSE(at<engine::Widget>("infotext").visible);
    const Vec2 size = gui().layout_size();
    EXPECT_EQ(rules.position, (Vec2{size.x / 2 - rules.size.x / 2, size.y / 2 - rules.size.y / 2}));
    EXPECT_EQ(text("rules/title"), tr("LC_RULES_TITLE"));
    EXPECT_EQ(text("rules/list/lines/rule8"), tr("LC_RULES_8"));

    click(at<engine::TextButton>("rules/ok"));
    EXPECT_FALSE(rules.visible);
    EXPECT_TRUE(at<engine::Widget>("infotext").visible);
    EXPECT_TRUE(at<engine::Widget>("lifeando2").visible);
    EXPECT_TRUE(profile().under_water);
    EXPECT_EQ(profile().rules, 1);
    EXPECT_EQ(started, 1);
}

// Here the rules come due after an intro, whose skip control is already on screen, while the test
// above enters play without one.
TEST_F(DriverTest, AfterAnIntroTheRulesViewKeepsThePanelsHiddenAndTakesTheUselessSkipAway) {
    profile().rules = 0;
    open();
    tick();
    ship().sailing = false;
    hull().position = {-8, 0};  // the intro's end
    tick();
    ASSERT_EQ(global.singleplayer, 1);
    EXPECT_TRUE(at<engine::Widget>("rules").visible);
    EXPECT_FALSE(at<engine::Widget>("lifeando2").visible);
    EXPECT_FALSE(at<engine::Widget>("but_panel").visible);
    EXPECT_FALSE(at<engine::TextButton>("skip").visible) << "a press would do nothing in play";
    gui()._on_skip_pressed();  // nothing in play
    EXPECT_EQ(scene_request_count(), 0);
}

// With a pause of 15 s the message comes up between 14.4 and 14.55 s and goes between 25.4 and
// 25.6 s. Both cases open a dive of their own and count from its start, so the clock has to begin
// again with each scene.
TEST_F(DriverTest, TheBoatMovesMessageHoldsUntilAbout10AndAHalfSecondsAfterThePause) {
    struct Case {
        double bullet;
        const char* key;
        bool red;
    };
    for (const Case& c : {Case{50, "LC_GAME1", false}, Case{0, "LC_GAME3", true}}) {
        SCOPED_TRACE(c.key);
        global.ship_move_pause = 15;
        open_in_play();
        profile().bullet = c.bullet;
        // The small slack keeps rounding in the summed 1/60 s steps from costing one tick too
        // many. It only runs forward: a time already passed does nothing.
        const auto run_to = [&](double seconds) {
            while (global.game_time_s < seconds - 1e-9) tick();
        };
        run_to(14.4);
        EXPECT_NE(info(), tr(c.key));
        run_to(14.55);
        EXPECT_EQ(info(), tr(c.key));
        // Checks only whether the tint is white, so any other colour counts as the red case.
        EXPECT_EQ(at<engine::Label>("infotext/info").tint == engine::Color::white(), !c.red);
        run_to(25.4);
        EXPECT_EQ(info(), tr(c.key));
        run_to(25.6);
        EXPECT_NE(info(), tr(c.key));
    }
}

// The two fades differ. In the cutscenes the light loses 0.4 of 255 per px past 4000, so 4300 px
// gives 135/255. In play it loses 0.3, so 4425 px gives half and 4850 px black.
TEST_F(DriverTest, TheSceneDarkensBeyond4000PxInPlayAndInTheCutscenes) {
    global.space_storm = false;
    open();
    const auto tint = [&] { return game_->get_node_as<engine::WorldTint>("Mod")->color.r; };
    tick();
    EXPECT_FLOAT_EQ(tint(), 0.0f) << "the intro opens in black, 5000 px out";
    ship().sailing = false;
    hull().position = {-4300, 0};
    tick();
    EXPECT_NEAR(tint(), (255 - 300 * 0.4) / 255, 1e-6);

    global.game_first_start = false;
    open_in_play();
    struct Case {
        double x;
        float grey;
    };
    for (const Case& c : {Case{4000, 1.0f}, Case{4425, 0.5f}, Case{4850, 0.0f}, Case{3000, 1.0f}}) {
        profile().position = {c.x, 0};
        // Called directly, so the light is worked out from the position just set, with no tick in
        // between to change it.
        game_->modrules();
        EXPECT_NEAR(tint(), c.grey, 1e-6) << c.x;
    }
}

TEST_F(DriverTest, TheStormIsHeardWithTheSoundOffAndItsLightPlaysInsideTheLitSea) {
    if (!engine::audio_available()) GTEST_SKIP() << "no audio device";
    global.set_sound = false;
    global.space_storm = true;
    global.game_first_start = false;
    open_in_play();
    tick();  // the entry tick was lit by the boat's start far out
    auto& storm = *game_->get_node_as<engine::SoundPlayer>("Audio2");
    EXPECT_TRUE(storm.is_playing());
    auto& anim = *game_->get_node_as<engine::AnimationPlayer>("Anim");
    EXPECT_TRUE(anim.is_playing());
    EXPECT_EQ(anim.current_animation(), "storm");
    profile().position = {4500, 0};
    tick();
    EXPECT_FALSE(anim.is_playing());
    global.space_storm = false;
    tick();
    EXPECT_FALSE(storm.is_playing());
}

TEST_F(DriverTest, AnOutroUnderTheBoatKeepsTheDiverDownAndTypesItsFirstLine) {
    open_in_play();
    tick(200);  // the dive button's rest after play entry is over
    // Set before the outro begins: this lock is what keeps the diver from being brought up when
    // play ends.
    profile().lock_diving = true;
    ASSERT_TRUE(profile().under_water);
    global.singleplayer = 2;
    tick();
    EXPECT_TRUE(profile().under_water);
    EXPECT_EQ(game_->send_old, global.sp2d1_i);
    EXPECT_EQ(info().rfind(global.sp2d1_n + "\n\n", 0), 0u) << info();
    EXPECT_TRUE(at<engine::TextButton>("skip").visible);
    EXPECT_FALSE(at<engine::Widget>("lifeando2").visible);
}

TEST_F(DriverTest, TheOutroTypesItsLinesByDistanceAndEndsAsAWinAtTheEdge) {
    // Four times the usual speed, to cross some 5000 px in about 250 ticks. The value is static
    // and outlives the test, so the last line puts it back for the others.
    StandInShip::outro_speed = 20;
    open_in_play();
    global.singleplayer = 2;
    tick();
    EXPECT_EQ(game_->send_old, global.sp2d1_i);
    while (hull().global_position().distance_to({5000, 0}) > 1400) tick();
    EXPECT_EQ(game_->send_old, global.sp2d2_i);
    while (scene_request_count() == 0 && hull().global_position().x < 5000) tick();
    EXPECT_EQ(global.game_over_status, "win");
    EXPECT_TRUE(global.game_first_start);
    EXPECT_EQ(last_scene_request(), "game/game_over");
    StandInShip::outro_speed = 5;
}

// Calls for endings in its tick and notes what the parts after it see of the store in that tick.
class EndingProbe : public engine::Node {
  public:
    EndingProbe() : engine::Node("probe") {}
    bool fire = false;
    void process(double) override {
        if (!fire) return;
        // Cleared before the calls, so the probe fires in one tick only.
        fire = false;
        global.game_over(1, "first");
        // Differs from the first in both arguments, so the status and text checked later show
        // which of the two was applied.
        global.game_over(0, "");  // a second ending in the same tick
    }
};
class StoreWatcher : public engine::Node {
  public:
    StoreWatcher() : engine::Node("watcher") {}
    // Starts as a value the store does not hold here, so reading "" later proves that the watcher
    // ran.
    std::string status_seen = "unset";
    bool under_water_seen = false;
    void process(double) override {
        status_seen = global.game_over_status;
        under_water_seen = global.self_data && global.self_data->under_water;
    }
};

TEST_F(DriverTest, AnEndingAskedForDuringATickIsAppliedOnceTheTickIsDoneAndOnlyTheFirst) {
    open_in_play();
    ASSERT_TRUE(profile().under_water);
    auto& probe = game_->emplace_child<EndingProbe>();
    // Added after the probe, so that it is processed later in the same tick and sees the store
    // just after both endings were asked for.
    auto& watcher = game_->emplace_child<StoreWatcher>();
    tick();
    EXPECT_EQ(watcher.status_seen, "");
    probe.fire = true;
    tick();
    EXPECT_EQ(watcher.status_seen, "") << "later in the tick the dive still runs";
    EXPECT_TRUE(watcher.under_water_seen) << "and the diver is still under water";
    EXPECT_EQ(global.game_over_status, "dead");
    EXPECT_EQ(global.game_over_info.rfind("first", 0), 0u);
    EXPECT_EQ(scene_request_count(), 1) << "one ending";
    EXPECT_FALSE(profile().under_water) << "the reset applied at the end of the tick";
}

}  // namespace
}  // namespace divetest
