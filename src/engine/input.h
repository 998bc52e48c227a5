#pragma once
// Input: events from keys, mouse and touch, the action map over them, and the held state of actions.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vec2.h"

namespace engine {

/// Mouse buttons numbered as SDL numbers them.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseMiddle = 2;
inline constexpr int kMouseRight = 3;

enum class InputType {
    KeyPress,
    KeyRelease,
    MouseButtonPress,
    MouseButtonRelease,
    MouseMotion,
    TouchPress,
    TouchRelease,
    TouchDrag,
};

/// One input event. Key codes are SDL keycodes (SDLK_*); positions are screen pixels.
struct InputEvent {
    InputType type = InputType::KeyPress;
    int32_t key = 0;      // key events
    bool repeat = false;  // key press sent again by the keyboard's auto-repeat
    int button = 0;       // mouse button events
    int index = 0;        // touch events: finger index (0 first finger; the left mouse button on a desktop)
    Vec2 position{};      // mouse and touch events
    Vec2 relative{};      // motion and drag: the move since the last event

    static InputEvent key_press(int32_t key, bool repeat = false);
    static InputEvent key_release(int32_t key);
    static InputEvent mouse_press(int button, Vec2 position);
    static InputEvent mouse_release(int button, Vec2 position);
    static InputEvent mouse_motion(Vec2 position, Vec2 relative = {});
    static InputEvent touch_press(int index, Vec2 position);
    static InputEvent touch_release(int index, Vec2 position);
    static InputEvent touch_drag(int index, Vec2 position, Vec2 relative = {});

    bool is_key() const { return type == InputType::KeyPress || type == InputType::KeyRelease; }
    bool is_mouse_button() const {
        return type == InputType::MouseButtonPress || type == InputType::MouseButtonRelease;
    }
    bool is_touch() const {
        return type == InputType::TouchPress || type == InputType::TouchRelease ||
               type == InputType::TouchDrag;
    }
    /// A press of a key, mouse button or touch (key repeats included).
    bool is_pressed() const {
        return type == InputType::KeyPress || type == InputType::MouseButtonPress ||
               type == InputType::TouchPress;
    }
    bool is_released() const {
        return type == InputType::KeyRelease || type == InputType::MouseButtonRelease ||
               type == InputType::TouchRelease;
    }
    bool is_echo() const { return type == InputType::KeyPress && repeat; }

    /// True when this key or mouse-button event is bound to the action (press or release).
    bool is_action(std::string_view action) const;
    /// A press bound to the action; key repeats count only with allow_echo.
    bool is_action_pressed(std::string_view action, bool allow_echo = false) const;
    bool is_action_released(std::string_view action) const;
};

/// One action and the keys and mouse buttons bound to it.
struct ActionBinding {
    std::string action;
    std::vector<int32_t> keys;
    std::vector<int> mouse_buttons;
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
    void clear_bindings();
    void bind_key(std::string_view action, int32_t key);
    void bind_mouse_button(std::string_view action, int button);
    void unbind_action(std::string_view action);
    bool has_action(std::string_view action) const;
    std::vector<std::string> actions() const;
    std::vector<int32_t> keys_for(std::string_view action) const;
    std::vector<int> mouse_buttons_for(std::string_view action) const;
    bool key_is_action(int32_t key, std::string_view action) const;
    bool mouse_button_is_action(int button, std::string_view action) const;

    // --- held state ---
    /// Updates the held state from one event (the scene tree does this before delivering it).
    void apply(const InputEvent& event);
    /// Releases everything (focus lost, scene switch).
    void release_all();
    bool is_action_pressed(std::string_view action) const;
    bool is_key_pressed(int32_t key) const { return keys_down_.count(key) > 0; }
    bool is_mouse_button_pressed(int button) const { return buttons_down_.count(button) > 0; }
    bool is_touch_pressed(int index) const { return touches_.count(index) > 0; }
    /// Where a held touch is now; (0, 0) when that finger is not down.
    Vec2 touch_position(int index) const;
    const std::map<int, Vec2>& touches() const { return touches_; }
    Vec2 mouse_position() const { return mouse_position_; }

  private:
    struct Binding {
        std::vector<int32_t> keys;
        std::vector<int> buttons;
    };
    std::map<std::string, Binding, std::less<>> bindings_;
    std::vector<ActionBinding> defaults_;
    std::set<int32_t> keys_down_;
    std::set<int> buttons_down_;
    std::map<int, Vec2> touches_;
    Vec2 mouse_position_{};
};

}  // namespace engine
