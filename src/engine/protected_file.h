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

/// The text of a file written by write_protected_file with the same password; nullopt for a missing
/// file, a wrong or empty password, or a file that is damaged, truncated or of another format.
std::optional<std::string> read_protected_file(const std::filesystem::path& path, std::string_view password);
