#pragma once
// Password-protected files: authenticated encryption, so a file opens only with the password that
// wrote it and any change to it is noticed.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Encrypts `text` under `password` and replaces the file at `path` crash-safely. False on failure,
/// in which case the previous file is left as it was. An empty password is refused.
bool write_protected_file(const std::filesystem::path& path, std::string_view password,
                          std::string_view text);

/// What opening a protected file found.
enum class ProtectedStatus {
    ok,
    missing,    // no such file (or it cannot be read at all)
    damaged,    // written with this password, but cut short or changed since
    other_key,  // whole, but written with another password (another device's file)
    undecided,  // an older file that does not open: damaged or another password, it cannot tell
    no_key,     // the password is empty (not known right now)
};

struct ProtectedRead {
    ProtectedStatus status = ProtectedStatus::missing;
    std::string text;  // the text when ok
};

/// Opens the bytes of a protected file (as read from the disk) with `password`.
ProtectedRead open_protected_bytes(std::string_view bytes, std::string_view password);

/// Opens the protected file at `path` with `password`.
ProtectedRead open_protected_file(const std::filesystem::path& path, std::string_view password);

/// The text of a file written by write_protected_file with the same password; nullopt for a missing
/// file, a wrong or empty password, or a file that is damaged, truncated or of another format.
std::optional<std::string> read_protected_file(const std::filesystem::path& path, std::string_view password);
