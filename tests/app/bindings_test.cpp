// The game's keys and buttons: each one names exactly its action.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_bindings.h"
#include "engine/input.h"

namespace {

using engine::InputEvent;

TEST(GameBindings, KeysAndButtonsMapToTheirActionsOnly) {
    // Must come first, since the events below are matched against the bindings it sets.
    install_default_bindings();
    struct Case {
        InputEvent event;
        const char* action;
    };
    // Several inputs may share an action, such as the left arrow and A, but each input is listed
    // with just one.
    const std::vector<Case> cases = {
        {InputEvent::key_press(SDLK_LEFT), "ui_left"},
        {InputEvent::key_press(SDLK_a), "ui_left"},
        {InputEvent::key_press(SDLK_RIGHT), "ui_right"},
        {InputEvent::key_press(SDLK_d), "ui_right"},
        {InputEvent::key_press(SDLK_UP), "ui_up"},
        {InputEvent::key_press(SDLK_w), "ui_up"},
        {InputEvent::key_press(SDLK_DOWN), "ui_down"},
        {InputEvent::key_press(SDLK_s), "ui_down"},
        {InputEvent::key_press(SDLK_SPACE), "ui_space"},
        {InputEvent::key_press(SDLK_ESCAPE), "ui_cancel"},
        {InputEvent::key_press(SDLK_AC_BACK), "ui_cancel"},
        {InputEvent::key_press(SDLK_1), "ui_meat"},
        {InputEvent::key_press(SDLK_e), "ui_meat"},
        {InputEvent::key_press(SDLK_2), "ui_anchor"},
        {InputEvent::key_press(SDLK_q), "ui_anchor"},
        {InputEvent::key_press(SDLK_3), "ui_network"},
        {InputEvent::key_press(SDLK_r), "ui_network"},
        {InputEvent::mouse_press(engine::kMouseRight, {5, 5}), "click_right"},
    };
    // Holds every action used in the cases above; a new action must be added here too, or no other
    // input is checked against it.
    const std::vector<std::string> all = {"ui_left",   "ui_right", "ui_up",     "ui_down",    "ui_space",
                                          "ui_cancel", "ui_meat",  "ui_anchor", "ui_network", "click_right"};
    // Checks every input against every action, 18 by 10: the left arrow must match "ui_left" and
    // fail the other nine.
    for (const auto& c : cases) {
        for (const auto& action : all)
            EXPECT_EQ(c.event.is_action(action), action == c.action) << c.action << " vs " << action;
    }
    // Near misses: the other mouse button must not count as a right click, and a touch must not
    // count as the space key.
    EXPECT_FALSE(InputEvent::mouse_press(engine::kMouseLeft, {}).is_action("click_right"));
    EXPECT_FALSE(InputEvent::touch_press(0, {}).is_action("ui_space"));

    // A rebound key comes back to the game's own after a reset.
    engine::Input::shared().unbind_action("ui_meat");
    // The reset brings back the installed bindings, not an empty set, so E names "ui_meat" again.
    engine::Input::shared().reset_bindings();
    EXPECT_TRUE(InputEvent::key_press(SDLK_e).is_action("ui_meat"));
}

}  // namespace
