#pragma once
// Input: events from keys, mouse, touch and gamepads, the action map over them, and the held state of
// actions.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/vec2.h"

namespace engine {

/// Mouse buttons numbered as SDL numbers them.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseMiddle = 2;
inline constexpr int kMouseRight = 3;

/// Modifier keys held with a key press (InputEvent::mods).
inline constexpr uint16_t kModShift = 1;
inline constexpr uint16_t kModCtrl = 2;
inline constexpr uint16_t kModAlt = 4;
/// The Command key on a Mac, the Windows key elsewhere.
inline constexpr uint16_t kModGui = 8;

/// Gamepad codes. Below kPadStickLeft they are SDL's game-controller buttons (SDL_CONTROLLER_BUTTON_*)
/// as they are; from it on, the sticks and triggers, each direction of which acts as a button once it is
/// pushed past half way, so a stick steers and moves menu focus through the same action map as the keys.
inline constexpr int kPadStickLeft = 100;   // left stick pushed left
inline constexpr int kPadStickRight = 101;  // left stick pushed right
inline constexpr int kPadStickUp = 102;
inline constexpr int kPadStickDown = 103;
inline constexpr int kPadRightStickLeft = 104;
inline constexpr int kPadRightStickRight = 105;
inline constexpr int kPadRightStickUp = 106;
inline constexpr int kPadRightStickDown = 107;
inline constexpr int kPadTriggerLeft = 108;
inline constexpr int kPadTriggerRight = 109;

enum class InputType {
    KeyPress,
    KeyRelease,
    MouseButtonPress,
    MouseButtonRelease,
    MouseMotion,
    TouchPress,
    TouchRelease,
    TouchDrag,
    MouseWheel,      // relative: the wheel's turn (y > 0 away from the user); position: the pointer
    TextInput,       // text: what was typed, UTF-8 (after the keyboard layout and any input method)
    PadButtonPress,  // button: a gamepad code; device: the pad
    PadButtonRelease,
    PadAxis,  // index: the axis (SDL_CONTROLLER_AXIS_*); value: -1 to 1 (triggers 0 to 1)
};

/// One input event. Key codes are SDL keycodes (SDLK_*); positions are screen pixels.
struct InputEvent {
    InputType type = InputType::KeyPress;
    int32_t key = 0;      // key events
    bool repeat = false;  // key press sent again by the keyboard's auto-repeat
    int button = 0;       // mouse button events
    int index = 0;        // touch events: finger index (0 first finger; the left mouse button on a desktop)
    Vec2 position{};      // mouse and touch events
    Vec2 relative{};      // motion and drag: the move since the last event; wheel: the turn
    uint16_t mods = 0;    // key presses: the modifier keys held (kModShift ...)
    int device = 0;       // gamepad events: which pad
    double value = 0.0;   // gamepad axes
    std::string text;     // text input

    static InputEvent key_press(int32_t key, bool repeat = false);
    static InputEvent key_release(int32_t key);
    static InputEvent mouse_press(int button, Vec2 position);
    static InputEvent mouse_release(int button, Vec2 position);
    static InputEvent mouse_motion(Vec2 position, Vec2 relative = {});
    static InputEvent touch_press(int index, Vec2 position);
    static InputEvent touch_release(int index, Vec2 position);
    static InputEvent touch_drag(int index, Vec2 position, Vec2 relative = {});
    static InputEvent key_press_with(int32_t key, uint16_t mods, bool repeat = false);
    static InputEvent mouse_wheel(Vec2 turn, Vec2 position);
    static InputEvent text_input(std::string text);
    static InputEvent pad_press(int code, int device = 0);
    static InputEvent pad_release(int code, int device = 0);
    static InputEvent pad_axis(int axis, double value, int device = 0);

    bool is_key() const { return type == InputType::KeyPress || type == InputType::KeyRelease; }
    bool is_mouse_button() const {
        return type == InputType::MouseButtonPress || type == InputType::MouseButtonRelease;
    }
    bool is_touch() const {
        return type == InputType::TouchPress || type == InputType::TouchRelease ||
               type == InputType::TouchDrag;
    }
    bool is_pad_button() const {
        return type == InputType::PadButtonPress || type == InputType::PadButtonRelease;
    }
    /// A press of a key, mouse button, touch or gamepad button (key repeats included).
    bool is_pressed() const {
        return type == InputType::KeyPress || type == InputType::MouseButtonPress ||
               type == InputType::TouchPress || type == InputType::PadButtonPress;
    }
    bool is_released() const {
        return type == InputType::KeyRelease || type == InputType::MouseButtonRelease ||
               type == InputType::TouchRelease || type == InputType::PadButtonRelease;
    }
    bool is_echo() const { return type == InputType::KeyPress && repeat; }

