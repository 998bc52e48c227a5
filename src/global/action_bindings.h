#pragma once
// The input actions of the whole game as the player sees them: which can be remapped, under which
// name, and the gamepad and menu bindings the front screens add to the keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Input;
}

namespace bindings {

/// An action the settings list for remapping.
struct ActionInfo {
    const char* action;     // the input action, "ui_left"
    const char* label_key;  // its catalogue key
    /// Actions of one group never share a key: a key given to one leaves the others of its group.
    int group;
};

/// Dive actions (group 0) then menu actions (group 1), in the order the settings show them.
const std::vector<ActionInfo>& remappable_actions();
const ActionInfo* find_action(std::string_view action);

/// Adds to the game's default bindings the menus' actions ("ui_accept", "ui_back"), the pause
/// ("ui_pause") and every gamepad binding, and moves "ui_cancel" (leaving a dive at the boat) from
/// Escape, which pauses, to X; the result becomes the input map's defaults (what a reset gives back)
/// and is applied. Safe to call again.
void add_front_bindings(engine::Input& input);

/// A key's name as the keyboard labels it ("Left", "A", "Space"), and back; 0 for an unknown name.
std::string key_name(int32_t key);
int32_t key_from_name(std::string_view name);
/// A key's name as the player reads it, in the current language ("Leertaste" for Space in German,
/// "Enter" for Return); the keyboard's own name (key_name) where the catalogue has none. Only for
/// showing: saved bindings keep key_name.
std::string key_label(int32_t key);
/// The keys of an action as one text, each by key_label: "Left, A"; "-" for none. A phone's back key
/// is left out.
std::string keys_text(const std::vector<int32_t>& keys);
/// What the player presses for an action as it is bound now: its keys, then its mouse buttons
/// ("X", "Right mouse button"); "-" for none.
std::string action_text(std::string_view action);

}  // namespace bindings
