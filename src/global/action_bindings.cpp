#include "global/action_bindings.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/input.h"
#include "global/global.h"

namespace bindings {

const std::vector<ActionInfo>& remappable_actions() {
    static const std::vector<ActionInfo> list = {
        {"ui_up", "LC_KEY_UP", 0},         {"ui_down", "LC_KEY_DOWN", 0},
        {"ui_left", "LC_KEY_LEFT", 0},     {"ui_right", "LC_KEY_RIGHT", 0},
        {"ui_space", "LC_KEY_SPACE", 0},   {"ui_meat", "LC_KEY_MEAT", 0},
        {"ui_anchor", "LC_KEY_ANCHOR", 0}, {"ui_network", "LC_KEY_NETWORK", 0},
        {"ui_cancel", "LC_KEY_CANCEL", 0}, {"click_right", "LC_KEY_DIVE", 0},
        {"ui_pause", "LC_KEY_PAUSE", 0},   {"ui_accept", "LC_KEY_ACCEPT", 1},
        {"ui_back", "LC_KEY_BACK", 1},
    };
    return list;
}

const ActionInfo* find_action(std::string_view action) {
    for (const ActionInfo& a : remappable_actions())
        if (action == a.action) return &a;
    return nullptr;
}

void add_front_bindings(engine::Input& in) {
    using namespace engine;
    std::vector<ActionBinding> table = in.default_bindings();
    const auto entry = [&table](const char* action) -> ActionBinding& {
        for (ActionBinding& b : table)
            if (b.action == action) return b;
        table.push_back({action, {}, {}});
        return table.back();
    };
    const auto add = [](auto& list, auto value) {
        if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
    };
    // Escape pauses a dive and goes back in menus; leaving the dive at the boat needs a key of its own,
    // so a player reaching for the pause never ends the dive by mistake.
    ActionBinding& cancel = entry("ui_cancel");
    std::erase_if(cancel.keys, [](int32_t k) { return k == SDLK_ESCAPE || k == SDLK_AC_BACK; });
    if (cancel.keys.empty()) cancel.keys.push_back(SDLK_x);
    for (int32_t k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        add(entry("ui_pause").keys, k);
        add(entry("ui_back").keys, k);
    }
    for (int32_t k : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE}) add(entry("ui_accept").keys, k);
    // Diving and surfacing have a key too, beside the right mouse button, so keys alone play a dive.
    if (entry("click_right").keys.empty()) entry("click_right").keys.push_back(SDLK_c);

    // The pad: the stick and the cross steer and move the focus; A presses, B goes back (and in a dive
    // leaves at the boat), X, Y and the right shoulder drop meat, an anchor and a net, the left shoulder
    // and the right trigger dive and surface, Start pauses.
    const struct {
        const char* action;
        std::vector<int> codes;
    } pads[] = {
        {"ui_left", {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadStickLeft}},
        {"ui_right", {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadStickRight}},
        {"ui_up", {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadStickUp}},
        {"ui_down", {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadStickDown}},
        {"ui_space", {SDL_CONTROLLER_BUTTON_A}},
        {"ui_accept", {SDL_CONTROLLER_BUTTON_A}},
        {"ui_back", {SDL_CONTROLLER_BUTTON_B}},
        {"ui_cancel", {SDL_CONTROLLER_BUTTON_B}},
        {"ui_meat", {SDL_CONTROLLER_BUTTON_X}},
        {"ui_anchor", {SDL_CONTROLLER_BUTTON_Y}},
        {"ui_network", {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}},
        {"click_right", {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadTriggerRight}},
        {"ui_pause", {SDL_CONTROLLER_BUTTON_START}},
    };
    for (const auto& p : pads)
        for (int code : p.codes) add(entry(p.action).pads, code);
    in.set_default_bindings(std::move(table));
}

std::string key_name(int32_t key) {
    const char* name = SDL_GetKeyName(key);
    return name != nullptr && *name != '\0' ? name : "?";
}

int32_t key_from_name(std::string_view name) {
    if (name.empty()) return 0;
    const SDL_Keycode k = SDL_GetKeyFromName(std::string(name).c_str());
    return k == SDLK_UNKNOWN ? 0 : k;
}

namespace {

// "Left Shift" -> "LC_KEYNAME_LEFT_SHIFT".
std::string key_label_key(std::string_view name) {
    std::string key = "LC_KEYNAME_";
    for (char c : name) {
        if (c >= 'a' && c <= 'z')
            key += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key += c;
        else
            key += '_';
    }
    return key;
}

// The catalogue's text for `key`, or `fallback` where it has none.
std::string text_or(const std::string& key, const std::string& fallback) {
    std::string t = tr(key);
    return t == key ? fallback : t;
}

}  // namespace

std::string key_label(int32_t key) {
    const std::string name = key_name(key);
    return text_or(key_label_key(name), name);
}

std::string keys_text(const std::vector<int32_t>& keys) {
    std::string out;
    for (int32_t k : keys) {
        if (k == SDLK_AC_BACK) continue;  // a phone's back key, not a key of the keyboard
        if (!out.empty()) out += ", ";
        out += key_label(k);
    }
    return out.empty() ? "-" : out;
}

std::string action_text(std::string_view action) {
    const engine::Input& in = engine::Input::shared();
    std::string out = keys_text(in.keys_for(action));
    if (out == "-") out.clear();
    for (int button : in.mouse_buttons_for(action)) {
        if (!out.empty()) out += ", ";
        out += text_or("LC_MOUSE_BUTTON" + std::to_string(button), "?");
    }
    return out.empty() ? "-" : out;
}

}  // namespace bindings
