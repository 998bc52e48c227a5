// The player file: the saved fields of the profile, one JSON line in a password-protected file named
// after the player's mail address, readable only on the device that wrote it.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/device.h"
#include "engine/protected_file.h"
#include "engine/storage.h"
#include "global/global.h"
#include "global/player_files.h"
#include "global/save_detail.h"

namespace {

namespace fs = std::filesystem;
using namespace save_detail;

using Member = std::variant<double Profile::*, std::string Profile::*, bool Profile::*,
                            std::vector<std::string> Profile::*>;

struct Field {
    std::string_view key;
    Member member;
};

// The saved fields in the order the file holds them; the key of each is its field's name.
#define DH_FIELD(type, name, ...) Field{#name, &Profile::name},
const Field kFields[] = {DH_PROFILE_SAVED_FIELDS(DH_FIELD)};
#undef DH_FIELD

// Longest file name common file systems accept, in bytes.
constexpr std::size_t kMaxNameBytes = 255;

bool acceptable_file_name(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..") return false;
    for (unsigned char c : name) {
        // Control characters (NUL above all) are refused: no mail address holds one.
        if (c < 0x20 || c == 0x7f) return false;
#ifdef _WIN32
        if (std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos) return false;
#endif
    }
#ifdef _WIN32
    // Device names are reserved whatever the extension ("CON.diver" opens the console).
    std::string stem = name.substr(0, name.find('.'));
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::toupper(c); });
    static const std::array<std::string_view, 6> kReserved = {"CON", "PRN", "AUX", "NUL", "COM", "LPT"};
    for (auto r : kReserved) {
        if (stem == r || (stem.size() == 4 && (r == "COM" || r == "LPT") && stem.starts_with(r) &&
                          std::isdigit(static_cast<unsigned char>(stem[3])))) {
            return false;
        }
    }
#endif
    const fs::path path(name);
    return path.filename() == path && !path.has_parent_path() && !path.has_root_path();
}

// The player's file in the data directory, or nullopt when the name is refused.
std::optional<fs::path> player_file(const std::string& mail) {
    std::string name = mail;
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    name += ".diver";
    if (!acceptable_file_name(name)) return std::nullopt;
    const fs::path dir = engine::data_dir();
    if (dir.empty()) return std::nullopt;
    return dir / name;
}

// What a file lacking a key gives; old files lack some keys and some of these differ from a new
// profile's values. Built on a fresh record, so the unsaved fields hold their fixed starting values.
Profile missing_key_defaults(const Global& g) {
    Profile p;
    p.save_version = g.game_version;
    p.noad_day = 0;
    p.last_day = 0;
    p.nickname = g.player_name;
    p.password.clear();
    p.mail.clear();
    p.angle_water = 0.15;
    p.heath_take = 0.4;
    p.oxy_add = 0.2;
    p.oxy_take = 0.04;
    return p;
}

void install(Global& g, std::shared_ptr<Profile> profile) {
    std::map<std::string, std::shared_ptr<Profile>> players;
    players.emplace(g.player_name, profile);
    g.players = std::move(players);
    g.self_data = std::move(profile);
}

std::string profile_line(const Profile& p) {
    OrderedJson object = OrderedJson::object();
    for (const auto& field : kFields) {
        const std::string key(field.key);
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(p.*member)>;
                if constexpr (std::is_same_v<T, double>) {
                    object[key] = number(p.*member);
                } else {
                    object[key] = p.*member;
                }
            },
            field.member);
    }
    return line(object);
}

void fill_from(Profile& p, const nlohmann::json& object) {
    for (const auto& field : kFields) {
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(p.*member)>;
                std::optional<T> value;
                if constexpr (std::is_same_v<T, double>) {
                    value = read_number(object, field.key);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    value = read_text(object, field.key);
                } else if constexpr (std::is_same_v<T, bool>) {
                    value = read_flag(object, field.key);
                } else {
                    value = read_texts(object, field.key);
                }
                if (value) p.*member = std::move(*value);
            },
            field.member);
    }
}

}  // namespace

bool player_file_exists(const std::string& mail) {
    const auto path = player_file(mail);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

void Global::save_game() {
    auto it = players.find(player_name);
    if (it == players.end() || !it->second) return;
    Profile& p = *it->second;
    p.last_day = engine::day_of_month();
    p.save_version = game_version;
    try {
        const std::string text = profile_line(p);
        const auto path = player_file(player_mail);
        if (!path) return;
        write_protected_file(*path, engine::device_identifier(), text);
    } catch (...) {
        // A save that cannot be made leaves the previous file as it was, and says nothing.
    }
}

void Global::load_game() {
    screen_detect();
    try {
        const auto path = player_file(player_mail);
        if (!path) return;
        std::error_code ec;
        if (!fs::exists(*path, ec)) return;
        const auto text = read_protected_file(*path, engine::device_identifier());
        if (!text) return;
        const auto object = parse_object(*text);
        if (!object) return;
        auto profile = std::make_shared<Profile>(missing_key_defaults(*this));
        fill_from(*profile, *object);
        install(*this, std::move(profile));
    } catch (...) {
        // Anything unreadable is treated as no file at all: the store keeps what it held.
    }
}

void Global::load_first_game() {
    screen_detect();
    auto profile = std::make_shared<Profile>();
    profile->save_version = game_version;
    profile->nickname = player_name;
    profile->password = player_password;
    profile->mail = player_mail;
    install(*this, std::move(profile));
}
