#include "front/sign_in.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "engine/storage.h"
#include "engine/text_entry.h"
#include "front/front_session.h"
#include "global/global.h"
#include "global/player_files.h"
#include "global/text.h"

namespace front {
namespace {

// Wrong tries in a row an address may make before it has to wait, and the longest wait.
constexpr int kFreeTries = 5;
constexpr double kMaxWait = 60;

struct Tries {
    int wrong = 0;    // wrong passwords in a row
    double next = 0;  // the clock's time of the next allowed try
};
std::map<std::string, Tries>& tries() {
    static std::map<std::string, Tries> t;
    return t;
}

// What a failed sign-in puts back.
struct Snapshot {
    std::map<std::string, std::shared_ptr<Profile>> players;
    std::shared_ptr<Profile> self_data;
    std::string player_name, player_mail, player_password;
    bool auth;

    static Snapshot take() {
        return {global.players,     global.self_data,       global.player_name,
                global.player_mail, global.player_password, global.auth};
    }
    void restore() const {
        global.players = players;
        global.self_data = self_data;
        global.player_name = player_name;
        global.player_mail = player_mail;
        global.player_password = player_password;
        global.auth = auth;
    }
};

// The profile now under `name`, the same record as self_data.
void key_profile_as(const std::string& name) {
    global.player_name = name;
    std::map<std::string, std::shared_ptr<Profile>> players;
    players.emplace(name, global.self_data);
    global.players = std::move(players);
}

bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0);
}

// The profile keeps this of a token: a hash keyed by the token over the profile's password hash, so a
// new password makes every token worthless without anything else being changed.
std::string token_hash(std::string_view token, const Profile& p) {
    if (!engine::sodium_ready() || token.empty()) return {};
    std::array<unsigned char, 32> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(p.password.data()), p.password.size(),
                       reinterpret_cast<const unsigned char*>(token.data()),
                       std::min<std::size_t>(token.size(), crypto_generichash_KEYBYTES_MAX));
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

// What a profile keeps once no token is valid: it matches no hash, and tells that the profile has known
// tokens, so the password hash (the token of older versions) no longer opens it.
constexpr std::string_view kNoToken = "-";

std::string new_token() {
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.pop_back();
    sodium_memzero(bytes.data(), bytes.size());
    return hex;
}

// "Remember me" on: a new token, its hash in the profile (saved first: a token the profile does not
// know is worth nothing), the token in the settings. Off: the profile's token is made worthless and the
// settings forget the player. A failed save is told by the screens that save next.
void remember(const SignInForm& form) {
    Profile& p = *global.self_data;
    if (form.remember) {
        const std::string token = new_token();
        p.remember_hash = token_hash(token, p);
        save_profile_or_tell();
        global.set_mail = global.player_mail;
        global.set_password = token;
        global.set_nickname = global.player_name;
    } else {
        if (p.remember_hash != kNoToken) {
            p.remember_hash = kNoToken;
            save_profile_or_tell();
        }
        global.set_mail.clear();
        global.set_password.clear();
        global.set_nickname.clear();
    }
    save_settings_or_tell();
}

SignInError unreadable_error() {
    switch (last_game_load().found) {
        case LoadFound::damaged:
            return SignInError::damaged;
        case LoadFound::other_device:
            return SignInError::other_device;
        default:
            return SignInError::unreadable;
    }
}

std::string name_from_mail(const std::string& mail) {
    return mail.substr(0, mail.find('@'));
}

// How a remembered value is checked.
enum class Key { password, token };

// Loads the existing profile of `mail` and checks `password`; the store is back as it was on failure.
SignInError open_existing(const std::string& mail, const std::string& name, std::string_view password,
                          Key key) {
    const Snapshot before = Snapshot::take();
    global.player_mail = mail;
    global.player_name = name.empty() ? name_from_mail(mail) : name;
    global.load_game();
    if (!global.self_data || global.self_data == before.self_data ||
        !global.players.count(global.player_name)) {
        before.restore();
        return unreadable_error();
    }
    Profile& p = *global.self_data;
    bool changed = false;
    if (key == Key::token) {
        // A token opens only a profile that keeps its hash. One made by an older version was the
        // password hash itself: it opens a profile without a token once, and is then replaced.
        const std::string hash = token_hash(password, p);
        const bool fits = p.remember_hash.empty()
                              ? is_password_hash(p.password) && same_text(p.password, password)
                              : !hash.empty() && same_text(p.remember_hash, hash);
        if (!fits) {
            before.restore();
            return SignInError::wrong_password;
        }
    } else if (p.password.empty() || !is_password_hash(p.password)) {
        // A profile of an older version: its plain password (or none) is accepted once, then hashed.
        if (!p.password.empty() && !same_text(p.password, password)) {
            before.restore();
            return SignInError::wrong_password;
        }
        std::string hash = hash_password(password);
        if (hash.empty()) {
            before.restore();
            return SignInError::hash_failed;
        }
        p.password = std::move(hash);
        changed = true;
    } else if (!password_matches(p.password, password)) {
        before.restore();
        return SignInError::wrong_password;
    }
    // The name typed wins; without one the profile's own.
    std::string shown = name;
    if (shown.empty()) shown = p.nickname.empty() ? name_from_mail(mail) : p.nickname;
    key_profile_as(shown);
    if (p.nickname != shown) {
        p.nickname = shown;
        changed = true;
    }
    global.player_password.clear();
    global.auth = true;
    if (changed) save_profile_or_tell();
    return SignInError::none;
}

