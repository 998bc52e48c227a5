// Input: the action map and the held state kept from delivered events.
#include "engine/input.h"

#include <SDL_keycode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene_tree.h"
#include "probe.h"

using engine::Input;
using engine::InputEvent;

namespace {

// A program's own map: the engine itself binds nothing.
const std::vector<engine::ActionBinding> kBindings = {
    {"ui_left", {SDLK_LEFT, SDLK_a}, {}},
    {"ui_up", {SDLK_UP}, {}},
    {"ui_space", {SDLK_SPACE}, {}},
    {"ui_meat", {SDLK_1}, {}},
    {"click_right", {}, {engine::kMouseRight}},
};

// Every test here works on the one shared Input, so bindings and held keys would leak from one
// test into the next without the setup and the release on both sides.
struct InputTest : ::testing::Test {
    void SetUp() override {
        Input::shared().set_default_bindings(kBindings);
        Input::shared().release_all();
    }
    void TearDown() override { Input::shared().release_all(); }
};

TEST_F(InputTest, AFreshMapKnowsNoActionsUntilTheProgramBindsThem) {
    // A local map, because the shared one already holds the bindings from SetUp.
    Input fresh;
    EXPECT_TRUE(fresh.actions().empty());
    // Resetting goes back to the defaults, and with none set yet that is still an empty map.
    fresh.reset_bindings();
    EXPECT_TRUE(fresh.actions().empty());
    fresh.set_default_bindings({{"jump", {SDLK_SPACE}, {}}, {"idle", {}, {}}});
    // Names come back sorted, not in the order given, and "idle" is listed although no key or
    // button is bound to it.
    EXPECT_THAT(fresh.actions(), ::testing::ElementsAre("idle", "jump"));
    EXPECT_TRUE(fresh.key_is_action(SDLK_SPACE, "jump"));
}

TEST_F(InputTest, HeldStateFollowsPressRepeatAndRelease) {
    engine::SceneTree tree;
    Input& in = Input::shared();
    tree.push_input(InputEvent::key_press(SDLK_a));
    EXPECT_FALSE(in.is_action_pressed("ui_left")) << "events take effect when delivered, at the next tick";
    tree.tick();
    EXPECT_TRUE(in.is_action_pressed("ui_left"));
    // Both bindings held, one let go: the action is still held.
    tree.push_input(InputEvent::key_press(SDLK_LEFT));
    // The repeat of A comes before its release in the same tick, so it must not leave A held. Only
    // the left arrow keeps "ui_left" pressed after this tick, and the next release ends it.
    tree.push_input(InputEvent::key_press(SDLK_a, true));
    tree.push_input(InputEvent::key_release(SDLK_a));
    tree.tick();
    EXPECT_TRUE(in.is_action_pressed("ui_left"));
    tree.push_input(InputEvent::key_release(SDLK_LEFT));
    tree.tick();
    EXPECT_FALSE(in.is_action_pressed("ui_left"));
    // A repeat whose press was missed (the window had no focus) still counts as held.
    tree.push_input(InputEvent::key_press(SDLK_SPACE, true));
    tree.tick();
    EXPECT_TRUE(in.is_action_pressed("ui_space"));
    // Releasing a key never pressed is harmless; release_all clears everything.
    tree.push_input(InputEvent::key_release(SDLK_w));
    tree.push_input(InputEvent::mouse_press(engine::kMouseRight, {1, 2}));
    tree.tick();
    EXPECT_TRUE(in.is_action_pressed("click_right"));
    // Unlike pushed events, this takes effect at once, with no tick needed.
    in.release_all();
    EXPECT_FALSE(in.is_action_pressed("ui_space"));
    EXPECT_FALSE(in.is_action_pressed("click_right"));
}

TEST_F(InputTest, EventsReachNodesBetweenTicksAndSeeTheHeldStateOfThatMoment) {
    probe::Log log;
    engine::SceneTree tree;
    auto& p = tree.root().emplace_child<probe::Probe>("p", log);
    std::vector<bool> up_held_at_event;
    p.on_input = [&](probe::Probe&, const InputEvent&) {
        up_held_at_event.push_back(Input::shared().is_action_pressed("ui_up"));
    };
    // Both events wait for the same tick. The held state is updated for each one just before the
    // node sees it, which gives true and then false; applying the whole queue first would give
    // false twice.
    tree.push_input(InputEvent::key_press(SDLK_UP));
    tree.push_input(InputEvent::key_release(SDLK_UP));
    tree.tick();
    EXPECT_THAT(up_held_at_event, ::testing::ElementsAre(true, false));
    EXPECT_THAT(log, ::testing::ElementsAre("ready p", "input p", "input p", "process p"));
}

TEST_F(InputTest, PressedEventHelpersSkipRepeatsUnlessAsked) {
    const InputEvent repeat = InputEvent::key_press(SDLK_SPACE, true);
    EXPECT_FALSE(repeat.is_action_pressed("ui_space"));
    EXPECT_TRUE(repeat.is_action_pressed("ui_space", true));
    EXPECT_TRUE(repeat.is_echo());
    EXPECT_TRUE(InputEvent::key_release(SDLK_SPACE).is_action_released("ui_space"));
    // The extra argument lets repeats through, but never turns a release into a press.
    EXPECT_FALSE(InputEvent::key_release(SDLK_SPACE).is_action_pressed("ui_space", true));
}

TEST_F(InputTest, TouchesAreTrackedByIndex) {
    Input& in = Input::shared();
    // Events applied directly change the state immediately, without a tree or a tick.
    in.apply(InputEvent::touch_press(0, {10, 20}));
    in.apply(InputEvent::touch_press(1, {300, 40}));
    // The first point is the new position and the second the movement: {10, 20} plus {5, 5} is
    // {15, 25}. Touch 1 stays where it was.
    in.apply(InputEvent::touch_drag(0, {15, 25}, {5, 5}));
    EXPECT_EQ(in.touch_position(0), engine::Vec2(15, 25));
    EXPECT_EQ(in.touch_position(1), engine::Vec2(300, 40));
    in.apply(InputEvent::touch_release(0, {15, 25}));
    EXPECT_FALSE(in.is_touch_pressed(0));
    EXPECT_TRUE(in.is_touch_pressed(1));
}

TEST_F(InputTest, RebindingChangesWhatAnEventMeans) {
    Input& in = Input::shared();
    // Dropping the old binding first is what makes key 1 stop matching once M is bound.
    in.unbind_action("ui_meat");
    in.bind_key("ui_meat", SDLK_m);
    EXPECT_FALSE(InputEvent::key_press(SDLK_1).is_action("ui_meat"));
    EXPECT_TRUE(InputEvent::key_press(SDLK_m).is_action("ui_meat"));
    // Brings back the defaults from SetUp: key 1 matches again and the M added at run time is
    // gone.
    in.reset_bindings();
    EXPECT_TRUE(InputEvent::key_press(SDLK_1).is_action("ui_meat"));
    EXPECT_FALSE(InputEvent::key_press(SDLK_m).is_action("ui_meat"));
}

}  // namespace
