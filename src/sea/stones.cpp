/*
 * Scatters solid stones over a floor region: a first share is placed around a few random heap
 * centres, the rest anywhere in the region. Each stone is a static body with a circle for
 * collisions and a picture as its child, and the caller owns the finished, still unattached node.
 */
#include "sea/stones.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/physics.h"
#include "engine/random.h"
#include "engine/sprite.h"

namespace sea {

namespace {
// Picture, its drawn size and the collision radius; each circle is narrower than its picture, as
// with 68 across in a 112 by 92 stone.
constexpr std::array<StoneLook, 6> kLooks{{
    {"sandbox/stone1.png", {112, 92}, 34},
    {"sandbox/stone2.png", {84, 76}, 27},
    {"sandbox/stone3.png", {132, 104}, 42},
    {"sandbox/stone4.png", {60, 52}, 15},
    {"sea/stone/slab.png", {150, 96}, 40},
    {"sea/stone/mossy.png", {104, 98}, 36},
}};
constexpr int kHeaps = 14;
constexpr double kHeapSpread = 260;
}  // namespace

const std::span<const StoneLook> kStoneLooks{kLooks};

std::unique_ptr<engine::Node2D> make_stones(const FloorRegion& region, int count, int z, unsigned layer,
                                            unsigned mask, double grouped) {
    auto stones = std::make_unique<engine::Node2D>("stones");
    engine::Random& rng = engine::rng();
    // The fraction is cut off: 25 stones at 0.3 give 7 heaped ones. The count must not be
    // negative, or the clamp's bounds would cross.
    const int heaped = std::clamp(static_cast<int>(count * grouped), 0, count);
    std::vector<engine::Vec2> heaps;
    if (heaped > 0)
        for (int i = 0; i < kHeaps; ++i) heaps.push_back(region.random_point(200));
    for (int i = 0; i < count; ++i) {
        const StoneLook& look =
            kLooks[static_cast<std::size_t>(rng.uniform_int(0, static_cast<int>(kLooks.size()) - 1))];
        const double margin = look.radius + 20;
        engine::Vec2 at;
        if (i < heaped) {
            const engine::Vec2 heap = heaps[static_cast<std::size_t>(rng.uniform_int(0, kHeaps - 1))];
            int tries = 0;
            do {
                at = heap + random_spread(kHeapSpread);
            } while (!region.contains(at, margin) && ++tries < 50);
            // A success on the 50th draw leaves tries at 49 and is kept; only 50 misses, as around
            // a heap near the region's edge, send the stone to a free spot.
            if (tries >= 50) at = region.random_point(margin);
        } else {
            at = region.random_point(margin);
        }
        auto& stone = stones->emplace_child<engine::StaticBody>("stone");
        stone.position = at;
        stone.kind = "stone";
        stone.add_circle(look.radius);
        // Zero means the body keeps the layer or mask it was built with.
        if (layer != 0) stone.set_collision_layer(layer);
        if (mask != 0) stone.set_collision_mask(mask);
        // Stones are neither turned nor scaled: their shadow is painted in and must keep falling away
        // from the sun, and a picture at its own size is the cheapest to draw.
        auto& picture = stone.emplace_child<engine::Sprite>("picture", look.texture);
        picture.set_texture_size(look.size);
        picture.z_index = z;
    }
    return stones;
}

}  // namespace sea
