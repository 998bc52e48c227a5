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

inline NodeId id_of(b2Body* b) {
    return NodeId::unpack(b->GetUserData().pointer);
}
inline NodeId id_of(b2Fixture* f) {
    return id_of(f->GetBody());
}

}  // namespace engine::physics_detail
