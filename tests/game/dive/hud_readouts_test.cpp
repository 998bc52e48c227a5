// The HUD in play: layout, captions, coins, time, the way to the boat, the shark alarm and the buttons.
#include <algorithm>
#include <vector>

#include "GUI/hud_assets.h"
#include "dive_fixture.h"
#include "engine/catalogue.h"
#include "engine/font.h"

namespace divetest {
namespace {

// Leaves opening the scene to the tests, since some set the screen size or the debug setting
// before it. The usual pattern then is to change the profile or the shared state, tick once and
// read the control.
class HudTest : public DiveTest {
  protected:
    /// Puts the diver `d` px below the boat (which lies at the centre) and refreshes the HUD.
    void diver_at_distance(double d) {
        hull().position = {0, 0};
        global.ship_position = {0, 0};
        profile().position = {0, d};
        tick();
    }
};

// The cases fit a scale measured against 1280 x 720 that does not fall below 0.8: 2400 x 1080
// gives 1080 / 720 = 1.5, while 640 x 360 gives 0.8 and not 0.5.
TEST_F(HudTest, LaysItselfOutFromTheScreenSizeAtEveryScale) {
    struct Case {
        Vec2 screen;
        double scale;
    };
    for (const Case& c : {Case{{1280, 720}, 1}, Case{{640, 360}, 0.8}, Case{{844, 390}, 0.8},
                          Case{{3840, 2160}, 3}, Case{{2400, 1080}, 1.5}}) {
        SCOPED_TRACE(testing::Message() << c.screen);
        // Set before open(), because the scene lays itself out from the screen size it finds.
        engine::set_visible_screen_size(c.screen);
        open();
        // The screen in unscaled layout units. For 2400 x 1080 at 1.5, W is 1600 and H is 720, so
        // the coin readout lies at (1430, 20) in units and at (2145, 30) on the screen.
        const double W = c.screen.x / c.scale, H = c.screen.y / c.scale;
        EXPECT_DOUBLE_EQ(gui().layout_scale(), c.scale);
        EXPECT_EQ(at("lifeando2").position, (Vec2{20, 20} * c.scale));
        EXPECT_EQ(at("coin").position, (Vec2{W - 170, 20} * c.scale));
        EXPECT_EQ(at("time").position, (Vec2{W - 170, 70} * c.scale));
        auto& skip = at<engine::TextButton>("skip");
        EXPECT_EQ(skip.position, (Vec2{W - skip.size.x - 40, H * 1.9 / 3} * c.scale));
        EXPECT_EQ(global.game_screen_size, c.screen);
        // Touchable at every size: the skip control takes a touch at its centre on the screen.
        tick();
        click(skip);
        EXPECT_FALSE(skip.visible);
    }
}

// The cutscene gives the text box the lower part of the screen: it starts at 720 * 1.8 / 3 = 432
// and is 268 high, leaving 20 px below. Clearing game_first_start switches to the play view at the
// next tick, without opening the scene again.
TEST_F(HudTest, TheCutsceneAndPlayViewsPlaceTheTextBox) {
    open();
    tick();
    auto& box = at<engine::Widget>("infotext");
    EXPECT_EQ(box.position, (Vec2{20, 720 * 1.8 / 3}));
    EXPECT_EQ(box.size, (Vec2{1240, 720 - 720 * 1.8 / 3 - 20}));
    EXPECT_TRUE(at<engine::Sprite>("infotext/foto").visible);
    EXPECT_FALSE(at("lifeando2").visible);
    EXPECT_FALSE(at("but_panel").visible);
    EXPECT_EQ(at<engine::TextButton>("skip").text, tr("LC_GUI1"));
    global.game_first_start = false;
    tick();
    EXPECT_EQ(box.position, (Vec2{310, 20}));
    EXPECT_EQ(box.size, (Vec2{780, 40}));
    EXPECT_FALSE(at<engine::Sprite>("infotext/foto").visible);
    EXPECT_EQ(at<engine::Label>("infotext/info").h_align, engine::HAlign::Center);
    EXPECT_TRUE(at("but_panel").visible);
    EXPECT_FALSE(at<engine::TextButton>("skip").visible);
}

// Without a record the caption ends in a dash. The scene is opened again once the record is set,
// so the second caption is built with it.
TEST_F(HudTest, TheBestTimeOfTheDayOrADash) {
    open();
    EXPECT_EQ(text("time/infotime2"), tr("LC_MENU_SP12") + "\n-");
    profile().rec_day3_time = 75.5;
    open();
    EXPECT_EQ(text("time/infotime2"), tr("LC_MENU_SP12") + "\n" + global.time_convert(75.5));
}

// The panel must be absent, not merely hidden, when the setting is off, hence the null check on
// find_child().
TEST_F(HudTest, TheDebugPanelIsThereOnlyWithTheDebugSetting) {
    open();
    tick();
    EXPECT_EQ(gui().find_child("debag_info"), nullptr);
    global.set_debag_info = true;
    open();
    tick();
    EXPECT_NE(gui().find_child("debag_info"), nullptr);
}

// Health is rounded before the caption is chosen. So 99.6 counts as 100 and shows the full caption
// even while bleeding, 49.5 still belongs to the middle band and 49.4 falls below it. The bar
// takes the rounded value without an upper limit, as 5000 shows.
TEST_F(HudTest, HealthCaptionsGoByTheRoundedHealth) {
    open_in_play();
    struct Case {
        double heath;
        double bleeding;
        const char* key;
        double bar;
    };
    const Case cases[] = {
        {99.6, 0, "LC_GUI4", 100}, {99.4, 0, "LC_GUI43", 99},  {50, 0, "LC_GUI43", 50},
        {49.5, 0, "LC_GUI43", 50}, {49.4, 0, "LC_GUI3", 49},   {80, 1, "LC_GUI2", 80},
        {99.6, 1, "LC_GUI4", 100}, {5000, 0, "LC_GUI4", 5000},
    };
    for (const Case& c : cases) {
        profile().heath = c.heath;
        profile().bleeding = c.bleeding;
        tick();
        EXPECT_EQ(text("lifeando2/plife/caption"), tr(c.key)) << c.heath << " bleeding " << c.bleeding;
        EXPECT_EQ(at<engine::ProgressBar>("lifeando2/plife").value, c.bar) << c.heath;
    }
}

// The readouts keep their texts between ticks: a language chosen mid-dive must show at the next tick,
// the clock included.
TEST_F(HudTest, ReadoutsFollowALanguageChosenDuringTheDive) {
    open_in_play();
    profile().oxy = 100;
    global.game_time_s = 42.3;
    tick();
    const std::string english_caption = text("lifeando2/po2/caption");
    const std::string english_clock = text("time/infotime");
    ASSERT_EQ(english_caption, tr("LC_GUI6"));
    engine::catalogue().set_locale("de");
    tick();
    EXPECT_EQ(text("lifeando2/po2/caption"), tr("LC_GUI6"));
    // Guards the check above, which would also pass if both languages gave the same text.
    EXPECT_NE(text("lifeando2/po2/caption"), english_caption) << "the German text differs";
    // Built from the time as it stands after the tick, not from 42.3, because play may have moved
    // the clock on.
    EXPECT_EQ(text("time/infotime"), tr("LC_GUI8") + "\n" + global.time_convert(global.game_time_s));
    EXPECT_NE(text("time/infotime"), english_clock);
    // Going back shows that the old text returns, and leaves the shared catalogue in English for
    // the tests that follow.
    engine::catalogue().set_locale("en");
    tick();
    EXPECT_EQ(text("lifeando2/po2/caption"), english_caption);
}

// The rounded oxygen picks the caption: 15.4 becomes 15 and is low, 15.5 becomes 16 and is not.
// Full means exactly 100, so 100.6, rounded to 101, gets the ordinary caption. The warning state
// carries over from case to case, so the order of the table matters.
TEST_F(HudTest, OxygenCaptionsAndTheWarningGoByTheRoundedOxygen) {
    open_in_play();
    struct Case {
        double oxy;
        const char* key;
        bool red;
        int warning;  // remembered warning state afterwards
    };
    // In this order: the warning comes on, stays on at a full 100, and goes off at any other value.
    const Case cases[] = {
        {15.4, "LC_GUI5", true, 1}, {100.4, "LC_GUI6", false, 1}, {15.5, "LC_GUI7", false, 0},
        {100, "LC_GUI6", false, 0}, {100.6, "LC_GUI7", false, 0}, {-3, "LC_GUI5", true, 1},
    };
    for (const Case& c : cases) {
        profile().oxy = c.oxy;
        tick();
        auto& caption = at<engine::Label>("lifeando2/po2/caption");
        EXPECT_EQ(caption.text, tr(c.key)) << c.oxy;
        EXPECT_EQ(caption.tint == engine::Color::white(), !c.red) << c.oxy;
        EXPECT_EQ(gui().d_aud, c.warning) << c.oxy;
    }
}

// The change since the last tick, kept through old_coin, picks the reaction, so each case builds
// on the one before. A rise of 10, from 9 to 19 or from 0 to 10, plays the chest; a fall to 0
// plays the transfer.
TEST_F(HudTest, CarriedCoinChangesPlayTheirAnimationAndCue) {
    open_in_play();
    auto& anim = at<engine::AnimationPlayer>("coin/Anim");
    auto& cue = at<engine::SoundPlayer>("coin/audio");
    struct Case {
        double carried;
        const char* animation;
        // Holds several names where the cue may be any clip of a set; the check accepts whichever
        // was loaded.
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {9, "get", {hud::kCoinClips.begin(), hud::kCoinClips.end()}},
        {19, "shets", {hud::kChest}},
        {0, "tranzit", {hud::kCoinTransfer}},
        {10, "shets", {hud::kChest}},
    };
    for (const Case& c : cases) {
        profile().selfscore = c.carried;
        tick();
        EXPECT_EQ(text("coin/infocoin"), ": " + std::to_string(static_cast<int>(c.carried)));
        EXPECT_EQ(anim.current_animation(), c.animation) << c.carried;
        EXPECT_TRUE(anim.is_playing());
        EXPECT_NE(std::find(c.sounds.begin(), c.sounds.end(), cue.stream()), c.sounds.end()) << cue.stream();
        EXPECT_EQ(gui().old_coin, c.carried);
    }
}

// The tint changes at marks and is otherwise left alone. The times lie slightly off the marks on
// purpose: 299.5 rounds to 300 and 600.2 to 600, so the mark must be met by the rounded second,
// not by an exact value.
TEST_F(HudTest, ThePlayTimeAndItsBackgroundTint) {
    open_in_play();
    auto& back = at<engine::Panel>("time/back_color");
    EXPECT_EQ(back.tint, (engine::Color{0, 1, 0, 0.1f}));
    global.game_time_s = 299.5;
    tick();
    EXPECT_EQ(back.tint, (engine::Color{1, 1, 0, 0.1f}));
    global.game_time_s = 450;
    tick();
    EXPECT_EQ(back.tint, (engine::Color{1, 1, 0, 0.1f})) << "kept until the next mark";
    global.game_time_s = 600.2;
    tick();
    EXPECT_EQ(back.tint, (engine::Color{1, 0, 0, 0.1f}));
    EXPECT_EQ(text("time/infotime"), tr("LC_GUI8") + "\n" + global.time_convert(global.game_time_s));
}

// Both the text and its background appear at 600 px, not at 599. The number shown is the distance
// divided by ten, so 600 px reads as 60.
TEST_F(HudTest, TheDistanceReadoutShowsFrom600PxWithTheArrowTurningToTheBoat) {
    open_in_play();
    diver_at_distance(599);
    EXPECT_EQ(gui().distantion_to_ship, 599);
    EXPECT_FALSE(at("lifeando2/distokat").visible);
    EXPECT_FALSE(at("lifeando2/dis_back").visible);
    EXPECT_EQ(text("lifeando2/distokat"), "");
    diver_at_distance(600);
    EXPECT_TRUE(at("lifeando2/distokat").visible);
    EXPECT_TRUE(at("lifeando2/dis_back").visible);
    EXPECT_EQ(text("lifeando2/distokat"), tr("LC_GUI9") + "60" + tr("LC_GUI10"));
    // The boat lies straight up from the diver: -pi/2, reached at most 1 radian a tick.
    auto& arrow = at<engine::Sprite>("lifeando2/distokat/arrow");
    EXPECT_NEAR(arrow.rotation, -1.0, 1e-9);
    // The second tick covers the remaining 0.57 radians and stops at the target instead of turning
    // a full radian past it.
    tick();
    EXPECT_NEAR(arrow.rotation, -std::acos(0.0), 1e-9);
    diver_at_distance(100);
    EXPECT_NEAR(arrow.rotation, -std::acos(0.0), 1e-9) << "a hidden arrow keeps its angle";
}

// A shark takes precedence over the distance: any count above 0 shows the alarm, at 399 px as at
// 400. Without one, the exit face appears below 400 px and the info face from there on, and the
// count is left empty.
TEST_F(HudTest, TheSharkAlarmAndTheExitFaces) {
    open_in_play();
    struct Case {
        double d;
        int sharks;
        const char* face;
        const char* count;
    };
    const Case cases[] = {
        {399, 2, hud::kFaceSharkAlarm, "2"},
        {399, 0, hud::kFaceExit, ""},
        {400, 1, hud::kFaceSharkAlarm, "1"},
        {400, 0, hud::kFaceSharkInfo, ""},
    };
    for (const Case& c : cases) {
        global.shark_indication = c.sharks;
        diver_at_distance(c.d);
        EXPECT_EQ(at<engine::ImageButton>("lifeando2/o2life").texture_normal, c.face)
            << c.d << " " << c.sharks;
        EXPECT_EQ(text("lifeando2/shark_kol"), c.count);
    }
}

// The count of the sharks hunting stands clear of the badge's round rim (a circle of 55 of the picture's
// 120 units about its middle, 58 units down), and clear of the distance panel beside it.
TEST_F(HudTest, TheSharkCountStandsClearOfTheBadgesRim) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    open_in_play();
    // Two digits make the text wide, and 700 px brings up the distance panel, so the label is
    // tested with little room on both sides.
    global.shark_indication = 12;
    diver_at_distance(700);
    auto& count = at<engine::Label>("lifeando2/shark_kol");
    ASSERT_EQ(count.text, "12");
    const auto& badge = at<engine::Widget>("lifeando2/o2life");
    // Pixels per unit of the picture, so the rim is measured at the size the badge really has.
    const double k = badge.size.x / 120;
    const Vec2 middle = badge.position + Vec2{60, 58} * k;
    const double rim = 55 * k;
    // The rectangle is relative to the label, so the label's position is added to compare it with
    // the badge and the panel.
    const engine::Rect text = count.text_rect();
    const Vec2 corner = count.position + Vec2{text.x, text.y};
    // The point of the text's box nearest the badge's middle lies outside the rim.
    const Vec2 nearest{std::clamp(middle.x, corner.x, corner.x + text.w),
                       std::clamp(middle.y, corner.y, corner.y + text.h)};
    // Were the middle inside the text's box, clamping would return the middle itself and the
    // length would be 0, so an overlap of that kind fails too.
    EXPECT_GT((nearest - middle).length(), rim);
    const auto& distance = at<engine::Widget>("lifeando2/dis_back");
    ASSERT_TRUE(distance.visible);
    EXPECT_LE(corner.x + text.w, distance.position.x);
}

// sound_shark tells whether the cue is ready. Sounding it clears the flag, a rise from 1 to 3
// leaves it cleared, and a count of 0 sets it again for the next shark.
TEST_F(HudTest, TheSharkCueSoundsOnceEachTimeTheCountRisesFromNone) {
    open_in_play();
    auto& cue = at<engine::SoundPlayer>("coin/audio");
    global.shark_indication = 1;
    tick();
    EXPECT_EQ(cue.stream(), hud::kSharkInfo);
    EXPECT_FALSE(gui().sound_shark);
    cue.load(hud::kPush);  // a mark: no cue replaces it while the count stays up
    global.shark_indication = 3;
    tick();
    EXPECT_EQ(cue.stream(), hud::kPush);
    global.shark_indication = 0;
    tick();
    EXPECT_TRUE(gui().sound_shark);
    global.shark_indication = 1;
    tick();
    EXPECT_EQ(cue.stream(), hud::kSharkInfo);
}

// Below 450 px any health under 100 shows the button, bleeding or not; from 450 px on it takes
// bleeding. Health is not rounded here: 99.9 still shows it, while 100 hides it even when
// bleeding. An empty stock swaps in the locked face but keeps the button visible.
TEST_F(HudTest, TheBandageButtonShowsBandageOrHealthBoxByDistanceAndStock) {
    open_in_play();
    struct Case {
        double heath, d, bleeding, heath_box, bandage;
        bool shown;
        const char* face;
        const char* count;  // nullptr: left as it was
    };
    const Case cases[] = {
        {90, 100, 0, 5, 7, true, hud::kFaceHeath, "5"},
        {90, 449, 1, 0, 7, true, hud::kFaceLockHeath, "0"},
        {90, 450, 1, 5, 7, true, hud::kFaceBandage, "7"},
        {90, 900, 1, 5, 0, true, hud::kFaceLockBandage, "0"},
        {90, 900, 0, 5, 7, false, hud::kFaceButton, nullptr},
        {99.9, 420, 1, 5, 7, true, hud::kFaceHeath, "5"},
        {100, 100, 1, 5, 7, false, hud::kFaceButton, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heath << " at " << c.d << " bleeding " << c.bleeding);
        Profile& p = profile();
        p.heath = c.heath;
        p.bleeding = c.bleeding;
        p.heath_box = c.heath_box;
        p.bandage = c.bandage;
        // A hidden button keeps its last count, so the text is noted before the refresh for the
        // cases that expect no change.
        const std::string before = text("but_panel/bandage/kol");
        diver_at_distance(c.d);
        auto& b = button("bandage");
        EXPECT_EQ(b.visible, c.shown);
        EXPECT_EQ(b.texture_normal, c.face);
        EXPECT_EQ(text("but_panel/bandage/kol"), c.count ? std::string(c.count) : before);
    }
}

// Meat and nets open on day 4 and the anchor on day 6, and each needs stock. Meat also needs a
// shark; the anchor needs more than 800 px and a boat not yet anchored, which an anchor position
// of (0, 0) stands for.
TEST_F(HudTest, ItemButtonsNeedTheirDayTheirStockAndTheirMoment) {
    open_in_play();
    struct Case {
        double day;
        int sharks;
        double d;
        Vec2 anchored;
        double meat, anchor, network;
        bool meat_shown, anchor_shown, network_shown;
    };
    const Case cases[] = {
        {3, 2, 900, {0, 0}, 5, 5, 5, false, false, false},  // never unlocked day 4
        {4, 0, 900, {0, 0}, 5, 5, 5, false, false, true},   // no shark: no meat
        {4, 1, 900, {0, 0}, 5, 5, 0, true, false, false},   // day 4: meat and nets, no anchor yet
        {6, 1, 800, {0, 0}, 0, 5, 5, false, false, true},   // exactly 800 px: no anchor
        {6, 1, 801, {0, 0}, 1, 1, 1, true, true, true},
        {6, 1, 801, {10, 0}, 1, 1, 1, true, false, true},  // the boat is anchored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << " sharks " << c.sharks << " d " << c.d);
        Profile& p = profile();
        p.day = c.day;
        p.meat = c.meat;
        p.anchor = c.anchor;
        p.network = c.network;
        global.shark_indication = c.sharks;
        global.ship_anchor_position = c.anchored;
        diver_at_distance(c.d);
        EXPECT_EQ(button("meat").visible, c.meat_shown);
        EXPECT_EQ(button("anchor").visible, c.anchor_shown);
        EXPECT_EQ(button("network").visible, c.network_shown);
        // The count is refreshed even while the button is hidden, as the day 3 case shows with 5.
        EXPECT_EQ(text("but_panel/meat/kol"), std::to_string(static_cast<int>(c.meat)));
    }
}

// The locked face is put on only under water, but it comes off at the surface too once the lock is
// gone. In between, surfacing with the lock still set leaves the face as it was.
TEST_F(HudTest, TheDiveButtonShowsItsLockedFaceBeneathTheBoatUnderWater) {
    open_in_play();
    auto& b = button("diving");
    profile().lock_diving = true;
    profile().under_water = false;
    tick();
    EXPECT_EQ(b.texture_normal, hud::kFaceDiving) << "unchanged at the surface";
    profile().under_water = true;
    tick();
    EXPECT_EQ(b.texture_normal, hud::kFaceLockDiving);
    profile().under_water = false;
    tick();
    EXPECT_EQ(b.texture_normal, hud::kFaceLockDiving) << "unchanged at the surface";
    profile().lock_diving = false;
    tick();
    EXPECT_EQ(b.texture_normal, hud::kFaceDiving);
}

// On ordinary and debug days the line shows what is left of the target: 200 - 40 = 160. The
// endless day has no target to count down, so it shows the boat's score itself, 40. Numbers follow
// the chosen language's grouping.
TEST_F(HudTest, TheStatusLineByZoneDebugDayEndlessDayAndTarget) {
    open_in_play();
    profile().shipscore = 40;
    tick();
    EXPECT_EQ(info(), tr("LC_GUI14") + "160 DIVE!");
    global.debag_day = 2;
    tick();
    EXPECT_EQ(info(), tr("LC_GUI12") + "160 DIVE!");
    global.debag_day = -1;
    global.sp_day_change = 9;
    tick();
    EXPECT_EQ(info(), tr("LC_GUI13") + "40 DIVE!");
    profile().shipscore = 1234;
    tick();
    EXPECT_EQ(info(), tr("LC_GUI13") + "1,234 DIVE!") << "grouped as English writes it";
    engine::catalogue().set_locale("de");
    tick();
    EXPECT_EQ(info(), tr("LC_GUI13") + "1.234 DIVE!") << "and as German does";
    engine::catalogue().set_locale("en");
    // The zone message wins over the endless day, which is still set.
    profile().position = {0, 4001};
    tick();
    EXPECT_EQ(info(), tr("LC_GUI11"));
    EXPECT_EQ(at<engine::Label>("infotext/info").tint == engine::Color::white(), false);
}

// Ten seconds are 600 ticks, counted anew from the second message. Had the first one's time gone
// on, the line would have changed 300 ticks into the second; instead it holds for 599 and is gone
// 2 later.
TEST_F(HudTest, AMessageShownAgainHoldsTenSecondsFromTheLastShowing) {
    open_in_play();
    gui().infoviev("first");
    tick(300);
    gui().infoviev("again");
    tick(599);
    EXPECT_EQ(info(), "again");
    tick(2);
    EXPECT_EQ(info(), tr("LC_GUI14") + "200 DIVE!");
    // With a message showing, "" empties the line; the status line comes back on the next tick.
    gui().infoviev("third");
    gui().infoviev("");
    EXPECT_EQ(info(), "");
}

// The panel goes to the side opposite the thumb, and direction_old remembers the thumb's side. On
// a width of 1280 the thirds end near 427 and 853: 300 is left, 900 and 1000 are right, and 640 in
// the middle changes nothing, which keeps the panel from jumping about.
TEST_F(HudTest, DraggingMovesTheButtonPanelAwayFromTheThumbByThirds) {
    open_in_play();
    auto& panel = at<engine::Widget>("but_panel");
    const Vec2 right_corner{1280 - (panel.size.x + 20), 720 - panel.size.y - 20};
    EXPECT_EQ(panel.position, right_corner);
    EXPECT_EQ(gui().direction_old, "") << "nothing asked for yet";
    EXPECT_EQ(button("bandage").position, (Vec2{260, 0}));
    struct Case {
        double x;
        Vec2 panel_at;
        const char* direction;
    };
    const Case cases[] = {
        {1000, {20, 720 - panel.size.y - 20}, "right"},
        {640, {20, 720 - panel.size.y - 20}, "right"},  // the middle third leaves it
        {300, right_corner, "left"},
        {900, {20, 720 - panel.size.y - 20}, "right"},
    };
    for (const Case& c : cases) {
        press(engine::InputEvent::touch_drag(0, {c.x, 300}));
        EXPECT_EQ(panel.position, c.panel_at) << c.x;
        EXPECT_EQ(gui().direction_old, c.direction) << c.x;
    }
    // The last drag left the panel on the left, where its buttons are mirrored: the bandage moves
    // from x 260 to 0.
    EXPECT_EQ(button("bandage").position, (Vec2{0, 0}));
    EXPECT_EQ(button("anchor").position, (Vec2{260, 130}));
    // With the on-screen controls fixed the panel stays at the bottom right.
    global.set_joy_auto = false;
    // The same drag sent the panel to the left in the first case; now it brings the panel and its
    // buttons back to their right-hand places.
    press(engine::InputEvent::touch_drag(0, {1000, 300}));
    EXPECT_EQ(panel.position, right_corner);
    EXPECT_EQ(button("bandage").position, (Vec2{260, 0}));
}

}  // namespace
}  // namespace divetest
