#include "object/grass/grass.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/asset_root.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "global/global.h"

namespace {

// Hundreds of pieces share one parsed copy of the sway file.
const engine::AnimationLibrary& sway_library() {
    static const engine::AnimationLibrary library = [] {
        std::optional<engine::AnimationLibrary> loaded =
            engine::load_animation_file(engine::asset_path(grass::kAnimations));
        return loaded ? std::move(*loaded) : engine::AnimationLibrary{};
    }();
    return library;
}

// Neighbouring plants sway a little out of step, so a meadow ripples like a passing current
// instead of nodding in unison. Derived from the place, so it costs no random draw.
double sway_phase(engine::Vec2 p, double length) {
    if (length <= 0) return 0.0;
    const double wave = std::abs(p.x * 0.004 + p.y * 0.0025);
    return std::fmod(wave, length);
}

}  // namespace

grass::grass() : engine::Node2D("grass") {
    // The shadow comes first so it lies beneath the plant even among equal draw orders.
    auto& shadow = emplace_child<engine::Sprite>("shadow", kShadowAtlas);
    shadow.z_index = kShadowZ;
    auto& plant = emplace_child<engine::Sprite>("grass", kAtlas);
    plant.z_index = kPlantZ;
    auto& anim = emplace_child<engine::AnimationPlayer>("Anim");
    shadow_ = shadow.handle<engine::Sprite>();
    plant_ = plant.handle<engine::Sprite>();
    anim_ = anim.handle<engine::AnimationPlayer>();
}

void grass::ready() {
    engine::Sprite& picture = plant();
    engine::AnimationPlayer& player = anim();

    // Only its look: drawn from the looks' stream. Halves go up, so the end variants 1 and 6 each get half
    // the chance of the others.
    variant_ = std::clamp(static_cast<int>(std::floor(engine::looks_rng().uniform(1.0, 6.0) + 0.5)), 1, 6);
    size_ = engine::looks_rng().uniform(kSizeMin, kSizeMax);

    const engine::Rect region = kRegions[static_cast<std::size_t>(variant_ - 1)];
    picture.region = region;
    picture.scale = {size_, size_};
    if (engine::Sprite* s = shadow()) {
        s->region = region;
        s->scale = {size_, size_};
    }

    if (global.set_shadow) {
        // Placed once: seaweed never moves, so it is not worth a distance test every tick.
        if (engine::Sprite* s = shadow()) {
            global.shadow_process_position(*s, picture, global.space_sun_pos, {5, 5}, false);
        }
    } else if (engine::Sprite* s = shadow()) {
        take_child(*s);
    }

    for (const auto& [name, animation] : sway_library()) player.add_animation(name, animation);
    if (global.set_effect) {
        player.play(kSway);
        if (const engine::Animation* sway = player.animation(kSway)) {
            player.seek(sway_phase(global_position(), sway->length));
        }
    } else {
        // Keep the still plant in the pose the sway starts from.
        player.play(kSway);
        player.stop();
        player.rewind();
    }
}

void register_grass_prefab() {
    engine::PrefabRegistry::shared().add(grass::kPrefab, [] { return std::make_unique<grass>(); });
}
