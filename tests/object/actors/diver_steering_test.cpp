// The diver's steering: keyboard pairs and overrides, any release ending steering, the first touch with
// its dead zone, a HUD button taking the touch, and the far point the body heads for.
#include <SDL_keycode.h>

#include <cmath>
#include <numbers>

#include "actors_fixture.h"
#include "case_names.h"
#include "engine/widgets.h"

namespace {

// Sends key and touch events to a freshly spawned diver and reads back the steering state they
// leave: vect for the heading, onclick_pos for whether and where steering began, evt_index for the
// finger in charge. Keys and touches share that state, with onclick_pos at (1, 1) for keys and at
// the touch-down point for a finger; (0, 0) means not steered. Input goes through deliver() before
// it is checked, and the steered speed is read after a further tick. The last case follows the
// body itself instead of these fields.
struct KeyCase {
    const char* name;
    std::vector<int32_t> held;  // pressed in this order and kept down
    Vec2 vect;
    bool steered;
};

// The plain TEST_F cases further down share this fixture but have no parameter, so GetParam() may
// be called only in the TEST_P body.
class DiverKeys : public ActorsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DiverKeys, PairsFirstThenSingleDirectionsTheLaterWinning) {
    diver& d = spawn();
    tick();
    for (int32_t key : GetParam().held) press(key);
    deliver();
    EXPECT_EQ(d.vect, GetParam().vect);
    EXPECT_EQ(d.onclick_pos, GetParam().steered ? Vec2(1, 1) : Vec2(0, 0));
}

// The last row ends with the same vect as "right", since (1, 0) is also the heading a new diver
// starts with; only onclick_pos tells the two apart. With left, up and right held, both left-up
// and up-right would match, and left-up wins.
INSTANTIATE_TEST_SUITE_P(
    Table, DiverKeys,
    ::testing::Values(
        KeyCase{"left", {SDLK_LEFT}, {-1, 0}, true}, KeyCase{"up", {SDLK_w}, {0, -1}, true},
        KeyCase{"right", {SDLK_RIGHT}, {1, 0}, true}, KeyCase{"down", {SDLK_s}, {0, 1}, true},
        KeyCase{"left_up", {SDLK_LEFT, SDLK_UP}, {-1, -1}, true},
        KeyCase{"up_right", {SDLK_UP, SDLK_RIGHT}, {1, -1}, true},
        KeyCase{"right_down", {SDLK_RIGHT, SDLK_DOWN}, {1, 1}, true},
        KeyCase{"down_left", {SDLK_DOWN, SDLK_LEFT}, {-1, 1}, true},
        KeyCase{"left_right_gives_right", {SDLK_LEFT, SDLK_RIGHT}, {1, 0}, true},
        KeyCase{"up_down_gives_down", {SDLK_UP, SDLK_DOWN}, {0, 1}, true},
        KeyCase{"left_up_right_gives_left_up", {SDLK_LEFT, SDLK_UP, SDLK_RIGHT}, {-1, -1}, true},
        KeyCase{"left_right_down_gives_right_down", {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN}, {1, 1}, true},
        KeyCase{"all_four_give_left_up", {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN}, {-1, -1}, true},
        KeyCase{"no_direction_changes_nothing", {SDLK_x}, {1, 0}, false}),
    case_names::CaseName{});

TEST_F(DiverKeys, AnyReleaseEndsSteeringAndARepeatStartsItAgain) {
    diver& d = spawn();
    tick();
    press(SDLK_RIGHT);
    deliver();
    tick();
    EXPECT_DOUBLE_EQ(d.speed, profile().speed_above_water) << "steered at the surface";
    release(SDLK_x);  // a key that steers nothing, while the arrow stays down
    deliver();
    EXPECT_EQ(d.onclick_pos, Vec2(0, 0));
    EXPECT_DOUBLE_EQ(d.speed, diver::speed_static);
    // Three more ticks show that the arrow, still held down, does not bring the steered speed back
    // by itself.
    tick(3);
    EXPECT_DOUBLE_EQ(d.speed, diver::speed_static) << "not steered: the idle speed stays";
    EXPECT_EQ(d.vect, Vec2(1, 0)) << "the direction is kept";
    // The repeat event of the arrow that never came up. It alone restores onclick_pos, so steering
    // resumes without a new key going down.
    press(SDLK_RIGHT, true);
    deliver();
    EXPECT_EQ(d.onclick_pos, Vec2(1, 1));
    tick();
    EXPECT_DOUBLE_EQ(d.speed, profile().speed_above_water);
}

class DiverTouch : public ActorsTest {
  protected:
    // Builds a press event for its index and position, then relabels it, so drags and releases
    // take the same route as presses. Each event is delivered before the next is made.
    void touch(engine::InputType type, int index, Vec2 at) {
        engine::InputEvent e = engine::InputEvent::touch_press(index, at);
        e.type = type;
        tree_.push_input(e);
        deliver();
    }
};

