// A gamepad's buttons in the dive: A uses a bandage, B leaves at the boat, the left shoulder dives, and
// Start pauses the dive with everything standing still.
#include <gtest/gtest.h>

#include "front/pause.h"
#include "game/dive/dive_fixture.h"
#include "global/action_bindings.h"
#include "global/scene_request.h"

namespace {

class PadHud : public divetest::DiveTest {
  protected:
    void SetUp() override {
        DiveTest::SetUp();
        bindings::add_front_bindings(engine::Input::shared());
        open_in_play();
        tick(200);  // the dive button's rest after play entry is over
    }
    void near_boat(double d) {
        hull().position = {0, 0};
        global.ship_position = {0, 0};
        profile().position = {0, d};
        tick();
    }
    void pad(int code) {
        tree_.push_input(engine::InputEvent::pad_press(code));
        tree_.push_input(engine::InputEvent::pad_release(code));
        tick();
    }
};

TEST_F(PadHud, APadsButtonsFireTheHudsCommands) {
    profile().heath = 70;
    profile().bleeding = 1;
    near_boat(900);
    const double bandages = profile().bandage;
    pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(profile().bandage, bandages - 1);
    EXPECT_EQ(profile().bleeding, 0);

    const bool under = profile().under_water;
    pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    tick();
    EXPECT_NE(profile().under_water, under) << "the left shoulder is the dive button";

    reset_scene_requests();
    global.shark_indication = 0;
    near_boat(100);
    pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(global.game_over_status, "exit") << "B climbs aboard beside the boat";
}

TEST_F(PadHud, StartPausesTheDiveAndTheHudTakesNothingWhilePaused) {
    auto& pause = tree_.root().add_child(std::make_unique<front::PauseController>());
    tick();
    pause.ready();
    profile().heath = 70;
    profile().bleeding = 1;
    near_boat(900);
    const double time = global.game_time_s;
    pad(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(pause.is_open());
    const double bandages = profile().bandage;
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_NEAR(global.game_time_s, time, 1.0 / 30) << "the play clock stands";
    pad(SDL_CONTROLLER_BUTTON_X);  // meat, were the dive running
    EXPECT_EQ(profile().bandage, bandages);
    pad(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(pause.is_open()) << "B goes back: the dive resumes";
    EXPECT_FALSE(tree_.paused());
}

}  // namespace
