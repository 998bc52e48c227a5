// The settings file: the player's settings as one plain JSON line, with the remembered password kept
// apart in a password-protected file so it never sits on the disk in plain text.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "engine/catalogue.h"
#include "engine/protected_file.h"
#include "engine/storage.h"
#include "global/global.h"
#include "global/player_files.h"
#include "global/save_detail.h"

namespace {

namespace fs = std::filesystem;
using namespace save_detail;

constexpr std::string_view kSettingsFile = "settings.dive";
constexpr std::string_view kPasswordFile = "password.dive";
// A settings line is a few hundred bytes; anything far larger is not a settings file.
constexpr std::size_t kMaxSettingsBytes = std::size_t{1024} * 1024;

// The version setting is a number once loaded but text before; it has its own handling.
struct Version {};

struct Setting {
    std::string_view key;
    std::variant<bool Global::*, std::string Global::*, Version> member;
    bool default_flag = false;  // the default of a true/false setting; texts default to ""
};

// The settings in the order the file holds them; set_password is never among them.
const std::array<Setting, 16> kSettings = {{
    {"set_mail", &Global::set_mail},
    {"set_nickname", &Global::set_nickname},
    {"set_shader", &Global::set_shader, true},
    {"set_blood", &Global::set_blood, true},
    {"set_effect", &Global::set_effect, true},
    {"set_debag_info", &Global::set_debag_info, false},
    {"set_version", Version{}},
    {"set_fullscreen", &Global::set_fullscreen, true},
    {"set_shadow", &Global::set_shadow, true},
    {"set_music", &Global::set_music, true},
    {"set_sound", &Global::set_sound, true},
    {"set_locale", &Global::set_locale},
    {"set_vibrate", &Global::set_vibrate, true},
    {"set_save_energy", &Global::set_save_energy, false},
    {"set_joy_auto", &Global::set_joy_auto, true},
    {"set_joy_hide", &Global::set_joy_hide, true},
}};

// Every setting from `object`, or its default where the key is missing or holds the wrong type;
// an empty object gives all defaults.
void take_settings(Global& g, const nlohmann::json& object) {
    for (const auto& s : kSettings) {
        if (auto flag = std::get_if<bool Global::*>(&s.member)) {
            g.** flag = read_flag(object, s.key).value_or(s.default_flag);
        } else if (auto text = std::get_if<std::string Global::*>(&s.member)) {
            g.** text = read_text(object, s.key).value_or(std::string());
        } else {
            g.set_version = read_number(object, s.key).value_or(g.game_version);
        }
    }
}

std::string settings_line(const Global& g) {
    OrderedJson object = OrderedJson::object();
    for (const auto& s : kSettings) {
        const std::string key(s.key);
        if (auto flag = std::get_if<bool Global::*>(&s.member)) {
            object[key] = g.**flag;
        } else if (auto text = std::get_if<std::string Global::*>(&s.member)) {
            object[key] = g.**text;
        } else {
            object[key] = number(g.set_version.number().value_or(g.game_version));
        }
    }
    return line(object);
}

thread_local SaveProblem t_settings_problem = SaveProblem::none;
thread_local LoadReport t_settings_load;

bool is_settings_text(std::string_view bytes) {
    return parse_object(bytes).has_value();
}

bool opens_here(std::string_view bytes) {
    return open_protected_bytes(bytes, engine::device_identifier()).status == ProtectedStatus::ok;
}

fs::path previous_of(const fs::path& path) {
    return fs::path(path.string() + std::string(kPreviousEnding));
}

// The settings line of the latest generation, else of the previous one.
std::optional<std::string> read_settings_text(const fs::path& dir) {
    const fs::path latest = dir / kSettingsFile;
    std::error_code ec;
    const bool there = fs::exists(latest, ec);
    auto text = engine::read_file(latest, kMaxSettingsBytes);
    if (text && is_settings_text(*text)) {
        t_settings_load.latest = t_settings_load.found = LoadFound::latest;
        return text;
    }
    t_settings_load.latest = there ? LoadFound::damaged : LoadFound::missing;
    t_settings_load.found = t_settings_load.latest;
    const fs::path previous = previous_of(latest);
    auto older = engine::read_file(previous, kMaxSettingsBytes);
    if (older && is_settings_text(*older)) {
        t_settings_load.found = LoadFound::previous;
        t_settings_load.restored_when = file_time_text(previous);
        return older;
    }
    return std::nullopt;
}

// The remembered password (or token) of the latest generation, else of the previous one.
std::optional<std::string> read_password(const fs::path& dir) {
    const std::string id = engine::device_identifier();
    ProtectedRead latest = open_protected_file(dir / kPasswordFile, id);
    if (latest.status == ProtectedStatus::ok) return std::move(latest.text);
    if (latest.status == ProtectedStatus::missing || latest.status == ProtectedStatus::no_key)
        return std::nullopt;
    ProtectedRead previous = open_protected_file(previous_of(dir / kPasswordFile), id);
    if (previous.status == ProtectedStatus::ok) return std::move(previous.text);
    return std::nullopt;
}

bool fail(SaveProblem why) {
    t_settings_problem = why == SaveProblem::none ? SaveProblem::other : why;
    return false;
}

}  // namespace