    /// True when this key, mouse-button or gamepad-button event is bound to the action (press or release).
    bool is_action(std::string_view action) const;
    /// A press bound to the action; key repeats count only with allow_echo.
    bool is_action_pressed(std::string_view action, bool allow_echo = false) const;
    bool is_action_released(std::string_view action) const;
};

/// One action and the keys, mouse buttons and gamepad codes bound to it.
struct ActionBinding {
    std::string action;
    std::vector<int32_t> keys;
    std::vector<int> mouse_buttons;
    std::vector<int> pads = {};
};

/// The action map and what is held right now, kept from the events themselves (never from the OS's key
/// state, so pushed events drive it in tests just as real ones do).
class Input {
  public:
    /// The one map the program uses; InputEvent::is_action reads it.
    static Input& shared();

    Input() = default;  // no actions until the program binds some

    // --- bindings ---
    /// The program's own bindings, which reset_bindings() brings back; replaces the current ones too.
    void set_default_bindings(std::vector<ActionBinding> table);
    /// Back to the defaults the program set (none until it sets some).
    void reset_bindings();
    const std::vector<ActionBinding>& default_bindings() const { return defaults_; }
    void clear_bindings();
    void bind_key(std::string_view action, int32_t key);
    void bind_mouse_button(std::string_view action, int button);
    /// A gamepad code (a button or a stick direction, see kPadStickLeft).
    void bind_pad(std::string_view action, int code);
    void unbind_action(std::string_view action);
    /// Replaces the keys of an action, keeping its mouse buttons and gamepad codes (a remapped key).
    void set_keys(std::string_view action, const std::vector<int32_t>& keys);
    /// Replaces the gamepad codes of an action, keeping its keys and mouse buttons.
    void set_pads(std::string_view action, const std::vector<int>& codes);
    bool has_action(std::string_view action) const;
    std::vector<std::string> actions() const;
    std::vector<int32_t> keys_for(std::string_view action) const;
    std::vector<int> mouse_buttons_for(std::string_view action) const;
    std::vector<int> pads_for(std::string_view action) const;
    bool key_is_action(int32_t key, std::string_view action) const;
    bool mouse_button_is_action(int button, std::string_view action) const;
    bool pad_is_action(int code, std::string_view action) const;

    // --- held state ---
    /// Updates the held state from one event (the scene tree does this before delivering it).
    void apply(const InputEvent& event);
    /// Releases everything (focus lost, scene switch).
    void release_all();
    bool is_action_pressed(std::string_view action) const;
    bool is_key_pressed(int32_t key) const { return keys_down_.count(key) > 0; }
    bool is_mouse_button_pressed(int button) const { return buttons_down_.count(button) > 0; }
    bool is_touch_pressed(int index) const { return touches_.count(index) > 0; }
    /// Held on any pad.
    bool is_pad_pressed(int code) const;
    /// The last position of a gamepad axis on any pad (-1 to 1; 0 when never moved).
    double pad_axis(int axis) const;
    /// Where a held touch is now; (0, 0) when that finger is not down.
    Vec2 touch_position(int index) const;
    const std::map<int, Vec2>& touches() const { return touches_; }
    Vec2 mouse_position() const { return mouse_position_; }

  private:
    struct Binding {
        std::vector<int32_t> keys;
        std::vector<int> buttons;
        std::vector<int> pads;
    };
    std::map<std::string, Binding, std::less<>> bindings_;
    std::vector<ActionBinding> defaults_;
    std::set<int32_t> keys_down_;
    std::set<int> buttons_down_;
    std::map<int, Vec2> touches_;
    std::set<std::pair<int, int>> pads_down_;  // (device, code)
    std::map<int, double> axes_;
    Vec2 mouse_position_{};
};

}  // namespace engine
