// The player file: the saved fields of the profile, one JSON line in a password-protected file named
// after the player's mail address, readable only on the device that wrote it.
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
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

// A byte a file name may hold as it stands; everything else is written as %XX.
bool safe_byte(unsigned char c, bool first) {
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    if (c == '.') return !first;  // a name starting with "." is hidden, and temporaries start so
    return c == '@' || c == '_' || c == '+' || c == '-';
}

constexpr std::string_view kEnding = ".diver";

// The player's file in the data directory, or nullopt when the name is refused or there is no folder.
std::optional<fs::path> player_file(const std::string& mail) {
    const std::string name = player_file_name(mail);
    if (name.empty() || name.size() + kPreviousEnding.size() > kMaxPlayerFileName) return std::nullopt;
    const fs::path dir = engine::data_dir();
    if (dir.empty()) return std::nullopt;
    return dir / name;
}

fs::path previous_of(const fs::path& path) {
    return fs::path(path.string() + std::string(kPreviousEnding));
}

std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A file an older version named: the address as typed ("/" and "\" made "_") with ".diver". Such a
// name in another case than the address's own still belongs to it; of several, the newest.
std::optional<fs::path> older_file(const std::string& mail, const fs::path& current) {
    const std::string wanted = normalised_mail(mail);
    if (wanted.find_first_of("/\\") != std::string::npos) return std::nullopt;
    std::error_code ec;
    std::optional<fs::path> best;
    fs::file_time_type best_time{};
    for (fs::directory_iterator it(current.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= kEnding.size() || !name.ends_with(kEnding) || it->path() == current) continue;
        if (lower_ascii(name.substr(0, name.size() - kEnding.size())) != wanted) continue;
        // Today's name of another address ("a%2Fb@x.diver" is a/b@x's, not "a%2fb@x"'s) is not an old one.
        if (const std::string owner = mail_of_player_file(name); !owner.empty() && owner != wanted) continue;
        std::error_code file_ec;
        if (!it->is_regular_file(file_ec)) continue;
        const auto when = it->last_write_time(file_ec);
        if (!best || when > best_time) {
            best = it->path();
            best_time = when;
        }
    }
    return best;
}

// The file a load reads: the address's own, else one an older version named.
fs::path source_file(const std::string& mail, const fs::path& current) {
    std::error_code ec;
    if (fs::exists(current, ec)) return current;
    return older_file(mail, current).value_or(current);
}

thread_local SaveProblem t_game_problem = SaveProblem::none;
// The first game made last, until it is saved, and whether its saves so far failed. One whose first
// save failed never replaces a file that has appeared under its address meanwhile (a data folder that
// could not be read at the sign-in, another run of the game): that file is a saved profile.
thread_local std::weak_ptr<Profile> t_first_game;
thread_local bool t_first_failed = false;
thread_local LoadReport t_game_load;

LoadFound found_of(ProtectedStatus status) {
    switch (status) {
        case ProtectedStatus::ok:
            return LoadFound::latest;
        case ProtectedStatus::missing:
            return LoadFound::missing;
        case ProtectedStatus::damaged:
            return LoadFound::damaged;
        case ProtectedStatus::other_key:
            return LoadFound::other_device;
        case ProtectedStatus::undecided:
            return LoadFound::undecided;
        case ProtectedStatus::no_key:
            return LoadFound::no_device;
    }
    return LoadFound::damaged;
}

// The profile's text from the latest generation, else the previous one, with what was found.
std::optional<std::string> open_generations(const fs::path& latest, const fs::path& previous,
                                            LoadReport& report) {
    const std::string id = engine::device_identifier();
    report = {};
    ProtectedRead first = open_protected_file(latest, id);
    if (first.status == ProtectedStatus::ok && !parse_object(first.text))
        first.status = ProtectedStatus::damaged;
    report.latest = report.found = found_of(first.status);
    if (first.status == ProtectedStatus::ok) return std::move(first.text);
    if (first.status == ProtectedStatus::no_key) return std::nullopt;
    ProtectedRead second = open_protected_file(previous, id);
    if (second.status == ProtectedStatus::ok && parse_object(second.text)) {
        report.found = LoadFound::previous;
        report.restored_when = file_time_text(previous);
        return std::move(second.text);
    }
    // A latest file gone with a previous one that does not open says more about the previous.
    if (first.status == ProtectedStatus::missing) report.found = found_of(second.status);
    if (report.found == LoadFound::latest) report.found = LoadFound::damaged;
    return std::nullopt;
}

// A damaged latest file never replaces a good previous one.
void copy_if_good(const fs::path& from, const fs::path& to,
                  const std::function<bool(std::string_view)>& good) {
    const auto bytes = engine::read_file(from, std::size_t{64} * 1024 * 1024);
    if (bytes && good(*bytes)) engine::write_file_atomic(to, *bytes);
}

bool opens_here(std::string_view bytes) {
    ProtectedRead r = open_protected_bytes(bytes, engine::device_identifier());
    return r.status == ProtectedStatus::ok && parse_object(r.text).has_value();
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
    if (!p.remember_hash.empty()) object["remember"] = p.remember_hash;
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
    if (auto remember = read_text(object, "remember")) p.remember_hash = std::move(*remember);
}

}  // namespace