SaveProblem last_settings_save_problem() {
    return t_settings_problem;
}

bool remove_remembered_password() {
    const fs::path dir = engine::data_dir();
    if (dir.empty()) return false;
    const bool latest = engine::remove_file(dir / kPasswordFile);
    return engine::remove_file(previous_of(dir / kPasswordFile)) && latest;
}

const LoadReport& last_settings_load() {
    return t_settings_load;
}

bool Global::save_settings() {
    try {
        const fs::path dir = engine::data_dir();
        if (dir.empty()) return fail(SaveProblem::no_folder);
        const std::string id = engine::device_identifier();
        // Each file's save before this one is kept as its previous generation, then the file is
        // replaced whole: a kill at any moment leaves both generations whole.
        keep_previous_generation(dir / kSettingsFile, is_settings_text);
        const bool plain = engine::write_file_atomic(dir / kSettingsFile, settings_line(*this));
        const SaveProblem plain_problem = save_problem_of_last_write();
        bool secret = false;
        SaveProblem secret_problem = SaveProblem::no_device;
        if (!id.empty()) {
            if (set_password.empty()) {
                // Nothing to remember: no earlier token is kept in a previous generation either.
                std::error_code ec;
                fs::remove(previous_of(dir / kPasswordFile), ec);
            } else {
                keep_previous_generation(dir / kPasswordFile, opens_here);
            }
            secret = write_protected_file(dir / kPasswordFile, id, set_password);
            secret_problem = save_problem_of_last_write();
        }
        if (!plain) return fail(plain_problem);
        if (!secret) return fail(secret_problem);
        t_settings_problem = SaveProblem::none;
        return true;
    } catch (...) {
        // A failed save changes nothing on the disk; the caller is told.
        return fail(SaveProblem::other);
    }
}

void Global::load_settings() {
    t_settings_load = {};
    try {
        const fs::path dir = engine::data_dir();
        std::optional<std::string> text;
        std::optional<nlohmann::json> object;
        if (!dir.empty()) {
            text = read_settings_text(dir);
            if (text) object = parse_object(*text);
        }
        if (!object) {
            take_settings(*this, nlohmann::json::object());
            set_password.clear();
            return;
        }
        take_settings(*this, *object);

        const fs::path password_file = dir / kPasswordFile;
        bool protected_holds_it = false;
        if (auto stored = read_password(dir)) {
            set_password = std::move(*stored);
            protected_holds_it = true;
        } else if (auto legacy = read_text(*object, "set_password")) {
            // An older version kept the password in the plain file: it moves into the protected form
            // at once.
            set_password = std::move(*legacy);
            protected_holds_it =
                write_protected_file(password_file, engine::device_identifier(), set_password);
        } else {
            set_password.clear();
        }
        // A password left in the plain file is a secret on the disk in clear text: once the protected
        // form holds the password, the key goes from the plain file now, not only at the next save.
        // Everything else in the file stays as it was, in its own order.
        if (protected_holds_it && object->contains("set_password")) {
            if (auto kept = parse_object<OrderedJson>(*text)) {
                kept->erase("set_password");
                engine::write_file_atomic(dir / kSettingsFile, line(*kept));
            }
        }

        engine::catalogue().set_locale(set_locale);
    } catch (...) {
        // Nothing here may reach the player; whatever was loaded so far stays.
    }
}
