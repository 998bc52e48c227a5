// Animation files of any bytes: parsing never crashes, and whatever parses plays on a small rig
// without trouble (every property, looping or not, both directions).
#include "engine/animation.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/canvas.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json doc = nlohmann::json::parse(fuzz::as_text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string error;
    auto library = engine::parse_animations(doc, &error);
    if (!library) {
        if (error.empty()) fuzz::fail("a refused file gave no reason");
        return 0;
    }
    engine::SceneTree tree;
    auto& actor = tree.root().emplace_child<engine::Node2D>("actor");
    actor.emplace_child<engine::Sprite>("skin");
    actor.emplace_child<engine::WorldTint>("Mod");
    auto& player = actor.emplace_child<engine::AnimationPlayer>("Anim");
    int count = 0;
    for (auto& [name, animation] : *library) {
        if (++count > 8) break;
        player.add_animation(name, animation);
        player.speed = (count % 2 == 0) ? -1.5 : 1.0;
        player.play(name);
        for (int i = 0; i < 5; ++i) tree.tick();
        player.seek(animation.length / 2);
        player.stop();
    }
    return 0;
}