// Counts a wrong try of `mail`; from the sixth in a row on each one waits twice as long as the last.
void count_wrong(const std::string& mail) {
    Tries& t = tries()[mail];
    ++t.wrong;
    if (t.wrong >= kFreeTries)
        t.next = sign_in_clock() + std::min(kMaxWait, std::ldexp(1.0, t.wrong - kFreeTries));
}

}  // namespace

const char* error_key(SignInError error) {
    switch (error) {
        case SignInError::none:
            return "";
        case SignInError::name_missing:
            return "LC_SIGN_ERR_NAME";
        case SignInError::name_too_long:
            return "LC_SIGN_ERR_NAME_LONG";
        case SignInError::mail_missing:
            return "LC_SIGN_ERR_MAIL";
        case SignInError::mail_unusable:
            return "LC_SIGN_ERR_MAIL_CHARS";
        case SignInError::mail_not_address:
            return "LC_SIGN_ERR_MAIL_FORM";
        case SignInError::password_missing:
            return "LC_SIGN_ERR_PASSWORD";
        case SignInError::password_short:
            return "LC_SIGN_ERR_PASSWORD_SHORT";
        case SignInError::password_long:
            return "LC_SIGN_ERR_PASSWORD_LONG";
        case SignInError::wrong_password:
            return "LC_SIGN_ERR_WRONG";
        case SignInError::unreadable:
            return "LC_SIGN_ERR_UNREADABLE";
        case SignInError::damaged:
            return "LC_SIGN_ERR_DAMAGED";
        case SignInError::other_device:
            return "LC_SIGN_ERR_OTHER_DEVICE";
        case SignInError::must_wait:
            return "LC_SIGN_ERR_WAIT";
        case SignInError::hash_failed:
            return "LC_SIGN_ERR_HASH";
    }
    return "";
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

SignInError check_mail(std::string_view mail) {
    if (mail.empty()) return SignInError::mail_missing;
    for (unsigned char c : mail) {
        if (c < 0x20 || c == 0x7F) return SignInError::mail_unusable;
    }
    if (engine::utf8::clean(mail).size() != mail.size()) return SignInError::mail_unusable;
    const std::string name = player_file_name(mail);
    if (name.empty() || name.size() + kPreviousEnding.size() > kMaxPlayerFileName)
        return SignInError::mail_unusable;
    const auto at = mail.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= mail.size() ||
        mail.find('@', at + 1) != std::string_view::npos)
        return SignInError::mail_not_address;
    return SignInError::none;
}

std::string error_text(SignInError error, std::string_view mail) {
    if (error == SignInError::must_wait) {
        const double left = std::ceil(wait_seconds(mail));
        return texts::tr_fill("LC_SIGN_ERR_WAIT",
                              {{"seconds", std::to_string(static_cast<int>(std::max(1.0, left)))}});
    }
    return tr(error_key(error));
}

double& sign_in_clock() {
    static double clock = 0;
    return clock;
}

double wait_seconds(std::string_view mail) {
    const auto it = tries().find(normalised_mail(mail));
    if (it == tries().end()) return 0;
    return std::max(0.0, it->second.next - sign_in_clock());
}

void reset_tries() {
    tries().clear();
}

bool needs_password(std::string_view mail) {
    const std::string address = normalised_mail(mail);
    if (check_mail(address) != SignInError::none || !player_file_exists(address)) return false;
    const Snapshot before = Snapshot::take();
    global.player_mail = address;
    global.player_name = name_from_mail(address);
    global.load_game();
    const bool opened = global.self_data && global.self_data != before.self_data;
    const bool needs = opened && !global.self_data->password.empty();
    before.restore();
    return needs;
}

std::string hash_password(std::string_view password) {
    if (!engine::sodium_ready()) return {};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return out;
}

bool is_password_hash(std::string_view stored) {
    return stored.starts_with("$argon2id$") || stored.starts_with("$argon2i$");
}

