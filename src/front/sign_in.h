#pragma once
// Signing a player in and out: who may sign in with what, the password kept only as a salted slow
// hash, and "remember me".
//
// A profile keeps, in its `password` field, the Argon2id hash that libsodium's crypto_pwhash_str makes
// of the password, never the password itself; the store's operations are handed that hash as
// `player_password`. A profile that still holds a plain password is accepted once with it and then holds
// the hash. "Remember me" keeps the mail address and the same hash (a token that opens this profile on
// this device, not the password) in the settings' protected form.
#include <string>
#include <string_view>

namespace front {

enum class SignInError {
    none,
    name_missing,      // a new player needs a name
    name_too_long,
    mail_missing,
    mail_unusable,     // holds "/", "\" or a control character, or is too long to name a file
    mail_not_address,  // no "@" with something on both sides
    password_missing,
    password_short,    // a new player's password is shorter than kMinPasswordLength
    password_long,     // longer than kMaxPasswordLength
    wrong_password,    // the file is left as it was
    unreadable,        // the player's file exists but cannot be opened on this device
    not_saved,         // a new player's first save failed: nothing is signed in
    hash_failed,       // the password could not be hashed (out of memory)
};

inline constexpr std::size_t kMaxNameLength = 20;
inline constexpr std::size_t kMinPasswordLength = 4;
inline constexpr std::size_t kMaxPasswordLength = 64;

/// The catalogue key of the message for an error ("" for none).
const char* error_key(SignInError error);

/// Why a mail address cannot name a player's file, or none. "a/b@x" and "a_b@x" would share one file
/// and a control character or an over-long name no file at all, so these are refused here.
SignInError check_mail(std::string_view mail);

/// The password as a crypto_pwhash_str hash ("$argon2id$..."), or "" when hashing failed.
std::string hash_password(std::string_view password);
/// True when `stored` is such a hash.
bool is_password_hash(std::string_view stored);
/// True when `password` opens `stored`: a hash it matches, or (an old profile) the same plain text.
bool password_matches(std::string_view stored, std::string_view password);

struct SignInForm {
    std::string name;
    std::string mail;
    std::string password;
    bool remember = false;
};

struct SignInResult {
    SignInError error = SignInError::none;
    bool new_player = false;
    bool ok() const { return error == SignInError::none; }
};

/// Signs a player in: loads the profile of the mail address after checking the password, or creates
/// and saves a new one. On success the store holds the profile under `player_name`, `player_password` is
/// the hash and `auth` is true; with `remember` the settings keep the mail and the token, without it
/// they keep none. On failure the store and every file are as they were.
SignInResult sign_in(const SignInForm& form);

/// Signs in with what "remember me" kept; false (and nothing changed but the forgotten token) when
/// nothing is kept or it no longer opens the profile.
bool sign_in_remembered();

/// Signs out: the store holds no profile, and the settings forget the remembered player.
void sign_out();

/// Trims spaces at both ends.
std::string trimmed(std::string_view text);

}  // namespace front
