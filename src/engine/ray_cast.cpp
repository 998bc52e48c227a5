/*
 * Keeps each ray node's last hit up to date against the Box2D world. A ray joins the physics
 * world's list when it enters the tree and leaves it on exit. For each listed ray, update_rays
 * runs force_update, which gathers the objects to ignore, asks cast_ray for the nearest match and
 * stores the result in the node.
 */
#include "engine/ray_cast.h"

#include <algorithm>

#include "engine/physics_box2d.h"
#include "engine/physics_world.h"
#include "engine/scene_tree.h"

namespace engine {

using physics_detail::finite;
using physics_detail::from_b2;
using physics_detail::id_of;
using physics_detail::to_b2;

// ---------------------------------------------------------------- RayCast

RayCast::~RayCast() {
    if (world_) world_->remove_ray(*this);
}

void RayCast::set_collision_mask_bit(int bit, bool on) {
    // Box2D keeps categories in 16 bits, so other bit numbers are ignored.
    if (bit < 0 || bit >= 16) return;
    collision_mask = on ? (collision_mask | (1u << bit)) : (collision_mask & ~(1u << bit));
}

Vec2 RayCast::cast_to_global() const {
    return to_global({length, 0.0});
}

void RayCast::force_update() {
    // Cleared before the early return, so a disabled ray reports no hit. The point and normal keep
    // their old values, so they mean something only while is_colliding() is true.
    hit_ = false;
    hit_id_ = {};
    if (!world_ || !enabled) return;
    exclude_.assign(exceptions_.begin(), exceptions_.end());
    if (exclude_parent) {
        // Only the nearest collision object above the ray is left out; one further up can still be
        // hit.
        for (Node* p = parent(); p; p = p->parent()) {
            if (auto* co = dynamic_cast<CollisionObject*>(p)) {
                exclude_.push_back(co->id());
                break;
            }
        }
    }
    auto hit = world_->cast_ray(global_position(), cast_to_global(), collision_mask, collide_with_bodies,
                                collide_with_areas, exclude_);
    if (hit) {
        hit_ = true;
        hit_id_ = hit->collider.id();
        hit_point_ = hit->point;
        hit_normal_ = hit->normal;
    }
}

void RayCast::on_enter_tree() {
    Node2D::on_enter_tree();
    if (tree()) tree()->physics().add_ray(*this);
}

void RayCast::on_exit_tree() {
    if (world_) world_->remove_ray(*this);
    // Without this a ray outside the tree would go on reporting its last hit.
    hit_ = false;
    Node2D::on_exit_tree();
}

// ---------------------------------------------------------------- the world's rays

void PhysicsWorld::update_rays() {
    for (std::size_t i = 0; i < rays_.size(); ++i)
        if (RayCast* r = rays_[i].get()) r->force_update();
}

std::optional<PhysicsWorld::RayHit> PhysicsWorld::cast_ray(Vec2 from, Vec2 to, uint32_t mask, bool bodies,
                                                           bool areas,
                                                           const std::vector<NodeId>& exclude) const {
    if (!finite(from) || !finite(to)) return std::nullopt;
    const b2Vec2 p1 = to_b2(from), p2 = to_b2(to);
    if ((p2 - p1).LengthSquared() <= 0.0f) return std::nullopt;  // Box2D refuses an empty ray
    struct Nearest : b2RayCastCallback {
        uint32_t mask;
        bool bodies, areas;
        const std::vector<NodeId>* exclude;
        b2Fixture* fixture = nullptr;
        b2Vec2 point, normal;
        float ReportFixture(b2Fixture* f, const b2Vec2& pt, const b2Vec2& n, float fraction) override {
            // Returning -1 makes Box2D pass over this fixture and go on with the ray unclipped.
            // Sensors count as areas, other fixtures as bodies.
            if (f->IsSensor() ? !areas : !bodies) return -1.0f;
            if (!(f->GetFilterData().categoryBits & mask)) return -1.0f;
            const NodeId id = id_of(f);
            if (std::find(exclude->begin(), exclude->end(), id) != exclude->end()) return -1.0f;
            // A fixture whose node is gone must not hide a live one behind it.
            if (!NodeRegistry::find(id)) return -1.0f;
            fixture = f;
            point = pt;
            normal = n;
            // Box2D reports fixtures in no set order. After a hit at 0.6 the ray ends there, so a
            // later one at 0.3 replaces it and the last one stored is the nearest.
            return fraction;  // clip the ray here: only nearer hits follow
        }
    } cb;
    cb.mask = mask;
    cb.bodies = bodies;
    cb.areas = areas;
    cb.exclude = &exclude;
    world_->RayCast(&cb, p1, p2);
    if (!cb.fixture) return std::nullopt;
    // The normal is a direction, not a position, so it is copied without the conversion the point
    // gets.
    return RayHit{Handle<CollisionObject>(id_of(cb.fixture)), from_b2(cb.point),
                  Vec2{cb.normal.x, cb.normal.y}};
}

}  // namespace engine
