/*
 * Keeps the remapped keys and the widget scale in memory, in a JSON file and in the running input
 * map. A change edits preferences(), then apply_preferences() rebuilds the bindings of all
 * remappable actions from the defaults plus the player's own lists, and then the file is written.
 * The defaults are copied from the input map, so this must happen before the first remap reaches
 * it. An action missing from the keys map uses its defaults, while one with an empty list has no
 * key of its own.
 */
#include "front/preferences.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/storage.h"
#include "engine/widgets.h"
#include "front/front_session.h"
#include "global/action_bindings.h"

namespace front {
namespace {

constexpr const char* kFile = "preferences.dive";
constexpr std::size_t kMaxBytes = std::size_t{64} * 1024;
// The keys screen builds two slots per action, so a change here needs one there.
constexpr std::size_t kMaxKeysPerAction = 2;

std::map<std::string, std::vector<int32_t>>& defaults_store() {
    static std::map<std::string, std::vector<int32_t>> keys;
    return keys;
}
bool& defaults_taken() {
    static bool taken = false;
    return taken;
}

// Copies the defaults once at most. It has to run before set_keys() is called, or remapped keys
// would be taken for the defaults.
void take_defaults() {
    if (!defaults_taken()) take_default_keys();
}

}  // namespace

// Overwrites any earlier copy without asking, so calling it after a remap was applied would make
// the remapped keys the defaults.
void take_default_keys() {
    defaults_taken() = true;
    defaults_store().clear();
    for (const bindings::ActionInfo& a : bindings::remappable_actions())
        defaults_store()[a.action] = engine::Input::shared().keys_for(a.action);
}

Preferences& preferences() {
    static Preferences p;
    return p;
}

const std::map<std::string, std::vector<int32_t>>& default_keys() {
    take_defaults();
    return defaults_store();
}

void load_preferences() {
    // Filled from scratch, so a missing or broken file gives plain defaults and nothing of the
    // earlier preferences survives.
    Preferences p;
    const std::filesystem::path dir = engine::data_dir();
    std::optional<std::string> text;
    if (!dir.empty()) text = engine::read_file(dir / kFile, kMaxBytes);
    if (text) {
        // With exceptions off, bad JSON gives a discarded value, which is not an object and is
        // skipped below.
        const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_object()) {
            if (auto it = doc.find("ui_scale"); it != doc.end() && it->is_number()) {
                const double s = it->get<double>();
                if (std::isfinite(s)) p.ui_scale = std::clamp(s, kUiScaleMin, kUiScaleMax);
            }
            if (auto it = doc.find("keys"); it != doc.end() && it->is_object()) {
                for (const auto& [action, names] : it->items()) {
                    if (!bindings::find_action(action) || !names.is_array()) continue;
                    std::vector<int32_t> keys;
                    for (const auto& n : names) {
                        const int32_t k = n.is_string() ? bindings::key_from_name(n.get<std::string>()) : 0;
                        // Unknown names, repeats and keys past the second are dropped: A, A, B, C
                        // loads as A, B.
                        if (k != 0 && keys.size() < kMaxKeysPerAction &&
                            std::find(keys.begin(), keys.end(), k) == keys.end())
                            keys.push_back(k);
                    }
                    p.keys[action] = std::move(keys);
                }
            }
        }
    }
    preferences() = std::move(p);
    apply_preferences();
}

bool save_preferences() {
    const Preferences& p = preferences();
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["ui_scale"] = p.ui_scale;
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    for (const auto& [action, list] : p.keys) {
        nlohmann::ordered_json names = nlohmann::ordered_json::array();
        // Stored by name, which load_preferences() turns back into a code with key_from_name().
        for (int32_t k : list) names.push_back(bindings::key_name(k));
        keys[action] = std::move(names);
    }
    doc["keys"] = std::move(keys);
    const std::filesystem::path dir = engine::data_dir();
    if (dir.empty()) return false;
    return engine::write_file_atomic(dir / kFile, doc.dump() + "\n");
}

