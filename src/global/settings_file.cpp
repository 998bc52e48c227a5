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

}  // namespace

void Global::save_settings() {
    try {
        const fs::path dir = engine::data_dir();
        if (dir.empty()) return;
        engine::write_file_atomic(dir / kSettingsFile, settings_line(*this));
        write_protected_file(dir / kPasswordFile, engine::device_identifier(), set_password);
    } catch (...) {
        // A failed save changes nothing and says nothing.
    }
}

void Global::load_settings() {
    try {
        const fs::path dir = engine::data_dir();
        std::optional<std::string> text;
        std::optional<nlohmann::json> object;
        if (!dir.empty()) {
            text = engine::read_file(dir / kSettingsFile, kMaxSettingsBytes);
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
        if (auto stored = read_protected_file(password_file, engine::device_identifier())) {
            set_password = std::move(*stored);
            protected_holds_it = true;
        } else if (auto legacy = read_text(*object, "set_password")) {
            // An older version kept the password in the plain file: it moves into the protected form
            // at once.
            set_password = std::move(*legacy);
            protected_holds_it = write_protected_file(password_file, engine::device_identifier(), set_password);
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
