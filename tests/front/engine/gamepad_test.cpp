// Gamepads: SDL's controller events become pad presses, stick directions with hysteresis and axis
// values; an unplugged pad lets go of all it held; pad codes drive actions like keys; and a virtual pad
// plugged into a running app is opened and heard.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app.h"
#include "front/front_fixtures.h"

using namespace engine;

namespace {

// Builds a stick event for one pad. The value, from -1 to 1, is scaled to SDL's signed 16-bit
// range and cut to a whole number: -0.9 becomes -29490, so it comes back only nearly equal.
SDL_Event axis(int which, int ax, double v) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = static_cast<Uint8>(ax);
    e.caxis.value = static_cast<Sint16>(v * 32767);
    return e;
}

// The pad's number travels with the event, which lets a test hold buttons on two pads at once.
SDL_Event button(int which, int b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

// The pad presses and releases among translated events, as "+code" and "-code".
std::vector<std::string> presses(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        // Other events, such as axis values, are left out of the list.
        if (e.type == InputType::PadButtonPress) out.push_back("+" + std::to_string(e.button));
        if (e.type == InputType::PadButtonRelease) out.push_back("-" + std::to_string(e.button));
    }
    return out;
}

TEST(PadTranslation, AStickPressesItsDirectionPastHalfWayAndLetsGoBelowAThird) {
    InputTranslator t;
    std::vector<InputEvent> out;
    // Clears the list first because translate adds to its end, but keeps the same translator, as
    // what it remembers of the stick is the thing under test.
    const auto step = [&](double v) {
        out.clear();
        t.translate(axis(0, SDL_CONTROLLER_AXIS_LEFTX, v), out);
        return presses(out);
    };
    const std::string left = std::to_string(kPadStickLeft), right = std::to_string(kPadStickRight);
    // The same -0.4 does nothing at rest and also nothing while left is held: a direction starts
    // beyond a half and ends below a third, so a stick trembling near one limit doesn't press over
    // and over.
    EXPECT_EQ(step(-0.4), (std::vector<std::string>{}));
    EXPECT_EQ(step(-0.6), (std::vector<std::string>{"+" + left}));
    EXPECT_EQ(step(-0.4), (std::vector<std::string>{})) << "between the thresholds it stays held";
    EXPECT_EQ(step(-0.2), (std::vector<std::string>{"-" + left}));
    EXPECT_EQ(step(0.9), (std::vector<std::string>{"+" + right}));
    // A swing straight across, with no stop in the middle, lets go of right before it presses
    // left, so both are never held together.
    EXPECT_EQ(step(-0.9), (std::vector<std::string>{"-" + right, "+" + left}));
    // Guards the reads below, as taking the front of an empty vector is undefined. The list still
    // holds the last step's events, the axis value ahead of the presses.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front().type, InputType::PadAxis);
    EXPECT_NEAR(out.front().value, -0.9, 1e-4);
}

TEST(PadTranslation, AnUnpluggedPadLetsGoOfEverythingItHeld) {
    InputTranslator t;
    std::vector<InputEvent> out;
    // Pad 3 holds A and pushes its stick down, which is positive in SDL, while pad 4 holds B.
    t.translate(button(3, SDL_CONTROLLER_BUTTON_A, true), out);
    t.translate(axis(3, SDL_CONTROLLER_AXIS_LEFTY, 1.0), out);
    t.translate(button(4, SDL_CONTROLLER_BUTTON_B, true), out);
    // Drops the presses, so what follows comes from the removal alone.
    out.clear();
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 3;
    t.translate(gone, out);
    auto released = presses(out);
    // Sorted because the order of the releases is not part of the rule. The expected list must
    // then stand in string order too.
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<std::string>{"-" + std::to_string(SDL_CONTROLLER_BUTTON_A),
                                                  "-" + std::to_string(kPadStickDown)}))
        << "the other pad keeps its button";
}

TEST(PadActions, PadCodesDriveActionsAndHeldStateLikeKeys) {
    // The input state is shared by the whole process, so bindings and held buttons left by another
    // test are cleared first.
    Input& in = Input::shared();
    in.reset_bindings();
    in.release_all();
    in.bind_pad("ui_left", kPadStickLeft);
    in.bind_pad("ui_space", SDL_CONTROLLER_BUTTON_A);
    // These questions are put to the event and answered from the bindings, so nothing has to be
    // applied before them.
    EXPECT_TRUE(InputEvent::pad_press(kPadStickLeft).is_action_pressed("ui_left"));
    EXPECT_FALSE(InputEvent::pad_press(kPadStickLeft).is_action("ui_right"));
    // The second argument tells the pads apart: two presses of one code need two releases before
    // the action ends.
    in.apply(InputEvent::pad_press(kPadStickLeft, 1));
    in.apply(InputEvent::pad_press(kPadStickLeft, 2));
    in.apply(InputEvent::pad_release(kPadStickLeft, 1));
    EXPECT_TRUE(in.is_action_pressed("ui_left")) << "still held on the second pad";
    in.apply(InputEvent::pad_release(kPadStickLeft, 2));
    EXPECT_FALSE(in.is_action_pressed("ui_left"));
    // Replaces the action's keys and leaves its pad bindings alone.
    in.set_keys("ui_space", {SDLK_b});
    EXPECT_TRUE(InputEvent::key_press(SDLK_b).is_action("ui_space"));
    EXPECT_FALSE(InputEvent::key_press(SDLK_SPACE).is_action("ui_space")) << "the old key is gone";
    EXPECT_TRUE(InputEvent::pad_press(SDL_CONTROLLER_BUTTON_A).is_action("ui_space")) << "the pad stays";
    in.reset_bindings();
}

TEST(PadApp, AVirtualPadPluggedInWhileRunningSteersThroughTheActions) {
    // Set before the app starts SDL's video, and declared before the app so that it is restored
    // only after the app is gone.
    fronttest::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    AppOptions o;
    o.headless = true;
    App app(o);
    ASSERT_TRUE(app.ok()) << app.error();
    Input& in = Input::shared();
    in.reset_bindings();
    in.release_all();
    in.bind_pad("ui_up", kPadStickUp);
    in.bind_pad("ui_space", SDL_CONTROLLER_BUTTON_A);

    SDL_VirtualJoystickDesc desc{};
    // SDL checks this version when the pad is attached and turns down a description without it.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test needs a handle of its own to move the virtual stick, besides the one the app opens.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    // The app has to take in the pad's arrival first, or it would not be listening when the stick
    // moves.
    app.pump_events();
    EXPECT_EQ(app.gamepad_count(), 1u);

    // Up is negative in SDL: -32000 is almost full travel, well past the half that counts as a
    // press. The values set here become events with the update below.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32000);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_GameControllerUpdate();
    app.pump_events();
    // The held state is read after both the pump and the tick.
    app.tree().tick();
    EXPECT_TRUE(in.is_action_pressed("ui_up"));
    EXPECT_TRUE(in.is_action_pressed("ui_space"));

    // The test's handle is closed before the pad is detached. Stick and button are left pressed on
    // purpose, as the removal must release them.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    app.pump_events();
    app.tree().tick();
    EXPECT_EQ(app.gamepad_count(), 0u);
    EXPECT_FALSE(in.is_action_pressed("ui_up")) << "unplugged, it holds nothing";
    in.reset_bindings();
}

}  // namespace