namespace {

// A remap or a new size that could not be kept is told like a setting that could not be saved.
void save_or_tell() {
    if (save_preferences()) return;
    // Without a data folder no write was tried, so the last write's problem would belong to
    // something else.
    const SaveProblem why =
        engine::data_dir().empty() ? SaveProblem::no_folder : save_problem_of_last_write();
    post_notice(save_failure_text(why, "LC_SAVE_KEPT_SETTINGS"));
}

}  // namespace

void apply_preferences() {
    take_defaults();
    const Preferences& p = preferences();
    engine::set_ui_scale_factor(p.ui_scale);
    engine::Input& in = engine::Input::shared();
    for (const bindings::ActionInfo& a : bindings::remappable_actions()) {
        const std::vector<int32_t>& own = defaults_store()[a.action];
        auto it = p.keys.find(a.action);
        // An empty list in the preferences still wins over the defaults, which keeps a cleared
        // action cleared.
        std::vector<int32_t> keys = it != p.keys.end() ? it->second : own;
        // A phone's back key is no key to give away: it stays with the actions that had it.
        std::erase(keys, SDLK_AC_BACK);
        // With defaults Escape and the back key, a remap to Q gives Q and the back key. It is
        // added on top of the two-key limit.
        if (std::find(own.begin(), own.end(), SDLK_AC_BACK) != own.end()) keys.push_back(SDLK_AC_BACK);
        in.set_keys(a.action, keys);
    }
}

// Reads the live input map, so defaults count too. The back key is hidden, so slot numbers count
// only the keys a player can change.
std::vector<int32_t> current_keys(const std::string& action) {
    std::vector<int32_t> keys = engine::Input::shared().keys_for(action);
    std::erase(keys, SDLK_AC_BACK);
    return keys;
}

bool assign_key(const std::string& action, std::size_t slot, int32_t key) {
    const bindings::ActionInfo* info = bindings::find_action(action);
    if (!info || key == 0) return false;
    take_defaults();
    Preferences& p = preferences();
    std::vector<int32_t> keys = current_keys(action);
    std::erase(keys, key);
    // Pulls the slot back so that no gap arises: with no keys, slot 1 becomes 0. With A and B
    // held, giving A to slot 1 first removes A, then appends it, leaving B, A.
    slot = std::min({slot, keys.size(), kMaxKeysPerAction - 1});
    if (slot < keys.size()) {
        keys[slot] = key;
    } else {
        keys.push_back(key);
    }
    // Matters when the defaults hold more than two keys: A, B, C with D in slot 0 becomes D, B.
    if (keys.size() > kMaxKeysPerAction) keys.resize(kMaxKeysPerAction);
    p.keys[action] = keys;
    // The key leaves the other actions of the group, which keep their other key.
    for (const bindings::ActionInfo& other : bindings::remappable_actions()) {
        // Only the same group is searched, so one key can serve an action in each group.
        if (other.group != info->group || action == other.action) continue;
        std::vector<int32_t> theirs = current_keys(other.action);
        if (std::find(theirs.begin(), theirs.end(), key) == theirs.end()) continue;
        std::erase(theirs, key);
        p.keys[other.action] = theirs;
    }
    apply_preferences();
    save_or_tell();
    return true;
}

void clear_key(const std::string& action, std::size_t slot) {
    if (!bindings::find_action(action)) return;
    take_defaults();
    std::vector<int32_t> keys = current_keys(action);
    if (slot >= keys.size()) return;
    // A later key moves up: clearing slot 0 of A, B leaves B in slot 0. Clearing the last one
    // stores an empty list, not a return to the defaults.
    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(slot));
    preferences().keys[action] = keys;
    apply_preferences();
    save_or_tell();
}

void reset_keys() {
    // With no entries left, apply_preferences() falls back to the defaults for each action; the
    // widget scale is untouched.
    preferences().keys.clear();
    apply_preferences();
    save_or_tell();
}

void set_ui_scale_preference(double scale) {
    // NaN would pass through clamp unchanged, so it is refused first. A finite 2.0 is stored as
    // 1.5.
    if (!std::isfinite(scale)) return;
    preferences().ui_scale = std::clamp(scale, kUiScaleMin, kUiScaleMax);
    apply_preferences();
    save_or_tell();
}

}  // namespace front
