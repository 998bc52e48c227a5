// Particle files of any bytes: parsing never crashes, and whatever parses runs in an emitter for a
// few ticks, bounded by its cap.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/emitter.h"
#include "engine/scene_tree.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json doc = nlohmann::json::parse(fuzz::as_text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string error;
    auto params = engine::parse_particles(doc, &error);
    if (!params) {
        if (error.empty()) fuzz::fail("a refused file gave no reason");
        return 0;
    }
    params->texture.clear();  // nothing is drawn here
    engine::SceneTree tree;
    auto& emitter = tree.root().emplace_child<engine::Emitter>("bubbles", *params);
    emitter.burst(params->max_particles);
    for (int i = 0; i < 3; ++i) tree.tick();
    if (emitter.particle_count() > static_cast<std::size_t>(std::max(params->max_particles, 0)))
        fuzz::fail("an emitter went past its cap");
    return 0;
}
