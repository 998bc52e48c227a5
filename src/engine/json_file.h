#pragma once
// Reading a JSON data file without exceptions: a missing, unreadable or malformed file is an answer.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

/// The parsed document, or nullopt with `error` (when given) set to "cannot be read" or "is not JSON".
std::optional<nlohmann::json> read_json_file(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine
