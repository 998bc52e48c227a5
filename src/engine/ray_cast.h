#pragma once
// Ray casts: a node's ray to the nearest solid object in its way.
#include <cstdint>
#include <vector>

#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/physics_body.h"
#include "engine/vec2.h"

namespace engine {

class PhysicsWorld;

/// A ray from this node along its rotation, `length` pixels long; reports the nearest solid object whose
/// layer meets its mask. Updated after every physics step, or at once with force_update().
class RayCast : public Node2D {
  public:
    using Node2D::Node2D;
    ~RayCast() override;

    double length = 100.0;
    uint32_t collision_mask = 1;
    bool enabled = true;
    bool collide_with_bodies = true;
    bool collide_with_areas = false;
    /// Ignore the collision object this ray belongs to (its nearest such parent).
    bool exclude_parent = true;

    void add_exception(const Node& node) { exceptions_.push_back(node.id()); }
    void clear_exceptions() { exceptions_.clear(); }
    void set_collision_mask_bit(int bit, bool on);

    bool is_colliding() const { return hit_ && NodeRegistry::find(hit_id_) != nullptr; }
    Handle<CollisionObject> collider() const {
        return is_colliding() ? Handle<CollisionObject>(hit_id_) : Handle<CollisionObject>();
    }
    Vec2 collision_point() const { return hit_point_; }
    Vec2 collision_normal() const { return hit_normal_; }
    /// The world point where the ray ends.
    Vec2 cast_to_global() const;
    void force_update();

  protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

  private:
    friend class PhysicsWorld;
    std::vector<NodeId> exceptions_;
    std::vector<NodeId> exclude_;  // exceptions plus the parent, kept to spare an allocation per step
    PhysicsWorld* world_ = nullptr;
    std::size_t world_slot_ = 0;
    bool hit_ = false;
    NodeId hit_id_{};
    Vec2 hit_point_{};
    Vec2 hit_normal_{};
};

}  // namespace engine