bool password_matches(std::string_view stored, std::string_view password) {
    if (!is_password_hash(stored)) return !stored.empty() && same_text(stored, password);
    if (!engine::sodium_ready() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    const std::string hash(stored);  // the verifier wants it ended by a zero
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

SignInResult sign_in(const SignInForm& form) {
    const std::string name = trimmed(form.name);
    const std::string typed = trimmed(form.mail);
    if (const SignInError e = check_mail(typed); e != SignInError::none) return {e, false, {}};
    const std::string mail = normalised_mail(typed);
    if (engine::utf8::length(name) > kMaxNameLength) return {SignInError::name_too_long, false, {}};
    if (form.password.empty()) return {SignInError::password_missing, false, {}};
    if (engine::utf8::length(form.password) > kMaxPasswordLength)
        return {SignInError::password_long, false, {}};

    if (player_file_exists(mail)) {
        if (wait_seconds(mail) > 0) return {SignInError::must_wait, false, {}};
        const SignInError e = open_existing(mail, name, form.password, Key::password);
        if (e == SignInError::wrong_password) count_wrong(mail);
        if (e != SignInError::none) return {e, false, {}};
        tries().erase(mail);
        std::string notice = restored_save_notice(mail);
        remember(form);
        return {e, false, std::move(notice)};
    }

    if (name.empty()) return {SignInError::name_missing, true, {}};
    if (engine::utf8::length(form.password) < kMinPasswordLength)
        return {SignInError::password_short, true, {}};
    std::string hash = hash_password(form.password);
    if (hash.empty()) return {SignInError::hash_failed, true, {}};
    global.player_name = name;
    global.player_mail = mail;
    global.player_password = std::move(hash);
    global.load_first_game();
    global.player_password.clear();  // the profile holds it now, and only the profile
    // A first save that fails (a full disk) still lets the new player in: the profile is kept in memory,
    // each save after this one tries again, and the screens say that nothing is kept yet. No file of
    // another player is at stake: the store never writes a first game over a file that appears later.
    global.auth = true;
    std::string notice;
    if (!save_profile()) notice = save_failure_text(last_game_save_problem(), "LC_SAVE_KEPT_PROGRESS");
    remember(form);
    return {SignInError::none, true, std::move(notice)};
}

bool sign_in_remembered(std::string* notice) {
    const std::string mail = normalised_mail(global.set_mail);
    const std::string token = global.set_password;
    if (mail.empty() || token.empty() || check_mail(mail) != SignInError::none || !player_file_exists(mail))
        return false;
    // A token of a newer kind is neither a password hash nor a password; an older version remembered
    // the password itself, which opens the profile once and is then replaced by a token.
    const bool plain = !is_password_hash(token) && token.size() != 64;
    const SignInError e = open_existing(mail, global.set_nickname, token, plain ? Key::password : Key::token);
    if (e != SignInError::none) {
        if (notice && e != SignInError::wrong_password) *notice = tr(error_key(e));
        // A token that no longer opens the profile is forgotten; a file that does not open keeps it,
        // so that it works again once the file is mended.
        if (e == SignInError::wrong_password) {
            global.set_password.clear();
            save_settings_or_tell();
        }
        return false;
    }
    if (notice) *notice = restored_save_notice(mail);
    Profile& p = *global.self_data;
    if (p.remember_hash.empty() || p.remember_hash == kNoToken || global.set_nickname != global.player_name ||
        global.set_mail != mail) {
        remember(SignInForm{global.player_name, mail, {}, true});
    }
    return true;
}

std::string sign_out() {
    // The profile first: once it forgets the token's hash, the token opens nothing, wherever it is kept.
    bool forgotten = false;
    if (global.self_data && !is_preview()) {
        global.self_data->remember_hash = kNoToken;
        forgotten = global.save_game();
    }
    global.set_mail.clear();
    global.set_password.clear();
    global.set_nickname.clear();
    bool settings_saved = global.save_settings();
    if (!settings_saved) {
        // A full disk still lets a file go: without the token file nobody is signed in by it.
        settings_saved = remove_remembered_password();
    }
    const SaveProblem why = last_settings_save_problem();
    global.players.clear();
    global.self_data.reset();
    global.player_name.clear();
    global.player_mail.clear();
    global.player_password.clear();
    global.auth = false;
    if (forgotten || settings_saved) return {};
    return save_failure_text(why, "LC_SIGN_OUT_KEPT");
}

std::string restored_save_notice(const std::string& mail) {
    const LoadReport& r = last_game_load();
    if (r.found != LoadFound::previous) return {};
    return texts::tr_fill("LC_LOAD_RESTORED", {{"mail", mail}, {"when", r.restored_when}});
}

std::string move_aside(std::string_view mail) {
    const std::string address = normalised_mail(mail);
    std::string moved;
    if (check_mail(address) != SignInError::none || !move_player_files_aside(address, &moved))
        return tr("LC_SIGN_MOVE_FAILED");
    return texts::tr_fill("LC_SIGN_MOVED", {{"file", moved}});
}

}  // namespace front