std::string normalised_mail(std::string_view mail) {
    const auto first = mail.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = mail.find_last_not_of(" \t");
    return lower_ascii(std::string(mail.substr(first, last - first + 1)));
}

std::string player_file_name(std::string_view mail) {
    const std::string address = normalised_mail(mail);
    if (address.empty()) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (std::size_t i = 0; i < address.size(); ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (safe_byte(c, i == 0)) {
            name.push_back(static_cast<char>(c));
        } else {
            name.push_back('%');
            name.push_back(kHex[c >> 4]);
            name.push_back(kHex[c & 15]);
        }
    }
    return name + std::string(kEnding);
}

std::string mail_of_player_file(std::string_view name) {
    if (name.size() <= kEnding.size() || !name.ends_with(kEnding)) return {};
    name.remove_suffix(kEnding.size());
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string mail;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            mail.push_back(name[i]);
            continue;
        }
        const int high = i + 1 < name.size() ? hex(name[i + 1]) : -1;
        const int low = i + 2 < name.size() ? hex(name[i + 2]) : -1;
        if (high < 0 || low < 0) return {};
        mail.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    // Only the one spelling player_file_name gives counts.
    return player_file_name(mail) == std::string(name) + std::string(kEnding) ? mail : std::string();
}

std::string file_time_text(const fs::path& path) {
    std::error_code ec;
    const auto when = fs::last_write_time(path, ec);
    if (ec) return {};
    // The file clock's own conversion is missing from some standard libraries: go by the two clocks'
    // present readings instead.
    const auto system =
        std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                               when - fs::file_time_type::clock::now());
    const std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &t) != 0) return {};
#else
    if (localtime_r(&t, &local) == nullptr) return {};
#endif
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) return {};
    return text;
}

void keep_previous_generation(const fs::path& path, const std::function<bool(std::string_view)>& good) {
    copy_if_good(path, previous_of(path), good);
}

SaveProblem save_problem_of_last_write() {
    switch (engine::last_write_error()) {
        case engine::WriteError::none:
            return SaveProblem::none;
        case engine::WriteError::disk_full:
            return SaveProblem::disk_full;
        case engine::WriteError::not_writable:
            return SaveProblem::not_writable;
        case engine::WriteError::no_folder:
            return SaveProblem::no_folder;
        case engine::WriteError::other:
            return SaveProblem::other;
    }
    return SaveProblem::other;
}

SaveProblem last_game_save_problem() {
    return t_game_problem;
}

const LoadReport& last_game_load() {
    return t_game_load;
}

