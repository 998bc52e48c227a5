#include "front/sign_in.h"

#include <sodium.h>

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "engine/storage.h"
#include "engine/text_entry.h"
#include "global/global.h"

namespace front {
namespace {

// Longest file name common file systems accept, in bytes, and the ending of a player's file.
constexpr std::size_t kMaxFileName = 255;
constexpr std::string_view kPlayerFileEnding = ".diver";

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

std::filesystem::path file_of(const std::string& mail) {
    const std::filesystem::path dir = engine::data_dir();
    if (dir.empty()) return {};
    return dir / (mail + std::string(kPlayerFileEnding));
}

bool file_exists(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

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

void remember(const SignInForm& form) {
    if (form.remember) {
        global.set_mail = global.player_mail;
        global.set_password = global.player_password;
        global.set_nickname = global.player_name;
    } else {
        global.set_mail.clear();
        global.set_password.clear();
        global.set_nickname.clear();
    }
    global.save_settings();
}

std::string name_from_mail(const std::string& mail) {
    return mail.substr(0, mail.find('@'));
}

// Loads the existing profile of `mail` and checks `password`; the store is back as it was on failure.
SignInError open_existing(const std::string& mail, const std::string& name, std::string_view password,
                          bool password_is_token) {
    const Snapshot before = Snapshot::take();
    global.player_mail = mail;
    global.player_name = name.empty() ? name_from_mail(mail) : name;
    global.load_game();
    if (!global.self_data || global.self_data == before.self_data || !global.players.count(global.player_name)) {
        before.restore();
        return SignInError::unreadable;
    }
    Profile& p = *global.self_data;
    bool changed = false;
    if (password_is_token) {
        // The remembered token is the hash itself.
        if (!is_password_hash(p.password) || !same_text(p.password, password)) {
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
    global.player_password = p.password;
    global.auth = true;
    if (changed) global.save_game();
    return SignInError::none;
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
        case SignInError::not_saved:
            return "LC_SIGN_ERR_NOT_SAVED";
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
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return SignInError::mail_unusable;
#ifdef _WIN32
        if (std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
            return SignInError::mail_unusable;
#endif
    }
    if (engine::utf8::clean(mail).size() != mail.size()) return SignInError::mail_unusable;
    if (mail.size() + kPlayerFileEnding.size() > kMaxFileName) return SignInError::mail_unusable;
    const auto at = mail.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= mail.size()) return SignInError::mail_not_address;
    return SignInError::none;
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
    const std::string mail = trimmed(form.mail);
    if (const SignInError e = check_mail(mail); e != SignInError::none) return {e, false};
    if (engine::utf8::length(name) > kMaxNameLength) return {SignInError::name_too_long, false};
    if (form.password.empty()) return {SignInError::password_missing, false};
    if (engine::utf8::length(form.password) > kMaxPasswordLength) return {SignInError::password_long, false};

    if (file_exists(file_of(mail))) {
        const SignInError e = open_existing(mail, name, form.password, false);
        if (e == SignInError::none) remember(form);
        return {e, false};
    }

    if (name.empty()) return {SignInError::name_missing, true};
    if (engine::utf8::length(form.password) < kMinPasswordLength) return {SignInError::password_short, true};
    std::string hash = hash_password(form.password);
    if (hash.empty()) return {SignInError::hash_failed, true};
    const Snapshot before = Snapshot::take();
    global.player_name = name;
    global.player_mail = mail;
    global.player_password = std::move(hash);
    global.load_first_game();
    global.save_game();
    if (!file_exists(file_of(mail))) {
        // A player whose progress would never be kept is not signed in.
        before.restore();
        return {SignInError::not_saved, true};
    }
    global.auth = true;
    remember(form);
    return {SignInError::none, true};
}

bool sign_in_remembered() {
    const std::string mail = global.set_mail;
    const std::string token = global.set_password;
    if (mail.empty() || token.empty() || check_mail(mail) != SignInError::none || !file_exists(file_of(mail)))
        return false;
    // An older version remembered the password itself: it opens the profile once and becomes the token.
    const bool is_token = is_password_hash(token);
    if (open_existing(mail, global.set_nickname, token, is_token) != SignInError::none) {
        global.set_password.clear();
        global.save_settings();
        return false;
    }
    if (!is_token || global.set_nickname != global.player_name) {
        global.set_password = global.player_password;
        global.set_nickname = global.player_name;
        global.save_settings();
    }
    return true;
}

void sign_out() {
    global.set_mail.clear();
    global.set_password.clear();
    global.set_nickname.clear();
    global.save_settings();
    global.players.clear();
    global.self_data.reset();
    global.player_name.clear();
    global.player_mail.clear();
    global.player_password.clear();
    global.auth = false;
}

}  // namespace front
