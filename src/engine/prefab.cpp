/*
 * Keeps factories in a map sorted by name and runs one on request, handing the new subtree to the
 * caller.
 */
#include "engine/prefab.h"

namespace engine {

PrefabRegistry& PrefabRegistry::shared() {
    // Built on the first call, so it is ready even for code running during static initialisation.
    static PrefabRegistry registry;
    return registry;
}

void PrefabRegistry::add(std::string name, Factory factory) {
    factories_[std::move(name)] = std::move(factory);
}

void PrefabRegistry::remove(std::string_view name) {
    auto it = factories_.find(name);
    if (it != factories_.end()) factories_.erase(it);
}

bool PrefabRegistry::has(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

std::unique_ptr<Node> PrefabRegistry::instance(std::string_view name) const {
    auto it = factories_.find(name);
    // An empty factory can be registered; calling it would throw, so it counts as unknown.
    if (it == factories_.end() || !it->second) return nullptr;
    try {
        return it->second();
    } catch (...) {
        return nullptr;  // a factory that cannot build (e.g. bad data) just yields nothing
    }
}

std::vector<std::string> PrefabRegistry::names() const {
    std::vector<std::string> out;
    // Names come out in the map's sorted order.
    for (const auto& [n, f] : factories_) out.push_back(n);
    return out;
}

void PrefabRegistry::clear() {
    factories_.clear();
}

}  // namespace engine
