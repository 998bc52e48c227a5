// The pause of a dive: Escape, a pad's Start, the pause button and a lost focus stop the dive and its
// clock while the menu runs; back resumes; leaving ends the dive as an exit at the boat.
#include "front/pause.h"

#include <gtest/gtest.h>

#include "engine/device.h"
#include "front/screens/screen_fixture.h"
#include "global/scene_request.h"

namespace {

// A stand-in for the dive's actors: counts its ticks.
class Ticker : public engine::Node {
  public:
    Ticker() : engine::Node("ticker") {}
    int ticks = 0;
    // Calls are counted and the time step is ignored, so an unchanged count means the tree did not
    // process this node at all.
    void process(double) override { ++ticks; }
};

// Runs a bare Game as the current scene, with a Ticker inside it to show whether the dive moves,
// and a PauseController beside it under the root.
class Pause : public fronttest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The bank of 100 is the starting sum for the test that leaves the dive.
        player(3, 100);
        // The controller hangs on the root and not on the scene, so it outlives a change of scene
        // and the pointer stays good for the whole test. The tree owns it.
        pause = &tree.root().add_child(std::make_unique<front::PauseController>());
        auto dive = std::make_unique<Game>();
        // The pointer is taken before the dive is moved into the tree. Moving the unique_ptr hands
        // over ownership without moving the nodes, so it stays valid until another scene replaces
        // the dive.
        ticker = &dive->add_child(std::make_unique<Ticker>());
        tree.change_scene(std::move(dive));
        tree.tick();
        // Forgets the requests made so far, so that last_scene_request() tells only what the test
        // itself caused.
        reset_scene_requests();
    }
    front::PauseController* pause = nullptr;
    Ticker* ticker = nullptr;
};

TEST_F(Pause, EscapeAndAPadsStartPauseAndBackResumes) {
    struct Case {
        const char* name;
        engine::InputEvent open;
        engine::InputEvent close;
    };
    const Case cases[] = {
        {"keys", engine::InputEvent::key_press(SDLK_ESCAPE), engine::InputEvent::key_press(SDLK_ESCAPE)},
        {"pad", engine::InputEvent::pad_press(SDL_CONTROLLER_BUTTON_START),
         engine::InputEvent::pad_press(SDL_CONTROLLER_BUTTON_B)},
        {"pad's start twice", engine::InputEvent::pad_press(SDL_CONTROLLER_BUTTON_START),
         engine::InputEvent::pad_press(SDL_CONTROLLER_BUTTON_START)},
    };
    // The cases share one dive, so each has to end resumed before the next one can open the pause.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree.push_input(c.open);
        tree.tick();
        ASSERT_TRUE(pause->is_open());
        EXPECT_TRUE(tree.paused());
        // Counted after the tick that took the press, so it does not matter whether the dive still
        // ran in that tick.
        const int before = ticker->ticks;
        for (int i = 0; i < 10; ++i) tree.tick();
        EXPECT_EQ(ticker->ticks, before) << "the dive stands still";
        tree.push_input(c.close);
        tree.tick();
        EXPECT_FALSE(pause->is_open());
        EXPECT_FALSE(tree.paused());
        // The dive gets one full tick after resuming before its count is expected to rise.
        tree.tick();
        EXPECT_GT(ticker->ticks, before);
    }
}

TEST_F(Pause, ThePauseButtonAndALostFocusPauseToo) {
    tree.tick();
    // The point is fixed and does not follow the screen size: 1072 lies outside a screen 640 wide,
    // so tests that resize the screen must put it back.
    fronttest::tap(tree, {1072, 98});  // the button beside the HUD's clock, at the top right
    EXPECT_TRUE(pause->is_open());
    pause->resume();
    tree.tick();
    // open() returns true only when it really opens the pause; a second call while it is open
    // changes nothing and returns false.
    EXPECT_TRUE(pause->open()) << "what the program calls when the window loses focus";
    EXPECT_FALSE(pause->open()) << "once is enough";
}

TEST_F(Pause, LeavingEndsTheDiveAsAnExitAtTheBoat) {
    // Leaving adds this to the bank the fixture saved: 100 + 40 = 140.
    global.self_data->shipscore = 40;  // delivered before the pause
    // Set to true so that finding it false afterwards proves that leaving cleared it.
    global.game_first_start = true;
    ASSERT_TRUE(pause->open());
    // open() has already built the menu, so its button can be pressed without a tick in between.
    engine::Node& menu = *pause->get_node("menu/layer/ui/frame/scroll/column/card/leave");
    static_cast<engine::TextButton&>(menu).activate();
    tree.tick();
    EXPECT_FALSE(tree.paused());
    EXPECT_EQ(global.game_over_status, "exit");
    EXPECT_FALSE(global.game_first_start);
    EXPECT_EQ(global.self_data->bankscore, 140) << "what was delivered is banked";
    EXPECT_EQ(last_scene_request(), "game/game_over");
}