TEST_F(DiverTouch, DragsBeyondTheDeadZoneTurnTheDirection) {
    struct Case {
        const char* what;
        Vec2 drag;  // from the touch-down point
        bool turns;
    };
    // Lengths are measured on the straight line: (24, 32) is exactly 40 px and stays inside the
    // zone, (24, 33.3) is about 41.05 px and turns.
    const Case cases[] = {
        {"exactly 40 px down", {0, 40}, false},
        {"41 px down", {0, 41}, true},
        {"40 px on a slant", {24, 32}, false},
        {"41 px on a slant", {24, 33.3}, true},
    };
    const Vec2 down_at{600, 400};
    for (const Case& c : cases) {
        diver& d = spawn();
        tick();
        touch(engine::InputType::TouchPress, 0, down_at);
        EXPECT_EQ(d.onclick_pos, down_at) << c.what;
        EXPECT_EQ(d.evt_index, 0) << c.what;
        touch(engine::InputType::TouchDrag, 0, down_at + c.drag);
        if (c.turns) {
            EXPECT_NEAR(d.vect.x, c.drag.normalized().x, 1e-12) << c.what;
            EXPECT_NEAR(d.vect.y, c.drag.normalized().y, 1e-12) << c.what;
            EXPECT_EQ(d.offclick_pos, down_at + c.drag) << c.what;
        } else {
            EXPECT_EQ(d.vect, Vec2(1, 0)) << c.what;
            EXPECT_EQ(d.offclick_pos, Vec2(0, 0)) << c.what;
        }
        touch(engine::InputType::TouchRelease, 0, down_at + c.drag);
        EXPECT_EQ(d.evt_index, -1) << c.what;
        EXPECT_EQ(d.onclick_pos, Vec2(0, 0)) << c.what;
        EXPECT_EQ(d.offclick_pos, Vec2(0, 0)) << c.what;
        EXPECT_DOUBLE_EQ(d.speed, diver::speed_static) << c.what;
        // Each case needs a new diver, because the heading of a turned one would outlast the
        // release.
        d.queue_free();
        tick();
    }
}

TEST_F(DiverTouch, ASecondFingerNeitherStartsNorTurnsNorEndsSteering) {
    diver& d = spawn();
    tick();
    touch(engine::InputType::TouchPress, 1, {100, 100});
    EXPECT_EQ(d.onclick_pos, Vec2(0, 0)) << "a second finger alone does not steer";
    EXPECT_EQ(d.evt_index, -1);
    touch(engine::InputType::TouchPress, 0, {600, 400});
    // This point lies about 539 px from the first finger's touch-down, far past the dead zone, so
    // only the finger index can keep the heading.
    touch(engine::InputType::TouchDrag, 1, {100, 600});
    EXPECT_EQ(d.vect, Vec2(1, 0)) << "its drags do not turn";
    touch(engine::InputType::TouchRelease, 1, {100, 600});
    EXPECT_EQ(d.onclick_pos, Vec2(600, 400)) << "its release does not end steering";
    EXPECT_EQ(d.evt_index, 0);
    touch(engine::InputType::TouchDrag, 0, {600, 300});
    EXPECT_EQ(d.vect, Vec2(0, -1));
    tick();
    EXPECT_DOUBLE_EQ(d.speed, profile().speed_above_water) << "a held touch swims on";
}

TEST_F(DiverTouch, ATouchOnAShownHudButtonPressesItAndDoesNotSteer) {
    auto& button = gui_->emplace_child<engine::ImageButton>("bandage");
    button.size = {200, 100};
    button.position = {540, 300};  // mid-screen, where the diver is steered from
    button.consume_press = true;
    int pressed = 0;
    button.pressed.connect([&] { ++pressed; });
    diver& d = spawn();
    tick();
    touch(engine::InputType::TouchPress, 0, {600, 350});
    // 100 px from the press and so past the dead zone: enough to turn the diver if the press had
    // reached it.
    touch(engine::InputType::TouchDrag, 0, {600, 250});
    touch(engine::InputType::TouchRelease, 0, {600, 350});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(d.onclick_pos, Vec2(0, 0));
    EXPECT_EQ(d.vect, Vec2(1, 0));
    // A hidden button takes nothing: the same touch steers.
    button.visible = false;
    touch(engine::InputType::TouchPress, 0, {600, 350});
    EXPECT_EQ(d.onclick_pos, Vec2(600, 350));
    EXPECT_EQ(pressed, 1);
}

TEST_F(DiverKeys, ABodyFarFromItsBaseHeadsForTheFarPointBeyondIt) {
    global.debag_dont_kill = true;
    diver& d = spawn({4000, 0});
    tick();
    press(SDLK_DOWN);
    deliver();
    engine::Body& body = *d.skelet_diver();
    EXPECT_NEAR(body.rotation, 0.05, 1e-12) << "the first turn toward (0, 10000)";
    tick(900);
    // The far point lies 10000 px along the heading from the origin, not from the body, so a diver
    // at x = 4000 sent down must also drift left: atan2(10000, -4000) is about 1.95 rad, past the
    // 1.57 of straight down.
    const Vec2 at = body.global_position();
    const double toward_far_point = std::atan2(10000 - at.y, 0 - at.x);
    // The difference is wrapped into one turn before comparing, and the tolerance is a little more
    // than one 0.05 rad turning step.
    EXPECT_NEAR(global.cycle(body.rotation - toward_far_point, -std::numbers::pi, std::numbers::pi), 0.0,
                0.06);
    EXPECT_GT(body.rotation, std::numbers::pi / 2) << "down and somewhat to the left";
    EXPECT_LT(at.x, 4000 - 200);
}

}  // namespace
