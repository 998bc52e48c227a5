// The player's commands through the HUD: items, diving, the exit, key and mouse shortcuts, and sounds.
#include <SDL2/SDL_keycode.h>

#include "GUI/hud_assets.h"
#include "dive_fixture.h"

namespace divetest {
namespace {

// Starts with the dive already in play. A test sets the profile and the shared state, lets a tick
// refresh the HUD from them, then sends input and checks the stocks, the notice counters and the
// info line.
class CommandTest : public DiveTest {
  protected:
    void SetUp() override {
        DiveTest::SetUp();
        open_in_play();
        tick(200);  // the dive button's rest after play entry is over
    }
    // With the boat at the origin and the diver straight below it, the distance is exactly d. The
    // closing tick makes the HUD act on whatever was put in the profile, so set stocks and health
    // before the call.
    void diver_at_distance(double d) {
        hull().position = {0, 0};
        global.ship_position = {0, 0};
        profile().position = {0, d};
        tick();
    }
    void key(int32_t k, bool down) {
        tree_.push_input(down ? engine::InputEvent::key_press(k) : engine::InputEvent::key_release(k));
    }
};

// The health before the press decides about the face saver: 10 and 3 count 1, 10.5 counts 0.
// Reading it after the press would not work, as the box has set it to 100 by then.
TEST_F(CommandTest, AHealthBoxNearTheBoatHealsAndCountsAFaceSaverOnlyAtTenOrLess) {
    struct Case {
        double heath;
        double dead_face;
    };
    for (const Case& c : {Case{10, 1}, Case{10.5, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.heath);
        Profile& p = profile();
        p.rec_dead_face = 0;
        p.heath = c.heath;
        p.bleeding = 1;
        const double box = p.heath_box, used = p.rec_use_health_box, bandage = p.bandage;
        // The gap between the totals is compared, so points added to both alike do not disturb the
        // check; the box has to widen it by 10.
        const double gap = p.weekly_score - p.all_score;
        const int bursts = notices_.heath_exp;
        diver_at_distance(399);
        click(button("bandage"));
        EXPECT_EQ(p.heath, 100);
        EXPECT_EQ(p.bleeding, 0);
        EXPECT_EQ(p.heath_box, box - 1);
        EXPECT_EQ(p.bandage, bandage);
        EXPECT_EQ(p.rec_use_health_box, used + 1);
        EXPECT_EQ(p.rec_dead_face, c.dead_face);
        EXPECT_EQ(p.weekly_score - p.all_score, gap + 10) << "the health box scores the weekly total only";
        EXPECT_EQ(notices_.heath_exp, bursts + 1);
    }
}

// Below 450 px the button stands for the health box, from 450 px on for the bandage; 449 and 450
// pin that edge. The face is checked before the press, so moving the limit for one of them alone
// fails here.
TEST_F(CommandTest, APressDoesWhatTheButtonsFaceShowsAtEveryDistance) {
    struct Case {
        double d;
        bool health_box;
    };
    for (const Case& c :
         {Case{399, true}, Case{420, true}, Case{449, true}, Case{450, false}, Case{900, false}}) {
        SCOPED_TRACE(c.d);
        Profile& p = profile();
        p.heath = 60;
        p.bleeding = 1;
        p.heath_box = 2;
        p.bandage = 2;
        diver_at_distance(c.d);
        ASSERT_EQ(button("bandage").texture_normal, c.health_box ? hud::kFaceHeath : hud::kFaceBandage);
        click(button("bandage"));
        if (c.health_box) {
            EXPECT_EQ(p.heath_box, 1);
            EXPECT_EQ(p.bandage, 2);
            EXPECT_EQ(p.heath, 100);
        } else {
            EXPECT_EQ(p.heath_box, 2);
            EXPECT_EQ(p.bandage, 1);
            EXPECT_EQ(p.heath, 60) << "a bandage stops the bleeding, it does not heal";
            EXPECT_EQ(at<engine::SoundPlayer>("coin/audio").stream(), hud::kBandage);
        }
        EXPECT_EQ(p.bleeding, 0);
    }
    // With the health box's face but none left, a press says so: it never falls back on a bandage.
    profile().heath = 60;
    // At 440 px the box is still the item on offer, and health of 60 keeps the button shown
    // although the bleeding has stopped.
    profile().heath_box = 0;
    profile().bandage = 2;
    diver_at_distance(440);
    ASSERT_EQ(button("bandage").texture_normal, hud::kFaceLockHeath);
    click(button("bandage"));
    EXPECT_EQ(info(), tr("LC_GUI45"));
    EXPECT_EQ(profile().bandage, 2);
}

TEST_F(CommandTest, EmptyStocksSayWhyInRedAndChangeNothing) {
    struct Case {
        double d;
        const char* key;
    };
    for (const Case& c : {Case{100, "LC_GUI45"}, Case{900, "LC_GUI44"}}) {
        Profile& p = profile();
        p.heath = 50;
        p.bleeding = 1;
        p.heath_box = 0;
        p.bandage = 0;
        diver_at_distance(c.d);
        click(button("bandage"));
        EXPECT_EQ(info(), tr(c.key));
        EXPECT_FALSE(at<engine::Label>("infotext/info").tint == engine::Color::white());
        EXPECT_EQ(p.heath, 50);
        EXPECT_EQ(p.bleeding, 1);
    }
    // At full health the button does nothing and says nothing.
    profile().heath = 100;
    // The handler is called directly because the button is hidden at 100 health. The stock is
    // still 0 from the loop, so a bandage spent here would show as -1.
    gui()._on_bandage_pressed();
    EXPECT_EQ(profile().bandage, 0);
}

// On day 4 with meat in stock, the missing shark is what holds the meat back. The handler is also
// called directly, as it must refuse without relying on the button being hidden.
TEST_F(CommandTest, MeatNeedsASharkFromTheButtonAndTheKey) {
    Profile& p = profile();
    p.day = 4;
    global.shark_indication = 0;
    diver_at_distance(900);
    key(SDLK_1, true);
    key(SDLK_1, false);
    tick();
    gui()._on_meat_pressed();
    EXPECT_EQ(notices_.meat_down, 0);
    EXPECT_EQ(p.meat, 15);
    global.shark_indication = 2;
    tick();
    ASSERT_TRUE(button("meat").visible);
    key(SDLK_1, true);
    tick();
    EXPECT_EQ(notices_.meat_down, 1);
    EXPECT_EQ(p.meat, 14) << "the diver takes it from the stock";
    EXPECT_EQ(p.rec_use_meat, 1);
}

TEST_F(CommandTest, NetsAndAnchorsRaiseTheirNoticeAndCountTheirUse) {
    Profile& p = profile();
    // Day 6 opens the anchor as well as the net, and 900 px lies beyond the 800 px the anchor
    // needs, so both buttons can be clicked.
    p.day = 6;
    p.network = 2;
    p.anchor = 1;
    diver_at_distance(900);
    click(button("network"));
    click(button("anchor"));
    EXPECT_EQ(notices_.network_down, 1);
    EXPECT_EQ(notices_.anchor_down, 1);
    EXPECT_EQ(p.rec_use_network, 1);
    EXPECT_EQ(p.rec_use_anchor, 1);
    p.anchor = 0;
    gui()._on_anchor_pressed();
    EXPECT_EQ(notices_.anchor_down, 1) << "nothing without an anchor";
}

// The rest after surfacing is 90 ticks at 60 a second. After a dive it comes from speed_diving, so
// 2 gives 120 ticks. Each rest is checked three ticks before its end and again at its end.
TEST_F(CommandTest, TheDiveButtonRests1Point5SecondsAfterSurfacingAndSpeedDivingAfterDiving) {
    auto& dive = button("diving");
    ASSERT_TRUE(profile().under_water);
    ASSERT_TRUE(dive.visible);
    click(dive);  // surface
    EXPECT_FALSE(profile().under_water);
    EXPECT_FALSE(dive.visible);
    gui()._on_diving_pressed();  // resting: nothing
    // One toggle comes from the dive at play entry and one from the click above; a press accepted
    // during the rest would make it 3.
    EXPECT_EQ(notices_.water_diving, 2);
    tick(87);
    EXPECT_FALSE(dive.visible);
    tick(3);
    EXPECT_TRUE(dive.visible);

    profile().speed_diving = 2;
    click(dive);  // dive
    EXPECT_TRUE(profile().under_water);
    tick(117);
    EXPECT_FALSE(dive.visible);
    tick(3);
    EXPECT_TRUE(dive.visible);
}

TEST_F(CommandTest, SurfacingBeneathTheBoatIsRefusedWithARedMessage) {
    profile().lock_diving = true;
    const int toggles = notices_.water_diving;
    click(button("diving"));
    EXPECT_TRUE(profile().under_water);
    EXPECT_EQ(notices_.water_diving, toggles);
    EXPECT_TRUE(button("diving").visible);
    EXPECT_EQ(info(), tr("LC_GUI16"));
}

TEST_F(CommandTest, TheRightMouseButtonDivesAndSurfacesWhileTheButtonIsShown) {
    const int toggles = notices_.water_diving;
    press(engine::InputEvent::mouse_press(engine::kMouseRight, {600, 300}));
    press(engine::InputEvent::mouse_release(engine::kMouseRight, {600, 300}));
    EXPECT_EQ(notices_.water_diving, toggles + 1);
    EXPECT_FALSE(profile().under_water);
}

// Leaving takes a distance below 400 px and a shark count of 0, by button and by key alike. At 399
// px no shark lets the diver go, while one shark does not; at 400 px the distance alone refuses.
TEST_F(CommandTest, TheExitWorksBesideTheBoatWithNoSharkSignalled) {
    struct Case {
        double d;
        int sharks;
        bool by_key;
        bool exits;
    };
    const Case cases[] = {
        {400, 0, false, false}, {399, 1, false, false}, {399, 1, true, false},
        {500, 0, true, false},  {399, 0, true, true},   {120, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " sharks " << c.sharks << (c.by_key ? " key" : " button"));
        reset_scene_requests();
        global.shark_indication = c.sharks;
        diver_at_distance(c.d);
        if (c.by_key) {
            key(SDLK_ESCAPE, true);
            key(SDLK_ESCAPE, false);
            tick();
        } else {
            click(at<engine::ImageButton>("lifeando2/o2life"));
        }
        EXPECT_EQ(scene_request_count(), c.exits ? 1 : 0);
        if (c.exits) {
            EXPECT_EQ(global.game_over_status, "exit");
            EXPECT_FALSE(global.game_first_start);
            // The exit has asked for another scene, so the next case gets a fresh one, with the
            // same wait as in SetUp().
            open_in_play();
            tick(200);
        }
    }
}

TEST_F(CommandTest, TheExitKeyDoesNotTurnAWonOutroIntoAnExit) {
    diver_at_distance(100);
    global.singleplayer = 2;
    tick();
    key(SDLK_ESCAPE, true);
    tick();
    EXPECT_EQ(scene_request_count(), 0);
}

TEST_F(CommandTest, AHeldSpaceFiresTheBandageButtonOnEveryKeyEvent) {
    Profile& p = profile();
    p.heath = 70;
    p.bleeding = 1;
    diver_at_distance(900);
    ASSERT_TRUE(button("bandage").visible);
    const double stock = p.bandage;
    // Space down, x down and x up are three key events with space held, and each spends a bandage.
    // No tick may come between them: a refresh after the first would hide the button, since the
    // bleeding has stopped by then.
    key(SDLK_SPACE, true);
    key(SDLK_x, true);
    key(SDLK_x, false);
    tick();
    EXPECT_EQ(p.bandage, stock - 3);
    key(SDLK_SPACE, false);  // released: no longer held at its own release
    tick();
    EXPECT_EQ(p.bandage, stock - 3);
}

// The HUD must use up the touch before the world sees it. The second touch, on open water, proves
// that the counting node does receive touches, without which the 0 before it would mean nothing.
TEST_F(CommandTest, ATouchOnAShownButtonPressesItAndReachesNothingBeneath) {
    // Something of the world that would be steered by the touch.
    struct Steer : engine::Node2D {
        int touches = 0;
        void input(const engine::InputEvent& e) override {
            touches += e.type == engine::InputType::TouchPress;
        }
    };
    auto& steer = game_->get_node_as<engine::Node>("divers")->emplace_child<Steer>();
    tick();
    click(button("diving"));
    EXPECT_EQ(steer.touches, 0);
    press(engine::InputEvent::touch_press(0, {640, 200}));  // open water
    EXPECT_EQ(steer.touches, 1);
}

// Kept apart from CommandTest because these tests ask whether a sound is playing, and so are
// skipped where there is no audio device.
class HudSoundTest : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();  // chooses the dummy audio driver
        if (!engine::audio_available()) GTEST_SKIP() << "no audio device";
    }
};

// The coins, the low oxygen and the dive would each cause a sound if the setting were on. The
// remembered states must stay put as well: e_aud keeps 1 even though the click has brought the
// diver to the surface.
TEST_F(HudSoundTest, WithTheSoundOffNoCueWarningOrSplashPlaysAndNothingIsRemembered) {
    global.set_sound = false;
    auto& cue = at<engine::SoundPlayer>("coin/audio");
    const std::string before = cue.stream();
    profile().selfscore = 5;
    profile().oxy = 10;
    click(button("diving"));
    tick(3);
    EXPECT_EQ(cue.stream(), before);
    EXPECT_EQ(gui().d_aud, 0);
    EXPECT_FALSE(at<engine::SoundPlayer>("lifeando2/audio_oxy_war").is_playing());
    EXPECT_EQ(gui().e_aud, 1) << "as the first dive left it";
    gui().audio_play(4);
    EXPECT_EQ(cue.stream(), before);
}

TEST_F(HudSoundTest, EachChangeBetweenWaterAndAirPlaysOneSplash) {
    auto& water = at<engine::SoundPlayer>("audio_water");
    EXPECT_EQ(water.stream(), hud::kWaterOn) << "the first dive of the scene";
    EXPECT_EQ(gui().e_aud, 1);
    click(button("diving"));
    EXPECT_EQ(water.stream(), hud::kWaterOff);
    EXPECT_TRUE(water.is_playing());
    // Stopped by hand, so that a splash started again in the next five ticks would be noticed.
    water.stop();
    tick(5);
    EXPECT_FALSE(water.is_playing()) << "not started again while nothing changes";
}

// The delay is 30 ticks at 60 a second, and a new choice starts it afresh. The bleeding theme is
// dropped after 20 ticks; had its delay run on, music would sound during the next 28. It starts in
// the 2 after those, 30 from the last choice.
TEST_F(HudSoundTest, TheMusicStartsHalfASecondAfterItsThemeIsChosenAndOnlyTheLastThemeStarts) {
    auto& music = at<engine::SoundPlayer>("audio_back");
    EXPECT_EQ(music.stream(), hud::kDayTheme);
    EXPECT_TRUE(music.is_playing()) << "started 0.5 s into play";
    profile().bleeding = 1;
    profile().heath = 80;
    tick();
    EXPECT_EQ(music.stream(), hud::kBleedingTheme);
    EXPECT_FALSE(music.is_playing());
    tick(20);
    profile().bleeding = 0;  // back before the delay ended
    tick();
    EXPECT_EQ(music.stream(), hud::kDayTheme);
    tick(28);
    EXPECT_FALSE(music.is_playing());
    tick(2);
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(gui().b_aud, 1);

    // With the music setting off nothing changes, not even the remembered state.
    global.set_music = false;
    profile().bleeding = 1;
    tick(60);
    EXPECT_EQ(music.stream(), hud::kDayTheme);
    EXPECT_EQ(gui().b_aud, 1);
}

// The warning is made to sound first, so that its silence afterwards is a real change. Both
// remembered states return to 0 together with the sounds.
TEST_F(HudSoundTest, TheOutroSwitchesTheMusicAndTheWarningOff) {
    profile().oxy = 5;
    tick();
    EXPECT_TRUE(at<engine::SoundPlayer>("lifeando2/audio_oxy_war").is_playing());
    global.singleplayer = 2;
    tick();
    EXPECT_FALSE(at<engine::SoundPlayer>("lifeando2/audio_oxy_war").is_playing());
    EXPECT_FALSE(at<engine::SoundPlayer>("audio_back").is_playing());
    EXPECT_EQ(gui().b_aud, 0);
    EXPECT_EQ(gui().d_aud, 0);
}

}  // namespace
}  // namespace divetest