TEST_F(Pause, TheSettingsOpenInsideThePauseAndBackReturnsToIt) {
    ASSERT_TRUE(pause->open());
    pause->show_settings();
    tree.tick();
    auto* sound =
        pause->get_node_as<engine::Toggle>("menu/layer/ui/frame/scroll/column/card/sound/set_sound");
    ASSERT_NE(sound, nullptr);
    sound->activate();
    EXPECT_FALSE(global.set_sound);
    EXPECT_TRUE(tree.paused());
    // The first Escape only leaves the settings and the second one resumes the dive, so one press
    // never skips a level.
    press(SDLK_ESCAPE);
    tree.tick();
    EXPECT_TRUE(pause->is_open()) << "back from the settings is the pause menu";
    EXPECT_NE(pause->get_node("menu/layer/ui/frame/scroll/column/card/resume"), nullptr);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(pause->is_open());
}

TEST_F(Pause, TheSettingsOpenAtTheirTopWithTheirTitleInViewAtEverySize) {
    for (const engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{640, 360}}) {
        for (double factor : {0.75, 1.0, 1.5}) {
            SCOPED_TRACE(testing::Message() << screen << " at " << factor);
            engine::set_visible_screen_size(screen);
            // Size and scale are both set before the pause opens, so the menu is laid out for them
            // from the start. The loops give six combinations.
            engine::set_ui_scale_factor(factor);
            ASSERT_TRUE(pause->open());
            pause->show_settings();
            tree.tick();
            auto* title = pause->get_node_as<engine::Widget>("menu/layer/ui/frame/scroll/column/card/title");
            ASSERT_NE(title, nullptr);
            // The title's two corners in screen pixels; only the height matters here, as a
            // scrolled list would push the title off the top.
            const engine::Vec2 top = title->to_global({0, 0}), bottom = title->to_global(title->size);
            EXPECT_GE(top.y, 0) << "the title is in view";
            EXPECT_LE(bottom.y, screen.y);
            // The focus sits on the first switch, below the title, and bringing it into view must
            // not scroll the title away.
            EXPECT_TRUE(
                pause->get_node_as<engine::Widget>("menu/layer/ui/frame/scroll/column/card/sound/set_sound")
                    ->has_focus());
            pause->resume();
            tree.tick();
        }
    }
    // Scale and size belong to the engine and outlive the test, so both are put back for the next
    // one.
    engine::set_ui_scale_factor(1);
    engine::set_visible_screen_size({1280, 720});
}

TEST_F(Pause, TheSettingsShowWhereTheFocusStartsAndTheArrowsKeepToTheRows) {
    // The pause menu is one column wide; the settings screen has room for two switches a row.
    struct Case {
        const char* name;
        bool in_pause;
        // In a single column there is nothing to the right, so the focus stays on set_sound
        // itself.
        const char* right_of_sound;  // where the right key goes from the first switch
    };
    // The pause has to come first: opening the settings screen replaces the dive, and outside a
    // dive pause->open() returns false.
    const Case cases[] = {
        {"pause", true, "set_sound"},
        {"settings screen", false, "set_music"},
    };
    for (const Case& c : cases) {
        for (const bool touch : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (touch ? ", touch" : ", keys"));
            // 1 stands for a touch screen and 0 for keys; the -1 after the loops takes the choice
            // back.
            engine::set_touch_first(touch ? 1 : 0);
            engine::Node* root = nullptr;
            std::string path;
            if (c.in_pause) {
                ASSERT_TRUE(pause->open());
                pause->show_settings();
                tree.tick();
                root = pause;
                path = "menu/layer/ui/frame/scroll/column/card/";
            } else {
                root = &open("front/settings");
                path = "layer/ui/middle/scroll/body/";
            }
            auto& sound = find<engine::Widget>(*root, path + "sound/set_sound");
            EXPECT_TRUE(sound.has_focus());
            EXPECT_EQ(sound.shows_focus(), !touch) << "keys see where they start; a finger needs no ring";
            press(SDLK_RIGHT);
            // The ring is expected in the touch rounds too: the first arrow key brings it up even
            // where it was hidden at the start.
            EXPECT_TRUE(find<engine::Widget>(*root, path + "sound/" + c.right_of_sound).shows_focus())
                << "right stays in the row, never down to the size slider";
            press(SDLK_LEFT);
            EXPECT_TRUE(sound.shows_focus());
            // In one column the next row is the next sound switch; with two a row, set_music is
            // beside set_sound and down leads to the picture group.
            press(SDLK_DOWN);
            EXPECT_TRUE(
                find<engine::Widget>(*root, path + (c.in_pause ? "sound/set_music" : "picture/set_effect"))
                    .shows_focus());
            if (c.in_pause) pause->resume();
            tree.tick();
        }
    }
    engine::set_touch_first(-1);
}

// The controller is still in the tree, since it hangs on the root, but the current scene is the
// menu and no dive, so both the key and a direct call are refused.
TEST_F(Pause, NoPauseOutsideADive) {
    open("front/menu");
    press(SDLK_ESCAPE);
    EXPECT_FALSE(pause->is_open());
    EXPECT_FALSE(pause->open());
    EXPECT_FALSE(tree.paused());
}

}  // namespace
