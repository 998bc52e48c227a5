#pragma once
// What the physics files share: pixels to Box2D's meters and back, and from a Box2D body to the id of
// its node. Only for the engine's physics sources (it brings in Box2D's header).
#include <box2d/box2d.h>

#include <cmath>

#include "engine/handle.h"
#include "engine/physics_body.h"
#include "engine/vec2.h"

namespace engine::physics_detail {

inline constexpr double kMetersPerPixel = 1.0 / kPixelsPerMeter;

inline bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

inline b2Vec2 to_b2(Vec2 p) {
    return {float(p.x * kMetersPerPixel), float(p.y * kMetersPerPixel)};
}
inline Vec2 from_b2(b2Vec2 p) {
    return {double(p.x) * kPixelsPerMeter, double(p.y) * kPixelsPerMeter};
}

// Box2D's user data is one pointer-sized word. With 64-bit pointers it holds the packed id itself; with
// 32-bit ones (the browser build, older phones) it points at the id the object keeps for its body, which
// lives as long as the body does.
inline constexpr bool kIdFitsPointer = sizeof(uintptr_t) >= sizeof(uint64_t);
inline NodeId id_of(b2Body* b) {
    const uintptr_t word = b->GetUserData().pointer;
    if constexpr (kIdFitsPointer) return NodeId::unpack(word);
    return word != 0 ? *reinterpret_cast<const NodeId*>(word) : NodeId{};
}
inline NodeId id_of(b2Fixture* f) {
    return id_of(f->GetBody());
}

}  // namespace engine::physics_detail
