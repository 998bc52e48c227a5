#pragma once
// PrefabRegistry: ready-made subtrees by name ("object/item/meat", "game/game_over").
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace engine {

/// Maps names to factories that build a fresh subtree each time.
/// Register from code that is certainly linked (a register function the program calls), not from static
/// initialisers in a static library, which the linker may drop.
class PrefabRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    /// The registry the game uses.
    static PrefabRegistry& shared();

    /// Adds or replaces a factory.
    void add(std::string name, Factory factory);
    void remove(std::string_view name);
    bool has(std::string_view name) const;
    /// A new subtree, or null for an unknown name (or a factory that built nothing or failed).
    std::unique_ptr<Node> instance(std::string_view name) const;
    /// As instance(), cast to T; null when the prefab is missing or not a T.
    template <class T>
    std::unique_ptr<T> instance_as(std::string_view name) const {
        std::unique_ptr<Node> n = instance(name);
        if (!dynamic_cast<T*>(n.get())) return nullptr;
        return std::unique_ptr<T>(static_cast<T*>(n.release()));
    }
    std::vector<std::string> names() const;
    void clear();

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
