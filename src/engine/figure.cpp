/*
 * Hangs sprites or bare nodes in a tree of joints and keeps handles to them by name, so add()
 * finds a part's parent through the same map that serves later lookups.
 */
#include "engine/figure.h"

#include <memory>

namespace engine {

Node2D* Figure::add(const FigurePart& part, std::string_view texture) {
    Node2D* parent = part.parent.empty() ? base_.get() : this->part(part.parent);
    // A name can be used once, and it stays taken even after its node is gone, because the entry
    // remains in the map.
    if (parent == nullptr || parts_.count(part.name) > 0) return nullptr;
    std::unique_ptr<Node2D> node;
    if (part.region) {
        auto sprite = std::make_unique<Sprite>(part.name, std::string(texture));
        sprite->region = part.region;
        sprite->centered = false;
        // A pivot of (10, 4) puts the region's top-left corner at (-10, -4) from the joint.
        sprite->offset = -part.pivot;  // the pivot lands on the joint
        node = std::move(sprite);
    } else {
        node = std::make_unique<Node2D>(part.name);
    }
    node->position = part.joint;
    node->rotation = part.rotation;
    node->scale = part.scale;
    node->z_index = part.z;
    Node2D& added = parent->add_child(std::move(node));
    parts_.emplace(part.name, added.handle<Node2D>());
    return &added;
}

void Figure::add(std::span<const FigurePart> parts, std::string_view texture) {
    for (const FigurePart& p : parts) add(p, texture);
}

Node2D* Figure::part(std::string_view name) const {
    auto it = parts_.find(name);
    return it == parts_.end() ? nullptr : it->second.get();
}

Sprite* Figure::picture(std::string_view name) const {
    return dynamic_cast<Sprite*>(part(name));
}

}  // namespace engine
