#pragma once
// Signing a player in and out: who may sign in with what, the password kept only as a salted slow
// hash, and "remember me".
//
// A profile keeps, in its `password` field, the Argon2id hash that libsodium's crypto_pwhash_str makes
// of the password, never the password itself; the hash never leaves the profile (`player_password` is
// handed it only while a new profile is made). A profile that still holds a plain password is accepted
// once with it and then holds the hash. "Remember me" makes a random token, kept in the settings'
// protected form; the profile keeps only a keyed hash of the token and its own password hash, so
// signing out and any change of the password make the token worthless.
//
// Addresses are compared without case (normalised_mail). After five wrong passwords in a row for an
// address every further try has to wait: 1 s, then 2, 4 ... up to 60 s, on sign_in_clock().
#include <string>
#include <string_view>

namespace front {

enum class SignInError {
    none,
    name_missing,  // a new player needs a name
    name_too_long,
    mail_missing,
    mail_unusable,     // holds a control character or broken UTF-8, or is too long to name a file
    mail_not_address,  // not one "@" with something on both sides
    password_missing,
    password_short,  // a new player's password is shorter than kMinPasswordLength
    password_long,   // longer than kMaxPasswordLength
    wrong_password,  // the file is left as it was
    unreadable,      // the player's file and its previous generation do not open: damaged or foreign
    damaged,         // the same, and the latest file was written here and changed since
    other_device,    // the same, and the latest file was written on another device
    must_wait,       // too many wrong passwords: wait_seconds() before the next try
    hash_failed,     // the password could not be hashed (out of memory)
};

inline constexpr std::size_t kMaxNameLength = 20;
inline constexpr std::size_t kMinPasswordLength = 4;
inline constexpr std::size_t kMaxPasswordLength = 64;

/// The catalogue key of the message for an error ("" for none).
const char* error_key(SignInError error);

/// Why a mail address cannot be a player's, or none: a control character, broken UTF-8, a name too long
/// for its file, or not exactly one "@" with something on both sides. The same check serves `--player`.
SignInError check_mail(std::string_view mail);

/// The text of an error for the player, with what a wait still needs filled in.
std::string error_text(SignInError error, std::string_view mail = {});

/// Seconds of game time the sign-in has run; the sign-in screen advances it, tests may set it.
double& sign_in_clock();
/// Seconds the address must still wait before its next try (0: it may try now).
double wait_seconds(std::string_view mail);
/// Forgets every address's wrong tries (tests).
void reset_tries();

/// Whether a player with this address has a file that the sign-in needs a password for.
bool needs_password(std::string_view mail);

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
    std::string notice;  // what the player should know though it worked (a restored save)
    bool ok() const { return error == SignInError::none; }
};

/// Signs a player in: loads the profile of the mail address after checking the password, or creates
/// and saves a new one (whose first save may fail: the player plays on unsaved, and `notice` says so). On
/// success the store holds the profile under `player_name`, `player_password` is the hash and `auth` is true;
/// with `remember` the settings keep the mail and the token, without it they keep none. On failure the store
/// and every file are as they were.
SignInResult sign_in(const SignInForm& form);

/// Signs in with what "remember me" kept; false (and nothing changed but the forgotten token) when
/// nothing is kept or it no longer opens the profile. `notice` receives what the player should know
/// (a restored save, or why the kept player could not be opened).
bool sign_in_remembered(std::string* notice = nullptr);

/// Signs out: the store holds no profile, the profile's token is made worthless and the settings
/// forget the remembered player. "" when all that was kept on the disk; else the words that say what
/// could not be forgotten.
std::string sign_out();

/// After a load_game of `mail`: when its latest save was damaged and the one before was opened, the
/// words that say so and which save it was; else "".
std::string restored_save_notice(const std::string& mail);

/// Moves the files of an address that do not open aside (kept, renamed with today's date), so that it
/// may start afresh: the words to show.
std::string move_aside(std::string_view mail);

/// The sign-in screen opens next with this address filled in.
void prefill_sign_in(const std::string& mail);

/// Trims spaces at both ends.
std::string trimmed(std::string_view text);

}  // namespace front
