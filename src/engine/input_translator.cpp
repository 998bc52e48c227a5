/*
 * Turns each SDL event into zero or more engine events, appended to the caller's list by
 * translate(). Mouse and finger positions come out in output pixels, worked out from the sizes
 * last given to set_screen(), so that call has to be repeated when either size changes. Three
 * records outlast a single event: the touch index of each finger, whether the left mouse button is
 * acting as touch 0, and the pad codes held down. They pair presses with releases, so a touch or
 * pad release without a recorded press is dropped.
 */
#include "engine/input_translator.h"

namespace engine {

void InputTranslator::set_screen(Vec2 output_pixels, Vec2 window_size) {
    output_ = output_pixels;
    window_ = window_size;
}

// Sends no releases. A finger, button or stick let go afterwards finds no record here, so its
// touch or pad release is dropped too; a plain mouse release still goes out.
void InputTranslator::reset() {
    fingers_.clear();
    left_down_ = false;
    pad_held_.clear();
}

// Real buttons and stick directions both come through here, and an event goes out only on a change
// of state. A stick reporting 0.6, 0.7 and 0.8 gives one press, and letting go of a code that is
// not held gives nothing.
void InputTranslator::pad_direction(int device, int code, bool down, std::vector<InputEvent>& out) {
    const std::pair<int, int> key{device, code};
    const bool held = pad_held_.count(key) > 0;
    if (down && !held) {
        pad_held_.insert(key);
        out.push_back(InputEvent::pad_press(code, device));
    } else if (!down && held) {
        pad_held_.erase(key);
        out.push_back(InputEvent::pad_release(code, device));
    }
}

void InputTranslator::pad_axis(int device, int axis, double value, std::vector<InputEvent>& out) {
    // The raw value goes out for every axis number, even one the switch does not know, which then
    // presses no direction.
    out.push_back(InputEvent::pad_axis(axis, value, device));
    // Each axis drives two opposite directions (a trigger only the one); between the two thresholds a
    // direction keeps the state it had.
    int negative = -1, positive = -1;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            negative = kPadStickLeft, positive = kPadStickRight;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            negative = kPadStickUp, positive = kPadStickDown;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            negative = kPadRightStickLeft, positive = kPadRightStickRight;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            negative = kPadRightStickUp, positive = kPadRightStickDown;
            break;
        // A trigger leaves `negative` at -1, and the code >= 0 test in both lambdas then skips
        // that side.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            positive = kPadTriggerLeft;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            positive = kPadTriggerRight;
            break;
        default:
            return;
    }
    // Releases first, so a stick flicked across lets go of one side before it holds the other.
    const auto release = [&](int code, double push) {
        if (code >= 0 && push < kPadRelease) pad_direction(device, code, false, out);
    };
    const auto press = [&](int code, double push) {
        if (code >= 0 && push >= kPadPress) pad_direction(device, code, true, out);
    };
    // Each side gets the value as its own outward push, hence the changed sign. At 0.4 neither
    // threshold is crossed and nothing changes. A jump from -1 to 1 releases the negative side
    // (push -1), then presses the positive one (push 1).
    release(negative, -value);
    release(positive, value);
    press(negative, -value);
    press(positive, value);
}

Vec2 InputTranslator::from_window(int x, int y) const {
    // A window size of zero gives a factor of 1 instead of a division by zero. With an output 2560
    // wide and a window 1280 wide the factor is 2, so x = 100 becomes 200.
    const double sx = window_.x > 0 ? output_.x / window_.x : 1.0;
    const double sy = window_.y > 0 ? output_.y / window_.y : 1.0;
    return {x * sx, y * sy};
}

// Sharing from_window works only because it scales and adds no offset; an origin added there must
// not reach distances.
Vec2 InputTranslator::from_window_delta(int dx, int dy) const {
    return from_window(dx, dy);
}

int InputTranslator::finger_index(SDL_FingerID finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    // Tells drags and releases that this finger has no press on record.
    if (!allocate) return -1;
    // The lowest index no other finger holds, so a lone finger is always touch 0.
    int index = 0;
    // The map is ordered by finger id, not by index, so the scan starts over after each step. With
    // 0 and 2 held, the first pass moves on to 1 and the second finds it free.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& [id, i] : fingers_) {
            if (i == index) {
                taken = true;
                ++index;
                break;
            }
        }
    }
    fingers_.emplace(finger, index);
    return index;
}

void InputTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            const Uint16 m = e.key.keysym.mod;
            const uint16_t mods =
                static_cast<uint16_t>(((m & KMOD_SHIFT) ? kModShift : 0) | ((m & KMOD_CTRL) ? kModCtrl : 0) |
                                      ((m & KMOD_ALT) ? kModAlt : 0) | ((m & KMOD_GUI) ? kModGui : 0));
            out.push_back(InputEvent::key_press_with(e.key.keysym.sym, mods, e.key.repeat != 0));
            break;
        }
        case SDL_TEXTINPUT:
            if (e.text.text[0] != '\0') out.push_back(InputEvent::text_input(e.text.text));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL reports a flipped wheel with its signs reversed; -1 turns both axes back.
            const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
            out.push_back(InputEvent::mouse_wheel({flip * e.wheel.preciseX, flip * e.wheel.preciseY},
                                                  from_window(e.wheel.mouseX, e.wheel.mouseY)));
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            pad_direction(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, out);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The 16-bit range reaches one step further below zero than above, so each side has
            // its own divisor: -32768 gives exactly -1 and 32767 exactly 1.
            const double v = e.caxis.value < 0 ? e.caxis.value / 32768.0 : e.caxis.value / 32767.0;
            pad_axis(e.caxis.which, e.caxis.axis, v, out);
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Whatever the pad held is let go, so no action stays pressed by a pad that is gone.
            const int device = e.cdevice.which;
            // Collected first, because pad_direction erases from pad_held_ and would invalidate a
            // loop running over the set itself.
            std::vector<int> held;
            for (const auto& [d, code] : pad_held_)
                if (d == device) held.push_back(code);
            for (int code : held) pad_direction(device, code, false, out);
            for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
                out.push_back(InputEvent::pad_axis(axis, 0.0, device));
            break;
        }
        case SDL_KEYUP:
            out.push_back(InputEvent::key_release(e.key.keysym.sym));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the touch itself comes as finger events
            const Vec2 p = from_window(e.button.x, e.button.y);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            out.push_back(down ? InputEvent::mouse_press(e.button.button, p)
                               : InputEvent::mouse_release(e.button.button, p));
            if (e.button.button == SDL_BUTTON_LEFT) {
                // The desktop's stand-in for the first finger.
                if (down && !left_down_) out.push_back(InputEvent::touch_press(0, p));
                if (!down && left_down_) out.push_back(InputEvent::touch_release(0, p));
                // Updated after both tests, which compare the old state with the new one.
                left_down_ = down;
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 p = from_window(e.motion.x, e.motion.y);
            const Vec2 rel = from_window_delta(e.motion.xrel, e.motion.yrel);
            out.push_back(InputEvent::mouse_motion(p, rel));
            if (left_down_) out.push_back(InputEvent::touch_drag(0, p, rel));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                break;  // made from the mouse, which speaks for itself
            // Fingers arrive as fractions of the window, so window_ plays no part: 0.5 on an
            // output 1280 wide is 640.
            const Vec2 p{e.tfinger.x * output_.x, e.tfinger.y * output_.y};
            if (e.type == SDL_FINGERDOWN) {
                out.push_back(InputEvent::touch_press(finger_index(e.tfinger.fingerId, true), p));
            } else if (e.type == SDL_FINGERUP) {
                const int index = finger_index(e.tfinger.fingerId, false);
                if (index < 0) break;  // its press went elsewhere (before a focus loss)
                // Frees the index for the next finger. If touch 0 lifts while touch 1 stays down,
                // a new finger becomes touch 0 and the other keeps 1.
                fingers_.erase(e.tfinger.fingerId);
                out.push_back(InputEvent::touch_release(index, p));
            } else {
                const int index = finger_index(e.tfinger.fingerId, false);
                if (index < 0) break;
                const Vec2 rel{e.tfinger.dx * output_.x, e.tfinger.dy * output_.y};
                out.push_back(InputEvent::touch_drag(index, p, rel));
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
