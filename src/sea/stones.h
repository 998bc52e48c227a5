#pragma once
// Stones on the sea floor: static bodies tagged "stone" that swimmers and sharks slide along.
#include <memory>
#include <span>

#include "engine/node2d.h"
#include "engine/vec2.h"
#include "sea/floor.h"

namespace sea {

/// One look of a stone: its picture (its shadow painted in) and the solid part.
struct StoneLook {
    const char* texture;
    engine::Vec2 size;  // image pixels
    double radius;      // of the solid part
};

/// The looks the sandbox and the sea share.
extern const std::span<const StoneLook> kStoneLooks;

/// `count` stones under a node "stones", each a StaticBody "stone" of kind "stone" with its picture
/// "picture" at draw order `z`, on the collision `layer` and `mask` bits (0 keeps the body's default),
/// inside `region`.
/// A `grouped` share of them lie in heaps around a few centres (the rest anywhere), so the floor has
/// stony places and bare ones.
std::unique_ptr<engine::Node2D> make_stones(const FloorRegion& region, int count, int z, unsigned layer = 0,
                                            unsigned mask = 0, double grouped = 0.0);

}  // namespace sea
