#pragma once
// The state dump of a scripted run: the store, the profile and every node of the current scene as one
// JSON object, written the same, byte for byte, for the same state.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

namespace state_dump {

/// {"tick", "scene", "global", "profile", "nodes"}: see the README's section on scripted runs. No
/// secret is in it (hide_secrets over the store, the profile and the nodes' fields).
nlohmann::ordered_json make(engine::SceneTree& tree, std::uint64_t tick);

/// The nodes of a scene by their paths from its root ("Game/GUI/coin"); a name that a sibling
/// already took gets "#2", "#3", ... after it.
nlohmann::ordered_json nodes(engine::Node& scene_root);

/// A field that holds a secret, by its name alone: any name with "password" or "token" in it, in any
/// case ("set_password", "profile.remember_token"). A new field so named is a secret from the start.
bool is_secret(std::string_view name);

/// Every secret field of an object, at any depth, shows as "***" when it holds anything (an empty
/// text or null stays as it is, so a dump still tells that nothing is kept).
void hide_secrets(nlohmann::ordered_json& object);

/// One line of JSON, numbers written as the shortest text that reads back the same.
std::string text(const nlohmann::ordered_json& dump);

/// Writes the dump whole or not at all; "" when written, else why not.
std::string write(const std::filesystem::path& file, const nlohmann::ordered_json& dump);

}  // namespace state_dump
