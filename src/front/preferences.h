#pragma once
// The player's preferences kept beside the settings: remapped keys and the size of the widgets.
// They live in a file of their own ("preferences.dive" in the user data directory, one plain JSON
// line), so the settings file keeps exactly its own keys.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace front {

struct Preferences {
    /// Multiplies the size of every widget (menus and the HUD); 1 fits the screen.
    double ui_scale = 1.0;
    /// Actions whose keys the player changed, with the keys they have now (by key code).
    std::map<std::string, std::vector<int32_t>> keys;

    friend bool operator==(const Preferences&, const Preferences&) = default;
};

inline constexpr double kUiScaleMin = 0.75;
inline constexpr double kUiScaleMax = 1.5;

/// The preferences in use.
Preferences& preferences();

/// Reads the file into preferences() (defaults when it is missing or unreadable; values out of range
/// and unknown actions or keys are left out) and applies them.
void load_preferences();
/// Writes preferences() to the file; false when it cannot be written.
bool save_preferences();
/// Applies preferences() to the widget scale and the input map.
void apply_preferences();

/// The keys every remappable action had before any preference was applied: what a reset gives back.
/// Taken by take_default_keys(), or else the first time the preferences are applied.
const std::map<std::string, std::vector<int32_t>>& default_keys();
/// Takes the keys bound right now as the defaults (once the game has bound its keys).
void take_default_keys();

/// Gives `key` to `action` in place `slot` (0 or 1, an action holds at most two keys); the key
/// leaves every other action of the same group. Applied and saved. False for an unknown action.
bool assign_key(const std::string& action, std::size_t slot, int32_t key);
/// Takes the key in place `slot` from `action`; applied and saved.
void clear_key(const std::string& action, std::size_t slot);
/// Every action gets its own keys back; applied and saved.
void reset_keys();
/// Sets the widget scale (kept in range); applied and saved.
void set_ui_scale_preference(double scale);

/// The keys `action` has now.
std::vector<int32_t> current_keys(const std::string& action);

}  // namespace front
