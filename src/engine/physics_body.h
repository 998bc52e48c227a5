#pragma once
// Collision objects on Box2D: what bodies and areas share (shapes, layers), moving bodies that slide
// along walls, and static bodies.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node2d.h"
#include "engine/vec2.h"

class b2Body;

namespace engine {

/// 100 pixels make one Box2D meter, so one speed unit (100 px/s) is one meter a second.
inline constexpr double kPixelsPerMeter = 100.0;

class PhysicsWorld;

/// What bodies and areas share: shapes, collision layer and mask bits, a kind tag. The Box2D body exists
/// while the node is in a tree; its user data is the node's id, checked before every use. Contact
/// notices and rays hand over the other side as a CollisionObject, so its `kind` reads without a cast.
///
/// Collision rules: two solid objects collide when each one's mask holds a bit of the other's layer. An area
/// notices an object when the area's mask holds a bit of the object's layer. Bits 0..15.
class CollisionObject : public Node2D {
  public:
    using Node2D::Node2D;
    ~CollisionObject() override;

    /// The word by which others tell what this is ("diver", "shark", "coin", ...).
    std::string kind;

    // --- shapes, in this node's pixels; allowed before or after entering the tree ---
    /// False (and nothing added) for a non-positive radius.
    bool add_circle(double radius, Vec2 offset = {});
    /// A box of the given full size centred at offset, turned by angle; false for a non-positive size.
    bool add_box(Vec2 size, Vec2 offset = {}, double angle = 0.0);
    /// A convex polygon of 3 to 8 points; false for fewer, more, or points with no area.
    bool add_polygon(const std::vector<Vec2>& points);
    void clear_shapes();
    std::size_t shape_count() const { return shapes_.size(); }

    // --- layers ---
    uint32_t collision_layer() const { return layer_; }
    uint32_t collision_mask() const { return mask_; }
    void set_collision_layer(uint32_t bits);
    void set_collision_mask(uint32_t bits);
    void set_collision_layer_bit(int bit, bool on);
    void set_collision_mask_bit(int bit, bool on);
    bool get_collision_layer_bit(int bit) const { return bit >= 0 && bit < 16 && (layer_ >> bit) & 1u; }
    bool get_collision_mask_bit(int bit) const { return bit >= 0 && bit < 16 && (mask_ >> bit) & 1u; }

    /// The Box2D body while in a tree (null otherwise); for special needs only.
    b2Body* b2body() const { return body_; }

  protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    /// Box2D body type and whether the fixtures are sensors, chosen by the subclass.
    virtual int body_type() const = 0;
    virtual bool is_sensor() const { return false; }

  private:
    friend class PhysicsWorld;
    struct Shape {
        enum class Type { Circle, Box, Polygon } type = Type::Circle;
        double radius = 0.0;
        Vec2 offset{};
        Vec2 size{};
        double angle = 0.0;
        std::vector<Vec2> points;
    };
    void create_fixture(const Shape& s);
    void refilter();
    void rebuild_fixtures();

    std::vector<Shape> shapes_;
    uint32_t layer_ = 1;
    uint32_t mask_ = 1;
    b2Body* body_ = nullptr;  // owned by the Box2D world
    NodeId body_id_;          // what body_'s user data points at where a pointer cannot hold the id (32-bit)
    PhysicsWorld* world_ = nullptr;
    std::size_t world_slot_ = 0;
    Vec2 fixture_scale_{1.0, 1.0};  // the node's world scale when its body was made
    bool moving_body_ = false;      // a Body: velocity in, position out
    // Not a Body itself but beneath one (an area riding on a swimmer): placed again right after the
    // step, so its contacts are found where the carrier went in that same tick.
    bool carried_ = false;
    std::size_t carried_slot_ = 0;
    std::size_t mover_slot_ = 0;  // a Body's place in the world's list of bodies it reads back
    // The world transform last given to or taken from Box2D; a difference means the node was moved.
    Vec2 synced_position_{};
    double synced_rotation_ = 0.0;
};

/// A moving body, moved for one tick at a time with a velocity, sliding along what it meets. Its heading is
/// the node's rotation (it never spins from contacts). Setting its position moves it there at once. A body
/// that is not moved in a tick holds its place: others slide along it instead of shoving it away.
class Body : public CollisionObject {
  public:
    using CollisionObject::CollisionObject;
    /// The velocity (px/s) for this tick's physics step; without a call the body stands still.
    void move_for_tick(Vec2 velocity_px_per_s) { pending_velocity_ = velocity_px_per_s; }
    /// The velocity it had in the last step (px/s), after collisions.
    Vec2 velocity() const { return last_velocity_; }

  protected:
    int body_type() const override;

  private:
    friend class PhysicsWorld;
    Vec2 pending_velocity_{};
    Vec2 last_velocity_{};
    bool holding_ = false;  // not moved this tick: weighted so that nothing moving can push it
};

/// A body that never moves by itself (walls, stones, hulls at rest). It may still be placed by code.
class StaticBody : public CollisionObject {
  public:
    using CollisionObject::CollisionObject;

  protected:
    int body_type() const override;
};

}  // namespace engine
