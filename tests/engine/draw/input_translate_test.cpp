// SDL events to engine input events: keys, mouse, the mouse as touch 0, fingers, and no duplicates.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine/app.h"

using namespace engine;

namespace {

// Feeds hand-made SDL events to an InputTranslator and compares what comes out, written as text,
// with the expected lines. Small builders fill in the SDL events, the parameterised test sends a
// case's events through one translator in order, and each result is turned into a line so that a
// failed case prints readable lists. The translator remembers held fingers and the left button
// between events, so the order inside a case matters. A last test checks that reset drops that
// memory.
std::string describe(const InputEvent& e) {
    std::ostringstream os;
    // Whole coordinates print without a decimal point, so a position can be matched as plain text
    // such as "(640,360)".
    auto at = [&] { os << " (" << e.position.x << "," << e.position.y << ")"; };
    switch (e.type) {
        case InputType::KeyPress:
            os << "key_press " << e.key << (e.repeat ? " repeat" : "");
            break;
        case InputType::KeyRelease:
            os << "key_release " << e.key;
            break;
        case InputType::MouseButtonPress:
            os << "mouse_press " << e.button;
            at();
            break;
        case InputType::MouseButtonRelease:
            os << "mouse_release " << e.button;
            at();
            break;
        case InputType::MouseMotion:
            os << "mouse_motion";
            at();
            break;
        case InputType::TouchPress:
            os << "touch_press " << e.index;
            at();
            break;
        case InputType::TouchRelease:
            os << "touch_release " << e.index;
            at();
            break;
        case InputType::TouchDrag:
            os << "touch_drag " << e.index;
            at();
            break;
        default:
            // A type with no text of its own still leaves a line with its number, so an unexpected
            // event makes the comparison fail instead of going unseen.
            os << "other " << static_cast<int>(e.type);
            break;
    }
    return os.str();
}

SDL_Event key(Uint32 type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    // The state follows from the type, so a press and its release can't disagree with their own
    // events.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// `which` names the mouse; SDL_TOUCH_MOUSEID there marks an event SDL made up from a touch, and
// the default 0 stands for an ordinary mouse.
SDL_Event button(Uint32 type, Uint8 b, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = b;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// The relative movement is filled in as SDL would, but the described text holds only the position,
// so it never shows in the expected lines.
SDL_Event motion(int x, int y, int xrel, int yrel, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    e.motion.which = which;
    return e;
}

// x and y are fractions of the window from 0 to 1, not pixels: 0.5, 0.5 on a 1280x720 output is
// expected at (640,360). A `touch` of SDL_MOUSE_TOUCHID marks a finger made up from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = 0.01f;
    e.tfinger.dy = 0.0f;
    return e;
}

// One run of the translator: the events going in and the described events that must come out, in
// the same order. An empty `out` means that nothing at all may come out.
struct TranslateCase {
    const char* name;
    std::vector<SDL_Event> in;
    std::vector<std::string> out;
    // Equal sizes leave mouse positions as they are. With an output of 2560x1440 over a window of
    // 1280x720 they double, so a click at (100,50) is expected at (200,100).
    Vec2 output{1280, 720};
    Vec2 window{1280, 720};
};

class Translate : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(Translate, GivesTheseEvents) {
    const TranslateCase& c = GetParam();
    InputTranslator t;
    t.set_screen(c.output, c.window);
    std::vector<InputEvent> events;
    // One SDL event may add no engine event, one or two: a left press adds the mouse press and
    // then the touch press, while a finger that was never pressed adds nothing.
    for (const SDL_Event& e : c.in) t.translate(e, events);
    std::vector<std::string> got;
    for (const InputEvent& e : events) got.push_back(describe(e));
    EXPECT_EQ(got, c.out);
}

// SDL's keycode for a letter is its character code, hence the 97 in the expected lines.
const SDL_Keycode kA = SDLK_a;

// In the finger case, 77 takes index 0 and 99 takes 1. Lifting 77 frees 0, so finger 5 gets 0
// while 99 keeps 1 until it is lifted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Translate,
    ::testing::Values(
        TranslateCase{"keys_with_repeat",
                      {key(SDL_KEYDOWN, kA), key(SDL_KEYDOWN, kA, 1), key(SDL_KEYUP, kA)},
                      {"key_press 97", "key_press 97 repeat", "key_release 97"}},
        TranslateCase{"left_button_is_also_touch_0",
                      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), motion(110, 50, 10, 0),
                       button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 50), motion(120, 50, 10, 0)},
                      {"mouse_press 1 (100,50)", "touch_press 0 (100,50)", "mouse_motion (110,50)",
                       "touch_drag 0 (110,50)", "mouse_release 1 (110,50)", "touch_release 0 (110,50)",
                       "mouse_motion (120,50)"}},
        TranslateCase{"right_button_is_no_touch",
                      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 6), motion(7, 6, 2, 0),
                       button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 7, 6)},
                      {"mouse_press 3 (5,6)", "mouse_motion (7,6)", "mouse_release 3 (7,6)"}},
        TranslateCase{"mouse_events_made_from_touches_dropped",
                      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID),
                       motion(2, 2, 1, 1, SDL_TOUCH_MOUSEID),
                       button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 2, SDL_TOUCH_MOUSEID)},
                      {}},
        TranslateCase{"touches_made_from_the_mouse_dropped",
                      {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
                       finger(SDL_FINGERMOTION, 1, 0.6f, 0.5f, SDL_MOUSE_TOUCHID),
                       finger(SDL_FINGERUP, 1, 0.6f, 0.5f, SDL_MOUSE_TOUCHID)},
                      {}},
        TranslateCase{"fingers_tracked_by_id_lowest_free_index",
                      {finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 99, 0.25f, 0.25f),
                       finger(SDL_FINGERMOTION, 99, 0.5f, 0.25f), finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
                       finger(SDL_FINGERDOWN, 5, 0.0f, 0.0f), finger(SDL_FINGERUP, 99, 0.5f, 0.25f),
                       finger(SDL_FINGERUP, 5, 0.0f, 0.0f)},
                      {"touch_press 0 (640,360)", "touch_press 1 (320,180)", "touch_drag 1 (640,180)",
                       "touch_release 0 (640,360)", "touch_press 0 (0,0)", "touch_release 1 (640,180)",
                       "touch_release 0 (0,0)"}},
        TranslateCase{"finger_never_pressed_ignored",
                      {finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), finger(SDL_FINGERUP, 3, 0.5f, 0.5f)},
                      {}},
        TranslateCase{"high_dpi_positions_in_output_pixels",
                      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50), finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)},
                      {"mouse_press 3 (200,100)", "touch_press 0 (1280,720)"},
                      {2560, 1440},
                      {1280, 720}},
        TranslateCase{"non_input_events_ignored",
                      {[] {
                          SDL_Event e{};
                          e.type = SDL_WINDOWEVENT;
                          e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                          return e;
                      }()},
                      {}}),
    case_names::CaseName{});

// Both kinds of held state are set up first, then forgotten by reset. A finger still held would
// give a touch release afterwards, and a left button still held a touch drag beside the mouse
// motion.
TEST(Translate, ResetForgetsHeldFingersAndButton) {
    InputTranslator t;
    std::vector<InputEvent> events;
    t.translate(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), events);
    t.translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 3), events);
    t.reset();
    // The presses have left their own events in the list; only what follows the reset is to be
    // counted.
    events.clear();
    t.translate(finger(SDL_FINGERUP, 8, 0.1f, 0.1f), events);
    t.translate(motion(4, 4, 1, 1), events);
    // This has to stop the test on failure, as the next line reads the first element.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(describe(events[0]), "mouse_motion (4,4)");
}

}  // namespace
