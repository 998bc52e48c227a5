#include "engine/physics_area.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

// Dynamic (with only sensor shapes, so nothing pushes it): Box2D pairs two sensors only when one is dynamic.
int Area::body_type() const {
    return b2_dynamicBody;
}

void Area::on_exit_tree() {
    CollisionObject::on_exit_tree();
}

std::vector<CollisionObject*> Area::overlapping_bodies() const {
    std::vector<CollisionObject*> out;
    for (const Overlap& o : overlaps_)
        if (!o.is_area)
            if (Node* n = NodeRegistry::find(o.id)) out.push_back(static_cast<CollisionObject*>(n));
    return out;
}

std::vector<Area*> Area::overlapping_areas() const {
    std::vector<Area*> out;
    for (const Overlap& o : overlaps_)
        if (o.is_area)
            if (Node* n = NodeRegistry::find(o.id)) out.push_back(static_cast<Area*>(n));
    return out;
}

bool Area::overlaps(const Node& node) const {
    return std::any_of(overlaps_.begin(), overlaps_.end(),
                       [&](const Overlap& o) { return o.id == node.id(); });
}

}  // namespace engine
