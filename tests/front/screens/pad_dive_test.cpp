// A gamepad steers the diver: the stick and the cross act as the arrow keys do.
#include <gtest/gtest.h>

#include "global/action_bindings.h"
#include "object/actors/actors_fixture.h"

namespace {

class PadDive : public ActorsTest {
  protected:
    void SetUp() override {
        ActorsTest::SetUp();
        bindings::add_front_bindings(engine::Input::shared());
    }
    void pad(int code, bool down) {
        tree_.push_input(down ? engine::InputEvent::pad_press(code) : engine::InputEvent::pad_release(code));
    }
};

TEST_F(PadDive, TheStickAndTheCrossSteerTheDiver) {
    diver& d = spawn();
    tick();
    struct Step {
        int code;
        bool down;
        Vec2 vect;
        bool steered;
    };
    const Step steps[] = {
        {engine::kPadStickLeft, true, {-1, 0}, true},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, true, {-1, -1}, true},    // both held: the diagonal
        {SDL_CONTROLLER_BUTTON_DPAD_UP, false, {-1, -1}, false},  // a release ends steering, as a key's does
        {engine::kPadStickDown, true, {-1, 1}, true},
    };
    for (const Step& s : steps) {
        pad(s.code, s.down);
        deliver();
        EXPECT_EQ(d.vect, s.vect) << s.code;
        EXPECT_EQ(d.onclick_pos, s.steered ? Vec2(1, 1) : Vec2(0, 0)) << s.code;
    }
}

}  // namespace
