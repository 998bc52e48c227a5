/*
 * Copies particle settings into emitters from one cache shared by all callers.
 */
#include "object/particles.h"

#include <map>
#include <optional>
#include <string>

#include "engine/asset_root.h"

bool load_particles(engine::Emitter& emitter, std::string_view asset) {
    static std::map<std::string, std::optional<engine::ParticleParams>, std::less<>> cache;
    auto it = cache.find(asset);
    if (it == cache.end())
        it = cache.emplace(std::string(asset), engine::load_particle_file(engine::asset_path(asset))).first;
    // A failed load stays cached as an empty entry, so later asks fail without reading the file
    // again.
    if (!it->second) return false;
    emitter.params = *it->second;
    return true;
}