SaveProblem saving_problem() {
    const fs::path dir = engine::data_dir();
    if (dir.empty()) return SaveProblem::no_folder;
    if (engine::device_identifier().empty()) return SaveProblem::no_device;
    engine::probe_writable(dir);
    return save_problem_of_last_write();
}

bool move_player_files_aside(const std::string& mail, std::string* moved) {
    const auto path = player_file(mail);
    if (!path) return false;
    const fs::path source = source_file(mail, *path);
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    bool all_gone = true;
    for (const fs::path& file : {source, previous_of(*path)}) {
        std::error_code ec;
        if (!fs::exists(file, ec)) continue;
        // ".damaged-<date>" and, when that is taken, a number after it; never over another file.
        fs::path aside;
        for (int n = 1; n < 1000; ++n) {
            aside = fs::path(file.string() + ".damaged-" + date + (n > 1 ? "-" + std::to_string(n) : ""));
            if (!fs::exists(aside, ec)) break;
        }
        fs::rename(file, aside, ec);
        if (ec) {
            all_gone = false;
        } else if (moved && file == source) {
            *moved = aside.filename().string();
        }
    }
    return all_gone;
}

bool player_file_exists(const std::string& mail) {
    const auto path = player_file(mail);
    std::error_code ec;
    return path && (fs::exists(source_file(mail, *path), ec) || fs::exists(previous_of(*path), ec));
}

namespace {

// Writes the profile to the file of `player_mail`, keeping the save before as the previous generation.
bool write_profile(const std::string& player_mail, const Profile& p) {
    t_game_problem = SaveProblem::other;
    try {
        const std::string text = profile_line(p);
        const std::string name = player_file_name(player_mail);
        if (name.empty() || name.size() + kPreviousEnding.size() > kMaxPlayerFileName) {
            t_game_problem = SaveProblem::name_refused;
            return false;
        }
        const auto path = player_file(player_mail);
        if (!path) {
            t_game_problem = SaveProblem::no_folder;
            return false;
        }
        const std::string id = engine::device_identifier();
        if (id.empty()) {
            t_game_problem = SaveProblem::no_device;
            return false;
        }
        // The save before this one becomes the previous generation, then the latest is replaced: each
        // step replaces one whole file, so a kill at any moment leaves both files whole.
        // A file under an older name hands its last save on as the new name's previous generation.
        const fs::path source = source_file(player_mail, *path);
        copy_if_good(source, previous_of(*path), opens_here);
        if (!write_protected_file(*path, id, text)) {
            t_game_problem = save_problem_of_last_write();
            if (t_game_problem == SaveProblem::none) t_game_problem = SaveProblem::other;
            return false;
        }
        if (source != *path) {
            // Renamed: the file goes on under the address's own name.
            std::error_code ec;
            fs::remove(source, ec);
        }
        t_game_problem = SaveProblem::none;
        return true;
    } catch (...) {
        // A save that cannot be made leaves the files as they were; the caller is told.
        return false;
    }
}

}  // namespace

bool Global::save_game() {
    auto it = players.find(player_name);
    if (it == players.end() || !it->second) return true;  // nobody to save
    Profile& p = *it->second;
    p.last_day = engine::day_of_month();
    p.save_version = game_version;
    const bool first = !t_first_game.expired() && t_first_game.lock() == it->second;
    if (first && t_first_failed && player_file_exists(player_mail)) {
        t_game_problem = SaveProblem::taken;
        return false;
    }
    const bool saved = write_profile(player_mail, p);
    if (first) {
        t_first_failed = !saved;
        if (saved) t_first_game.reset();
    }
    return saved;
}

void Global::load_game() {
    screen_detect();
    t_game_load = {};
    try {
        const auto path = player_file(player_mail);
        if (!path) {
            t_game_load.found = t_game_load.latest = LoadFound::refused;
            return;
        }
        const fs::path source = source_file(player_mail, *path);
        const auto text = open_generations(source, previous_of(*path), t_game_load);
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
    t_first_game = profile;
    t_first_failed = false;
    install(*this, std::move(profile));
}
