/*
 * Builds input events, keeps a table from action names to the codes bound to them, and tracks what
 * is held down. An event is used in two ways: Input::apply folds it into the held state, and
 * InputEvent::is_action compares it with the bindings of Input::shared(). Input::is_action_pressed
 * joins the two sides by looking up an action's codes in the held sets. Bindings and held state do
 * not touch each other, so rebinding an action while a key is down changes its answer at once. The
 * defaults are stored apart from the live table, which reset_bindings rebuilds from them.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

InputEvent InputEvent::key_press(int32_t key, bool repeat) {
    InputEvent e;
    e.type = InputType::KeyPress;
    e.key = key;
    e.repeat = repeat;
    return e;
}

InputEvent InputEvent::key_release(int32_t key) {
    InputEvent e;
    e.type = InputType::KeyRelease;
    e.key = key;
    return e;
}

InputEvent InputEvent::mouse_press(int button, Vec2 position) {
    InputEvent e;
    e.type = InputType::MouseButtonPress;
    e.button = button;
    e.position = position;
    return e;
}

InputEvent InputEvent::mouse_release(int button, Vec2 position) {
    // Starting from the press and changing only the type keeps both events carrying the same
    // fields.
    InputEvent e = mouse_press(button, position);
    e.type = InputType::MouseButtonRelease;
    return e;
}

InputEvent InputEvent::mouse_motion(Vec2 position, Vec2 relative) {
    InputEvent e;
    e.type = InputType::MouseMotion;
    e.position = position;
    e.relative = relative;
    return e;
}

InputEvent InputEvent::touch_press(int index, Vec2 position) {
    InputEvent e;
    e.type = InputType::TouchPress;
    e.index = index;
    e.position = position;
    return e;
}

InputEvent InputEvent::touch_release(int index, Vec2 position) {
    InputEvent e = touch_press(index, position);
    e.type = InputType::TouchRelease;
    return e;
}

InputEvent InputEvent::touch_drag(int index, Vec2 position, Vec2 relative) {
    InputEvent e = touch_press(index, position);
    e.type = InputType::TouchDrag;
    e.relative = relative;
    return e;
}

InputEvent InputEvent::key_press_with(int32_t key, uint16_t mods, bool repeat) {
    InputEvent e = key_press(key, repeat);
    e.mods = mods;
    return e;
}

InputEvent InputEvent::mouse_wheel(Vec2 turn, Vec2 position) {
    InputEvent e;
    e.type = InputType::MouseWheel;
    e.relative = turn;
    e.position = position;
    return e;
}

InputEvent InputEvent::text_input(std::string text) {
    InputEvent e;
    e.type = InputType::TextInput;
    e.text = std::move(text);
    return e;
}

InputEvent InputEvent::pad_press(int code, int device) {
    InputEvent e;
    e.type = InputType::PadButtonPress;
    // Gamepad codes share this field with mouse buttons, so 1 can mean either; the event type
    // decides which binding list is searched.
    e.button = code;
    e.device = device;
    return e;
}

InputEvent InputEvent::pad_release(int code, int device) {
    InputEvent e = pad_press(code, device);
    e.type = InputType::PadButtonRelease;
    return e;
}

InputEvent InputEvent::pad_axis(int axis, double value, int device) {
    InputEvent e;
    e.type = InputType::PadAxis;
    // The axis number uses the same field as a finger index, so check the type before reading it.
    e.index = axis;
    e.value = value;
    e.device = device;
    return e;
}

bool InputEvent::is_action(std::string_view action) const {
    // Events are matched against the shared map only; bindings made on another Input object have
    // no effect here.
    const Input& in = Input::shared();
    if (is_key()) return in.key_is_action(key, action);
    if (is_mouse_button()) return in.mouse_button_is_action(button, action);
    if (is_pad_button()) return in.pad_is_action(button, action);
    // Touch, motion, wheel, text and raw axis events match no action. A stick direction does so
    // only when it arrives as a pad button event with its own code.
    return false;
}

bool InputEvent::is_action_pressed(std::string_view action, bool allow_echo) const {
    // Auto-repeats are dropped here by default, so holding a key triggers the action once.
    if (!is_pressed() || (repeat && !allow_echo)) return false;
    return is_action(action);
}

bool InputEvent::is_action_released(std::string_view action) const {
    return is_released() && is_action(action);
}

Input& Input::shared() {
    static Input input;
    return input;
}

void Input::set_default_bindings(std::vector<ActionBinding> table) {
    // The defaults must be stored first, because reset_bindings reads them.
    defaults_ = std::move(table);
    reset_bindings();
}

void Input::reset_bindings() {
    // Clearing first removes remapped keys and actions that are not in the defaults. Refilling
    // through the bind calls drops duplicate codes and merges two entries that name the same
    // action.
    bindings_.clear();
    for (const ActionBinding& b : defaults_) {
        bindings_[b.action];  // an action may be known with nothing bound to it yet
        for (int32_t k : b.keys) bind_key(b.action, k);
        for (int m : b.mouse_buttons) bind_mouse_button(b.action, m);
        for (int p : b.pads) bind_pad(b.action, p);
    }
}

void Input::clear_bindings() {
    // The defaults stay, so reset_bindings can still bring them back.
    bindings_.clear();
}

void Input::bind_key(std::string_view action, int32_t key) {
    // Indexing creates the action when it is new, so binding is also how an action becomes known.
    auto& keys = bindings_[std::string(action)].keys;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

void Input::bind_mouse_button(std::string_view action, int button) {
    auto& buttons = bindings_[std::string(action)].buttons;
    if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) buttons.push_back(button);
}

void Input::bind_pad(std::string_view action, int code) {
    auto& pads = bindings_[std::string(action)].pads;
    if (std::find(pads.begin(), pads.end(), code) == pads.end()) pads.push_back(code);
}

// Keys keep the order given and lose duplicates: {7, 7, 9} is stored as {7, 9}. An empty list
// leaves the action known but without keys.
void Input::set_keys(std::string_view action, const std::vector<int32_t>& keys) {
    auto& b = bindings_[std::string(action)];
    b.keys.clear();
    for (int32_t k : keys)
        if (std::find(b.keys.begin(), b.keys.end(), k) == b.keys.end()) b.keys.push_back(k);
}

void Input::set_pads(std::string_view action, const std::vector<int>& codes) {
    auto& b = bindings_[std::string(action)];
    b.pads.clear();
    for (int c : codes)
        if (std::find(b.pads.begin(), b.pads.end(), c) == b.pads.end()) b.pads.push_back(c);
}

void Input::unbind_action(std::string_view action) {
    // The map's std::less<> comparison lets find take a string_view without building a string; the
    // entry is then erased through the iterator.
    auto it = bindings_.find(action);
    if (it != bindings_.end()) bindings_.erase(it);
}

bool Input::has_action(std::string_view action) const {
    return bindings_.find(action) != bindings_.end();
}

std::vector<std::string> Input::actions() const {
    std::vector<std::string> out;
    // The map is ordered, so names come out sorted, not in the order they were bound.
    for (const auto& [name, b] : bindings_) out.push_back(name);
    return out;
}

std::vector<int32_t> Input::keys_for(std::string_view action) const {
    auto it = bindings_.find(action);
    // An unknown action and one without keys both give an empty list; has_action tells them apart.
    // The result is a copy, so changing it does not rebind anything.
    return it == bindings_.end() ? std::vector<int32_t>{} : it->second.keys;
}

std::vector<int> Input::mouse_buttons_for(std::string_view action) const {
    auto it = bindings_.find(action);
    return it == bindings_.end() ? std::vector<int>{} : it->second.buttons;
}

std::vector<int> Input::pads_for(std::string_view action) const {
    auto it = bindings_.find(action);
    return it == bindings_.end() ? std::vector<int>{} : it->second.pads;
}

bool Input::pad_is_action(int code, std::string_view action) const {
    auto it = bindings_.find(action);
    if (it == bindings_.end()) return false;
    const auto& pads = it->second.pads;
    return std::find(pads.begin(), pads.end(), code) != pads.end();
}

bool Input::key_is_action(int32_t key, std::string_view action) const {
    auto it = bindings_.find(action);
    if (it == bindings_.end()) return false;
    const auto& keys = it->second.keys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::mouse_button_is_action(int button, std::string_view action) const {
    auto it = bindings_.find(action);
    if (it == bindings_.end()) return false;
    const auto& buttons = it->second.buttons;
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

// Held keys and buttons are sets, so repeated presses make one entry and a single release ends it.
// A release with no recorded press changes nothing.
void Input::apply(const InputEvent& e) {
    switch (e.type) {
        case InputType::KeyPress:
            keys_down_.insert(e.key);  // a repeat of a key we missed pressing still means it is down
            break;
        case InputType::KeyRelease:
            keys_down_.erase(e.key);
            break;
        case InputType::MouseButtonPress:
            buttons_down_.insert(e.button);
            // Button events carry the pointer's place too, so the position is right even when no
            // motion event came before the click.
            mouse_position_ = e.position;
            break;
        case InputType::MouseButtonRelease:
            buttons_down_.erase(e.button);
            mouse_position_ = e.position;
            break;
        case InputType::MouseMotion:
            mouse_position_ = e.position;
            break;
        case InputType::TouchPress:
        case InputType::TouchDrag:
            // A drag for a finger not yet recorded also marks it as down.
            touches_[e.index] = e.position;
            break;
        case InputType::TouchRelease:
            touches_.erase(e.index);
            break;
        case InputType::PadButtonPress:
            // Stored per device, so letting go of a button on one pad does not release the same
            // button held on another.
            pads_down_.insert({e.device, e.button});
            break;
        case InputType::PadButtonRelease:
            pads_down_.erase({e.device, e.button});
            break;
        case InputType::PadAxis:
            // This records the value only. An action bound to a stick direction becomes held
            // through a pad button event, not through this one.
            axes_[e.index] = e.value;
            break;
        case InputType::MouseWheel:
        case InputType::TextInput:
            break;
    }
}

// The mouse position and the bindings are kept. A key still physically down counts as held again
// once a further press or repeat event for it arrives.
void Input::release_all() {
    keys_down_.clear();
    buttons_down_.clear();
    touches_.clear();
    pads_down_.clear();
    axes_.clear();
}

bool Input::is_pad_pressed(int code) const {
    // The pairs are ordered by device first, so a code on its own cannot be looked up and the set
    // is walked instead.
    for (const auto& [device, held] : pads_down_)
        if (held == code) return true;
    return false;
}

double Input::pad_axis(int axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0 : it->second;
}

// One held code is enough: with two keys bound and both down, releasing one leaves the action
// pressed. Unlike the InputEvent method of the same name, this reads the held state and stays true
// for as long as the input is down.
bool Input::is_action_pressed(std::string_view action) const {
    auto it = bindings_.find(action);
    if (it == bindings_.end()) return false;
    for (int32_t k : it->second.keys)
        if (keys_down_.count(k)) return true;
    for (int b : it->second.buttons)
        if (buttons_down_.count(b)) return true;
    for (int p : it->second.pads)
        if (is_pad_pressed(p)) return true;
    return false;
}

Vec2 Input::touch_position(int index) const {
    // (0, 0) may also be a real position, so ask is_touch_pressed when the difference matters.
    auto it = touches_.find(index);
    return it == touches_.end() ? Vec2{} : it->second;
}

}  // namespace engine
