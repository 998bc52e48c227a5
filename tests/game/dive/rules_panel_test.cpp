// The rules panel of a first dive: a modal panel that keys, a pad and a click all close and that keeps
// the dive's keys from play, whose text names the keys as they are bound now (or the gestures on a touch
// screen), and that fits the screen at every ui scale; and the light of a dive that opens without its
// intro.
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <functional>

#include "dive_fixture.h"
#include "engine/catalogue.h"
#include "engine/device.h"
#include "engine/font.h"
#include "global/action_bindings.h"

namespace divetest {
namespace {

class RulesPanel : public DiveTest {
  protected:
    void SetUp() override {
        DiveTest::SetUp();
        bindings::add_front_bindings(
            engine::Input::shared());  // the menus' accept keys, as the game has them
        engine::set_touch_first(0);
        profile().rules = 0;
        global.game_first_start = false;
    }
    void TearDown() override {
        engine::set_touch_first(-1);
        engine::set_ui_scale_factor(1);
        engine::catalogue().set_locale("en");
        DiveTest::TearDown();
    }
    void open_with_rules() {
        open();
        tick();
        ASSERT_EQ(global.singleplayer, 1);
        ASSERT_TRUE(gui().rules_open());
    }
    void key(int32_t k) {
        tree_.push_input(engine::InputEvent::key_press(k));
        tree_.push_input(engine::InputEvent::key_release(k));
        tick();
    }
};

TEST_F(RulesPanel, EveryAcceptKeyAndAPadsAClosePanelAndStartPlay) {
    struct Case {
        const char* name;
        std::function<void()> answer;
    };
    const Case cases[] = {
        {"Enter", [this] { key(SDLK_RETURN); }},
        {"keypad Enter", [this] { key(SDLK_KP_ENTER); }},
        {"Space", [this] { key(SDLK_SPACE); }},
        {"Tab, then Enter",
         [this] {
             key(SDLK_TAB);
             key(SDLK_RETURN);
         }},
        {"a pad's A",
         [this] {
             tree_.push_input(engine::InputEvent::pad_press(SDL_CONTROLLER_BUTTON_A));
             tree_.push_input(engine::InputEvent::pad_release(SDL_CONTROLLER_BUTTON_A));
             tick();
         }},
        {"a click", [this] { click(at<engine::TextButton>("rules/ok")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().rules = 0;
        open_with_rules();
        const double bandages = profile().bandage;
        c.answer();
        EXPECT_FALSE(gui().rules_open());
        EXPECT_EQ(profile().rules, 1);
        EXPECT_TRUE(profile().under_water) << "play began: the diver went down";
        EXPECT_EQ(profile().bandage, bandages) << "the key that closed the panel did nothing more";
    }
}

TEST_F(RulesPanel, WhileOpenItTakesTheDivesKeys) {
    open_with_rules();
    // Beside the boat: the exit key would end the dive, the dive key would dive. Neither reaches play.
    hull().position = {0, 0};
    global.ship_position = {0, 0};
    profile().position = {0, 10};
    tick();
    key(SDLK_x);
    tree_.push_input(engine::InputEvent::mouse_press(engine::kMouseRight, {640, 360}));
    tree_.push_input(engine::InputEvent::mouse_release(engine::kMouseRight, {640, 360}));
    tick();
    EXPECT_TRUE(gui().rules_open());
    EXPECT_EQ(scene_request_count(), 0);
    EXPECT_FALSE(profile().under_water);
}

TEST_F(RulesPanel, ItNamesTheKeysAsBoundNowOrTheGesturesOnATouchScreen) {
    struct Case {
        const char* locale;
        bool touch;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"en", false, {"Up/Left/Down/Right or W/A/S/D", "Right mouse button", "Space", "X", "Esc"}},
        {"de",
         false,
         {"Pfeil hoch/Pfeil links/Pfeil runter/Pfeil rechts oder W/A/S/D", "Rechte Maustaste", "Leertaste"}},
        {"en", true, {}},
        {"de", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.touch ? " touch" : " keys"));
        engine::catalogue().set_locale(c.locale);
        engine::set_touch_first(c.touch ? 1 : 0);
        profile().rules = 0;
        open_with_rules();
        const std::string shown = text("rules/controls");
        if (c.touch) {
            EXPECT_EQ(shown, tr("LC_RULES_TOUCH"));
        }
        for (const std::string& s : c.said)
            EXPECT_NE(shown.find(s), std::string::npos) << shown << " lacks " << s;
        EXPECT_EQ(at<engine::TextButton>("rules/ok").has_focus(), true);
        EXPECT_EQ(at<engine::TextButton>("rules/ok").shows_focus(), !c.touch)
            << "a ring for keys, none for a finger";
    }
    // A remapped key reads as it is bound now.
    engine::catalogue().set_locale("en");
    engine::set_touch_first(0);
    engine::Input::shared().set_keys("ui_space", {SDLK_b});
    profile().rules = 0;
    open_with_rules();
    EXPECT_NE(text("rules/controls").find("Bandage or health box: B."), std::string::npos)
        << text("rules/controls");
    engine::Input::shared().reset_bindings();
}

TEST_F(RulesPanel, ItFitsTheScreenAtEveryUiScaleAndSize) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    for (const char* locale : {"en", "de"}) {
        engine::catalogue().set_locale(locale);
        // The phones (844x390, 640x360) have the panel fill the screen, its rules scrolling.
        for (const Vec2 screen :
             {Vec2{1280, 720}, Vec2{640, 360}, Vec2{844, 390}, Vec2{1920, 1080}, Vec2{720, 1280}}) {
            for (double factor : {0.75, 1.0, 1.25, 1.5}) {
                SCOPED_TRACE(std::string(locale) + " " + std::to_string(screen.x) + "x" +
                             std::to_string(screen.y) + " at " + std::to_string(factor));
                engine::set_visible_screen_size(screen);
                engine::set_ui_scale_factor(factor);
                profile().rules = 0;
                open_with_rules();
                const auto& panel = at<engine::Widget>("rules");
                const Vec2 a = panel.to_global({0, 0}), b = panel.to_global(panel.size);
                EXPECT_GE(a.x, 0);
                EXPECT_GE(a.y, 0);
                EXPECT_LE(b.x, screen.x);
                EXPECT_LE(b.y, screen.y);
                // Every text stays inside its own box: the rules, the keys and the button.
                for (const char* name :
                     {"title", "list/lines/rule1", "list/lines/rule4", "list/lines/rule5", "list/lines/rule6",
                      "list/lines/rule7", "list/lines/rule8", "controls"}) {
                    const auto& l = at<engine::Label>(std::string("rules/") + name);
                    const double pixel = 1.0 / l.pixel_scale();  // the wrap width is whole pixels
                    EXPECT_LE(l.text_size().y, l.size.y + pixel) << name << ": " << l.text;
                    EXPECT_LE(l.text_size().x, l.size.x + pixel) << name;
                }
            }
        }
    }
}

TEST_F(RulesPanel, ADiveWithoutItsIntroIsLitFromItsFirstPicture) {
    struct Case {
        const char* name;
        int day;
        bool first_start;
    };
    const Case cases[] = {{"a retry", 3, false}, {"the endless day", 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().rules = 1;
        global.space_storm = false;
        global.sp_day_change = c.day;
        global.day_change(c.day);
        global.space_storm = false;
        global.game_first_start = c.first_start;
        open();  // the one bare tick before the first picture
        EXPECT_FLOAT_EQ(game_->get_node_as<engine::WorldTint>("Mod")->color.r, 1.0f);
    }
}

}  // namespace
}  // namespace divetest
