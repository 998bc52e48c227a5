#pragma once
// The state dump of a scripted run: the store, the profile and every node of the current scene as one
// JSON object, written the same, byte for byte, for the same state.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

namespace state_dump {

/// {"tick", "scene", "global", "profile", "nodes"}: see the README's section on scripted runs.
nlohmann::ordered_json make(engine::SceneTree& tree, std::uint64_t tick);

/// The nodes of a scene by their paths from its root ("Game/GUI/coin"); a name that a sibling
/// already took gets "#2", "#3", ... after it.
nlohmann::ordered_json nodes(engine::Node& scene_root);

/// One line of JSON, numbers written as the shortest text that reads back the same.
std::string text(const nlohmann::ordered_json& dump);

/// Writes the dump whole or not at all; "" when written, else why not.
std::string write(const std::filesystem::path& file, const nlohmann::ordered_json& dump);

}  // namespace state_dump
