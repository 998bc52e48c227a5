#pragma once
// Physics on Box2D: moving bodies that slide along walls, static bodies, overlap areas and rays.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/signal.h"
#include "engine/vec2.h"

class b2Body;
class b2World;

namespace engine {

/// 100 pixels make one Box2D meter, so one speed unit (100 px/s) is one meter a second.
inline constexpr double kPixelsPerMeter = 100.0;

class PhysicsWorld;
class Area;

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

/// An overlap sensor. Enter and leave notices come after the physics step of the tick in which the two
/// sides came to overlap or parted, also when this area rides on a moving body; a leave is also
/// reported when either side leaves the tree. Each node is reported once however many shapes overlap.
class Area : public CollisionObject {
  public:
    using CollisionObject::CollisionObject;

    Signal<CollisionObject&> body_entered;  // a Body or StaticBody
    Signal<CollisionObject&> body_exited;
    Signal<Area&> area_entered;
    Signal<Area&> area_exited;

    /// What overlaps now (live nodes only).
    std::vector<CollisionObject*> overlapping_bodies() const;
    std::vector<Area*> overlapping_areas() const;
    bool overlaps(const Node& node) const;

  protected:
    int body_type() const override;
    bool is_sensor() const override { return true; }
    void on_exit_tree() override;

  private:
    friend class PhysicsWorld;
    struct Overlap {
        NodeId id;
        int count;  // shape pairs touching
        bool is_area;
    };
    std::vector<Overlap> overlaps_;
};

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

/// The Box2D world of one scene tree (zero gravity). Contacts are recorded by the listener during the step
/// and delivered afterwards; bodies are created and destroyed only outside the step.
class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Moved nodes to Box2D, one step of kTickSeconds, positions back to the nodes, carried objects after
    /// their carriers, contacts at the new places, rays, then notices.
    void step();
    b2World& world() { return *world_; }

    struct RayHit {
        Handle<CollisionObject> collider;
        Vec2 point;
        Vec2 normal;
    };
    /// The nearest solid object (or area, if asked) on the segment whose layer meets the mask.
    std::optional<RayHit> cast_ray(Vec2 from, Vec2 to, uint32_t mask, bool bodies = true, bool areas = false,
                                   const std::vector<NodeId>& exclude = {}) const;

    std::size_t object_count() const { return objects_.size(); }
    /// Box2D steps taken so far: a step in which nothing is awake and nothing was made, moved or
    /// changed since the last one is left out (it would change nothing).
    std::uint64_t box2d_steps() const { return steps_; }

  private:
    friend class CollisionObject;
    friend class Area;
    friend class RayCast;
    friend class SceneTree;
    class Listener;
    struct ContactEvent {
        bool begin;
        NodeId area;
        NodeId other;
        bool other_is_area;
    };

    void add_object(CollisionObject& obj);
    /// Takes the object's body out of the world; `report` sends the leave notices (not from a destructor).
    void remove_object(CollisionObject& obj, bool report);
    /// Wakes sleeping bodies around a body so they notice it (a new or moved static object).
    void wake_around(b2Body* body);
    void add_ray(RayCast& ray);
    void remove_ray(RayCast& ray);
    void sync_to_box2d();
    /// True when some moving body was awake in the step (so contacts may have changed).
    bool sync_from_box2d();
    /// Gives Box2D the new places of the carried objects; true when any of them moved.
    bool place_carried();
    void hold_still(Body& body, bool hold);
    void update_rays();
    void deliver_contacts();
    /// Before an object's body is destroyed: leaves for every area overlapping it, and its own if an area.
    void report_leaves_of(CollisionObject& obj);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Handle<CollisionObject>> objects_;
    std::vector<Handle<CollisionObject>> carried_;
    // Beside each object (same order): where it stood when last synced, with what the step needs of it,
    // and the chain of Node2D parents it hangs under, shared by every object under the same parent (the
    // stones, coins and wrecks of a sea share one). Kept in rows so the step reads them straight through
    // and looks at an object itself only for its own place; a chain is looked at once a step however
    // many objects hang under it. So a resting stone, a sleeping body or a quiet coin costs a few
    // comparisons. (A node that changes parents leaves the tree and enters it again, which makes its
    // row afresh.)
    struct Link {
        const Node2D* node;
        Vec2 position;
        double rotation;
        Vec2 scale;
    };
    struct Chain {
        const Node2D* parent = nullptr;  // the nearest one, by which objects find their chain
        std::uint32_t users = 0;         // rows hanging under it; freed at none
        std::uint8_t links = 0;   // 0: too deep to remember, worked out in full every step
        bool fresh = true;        // an object joined it since the last look: taken as moved once
        std::uint64_t looked = 0; // the step of the last look and what it found
        bool moved = true;
        std::array<Link, 5> link{};
    };
    static constexpr std::uint32_t kNoChain = ~std::uint32_t{0};
    struct Placed {
        CollisionObject* object;  // removed from here before it goes
        b2Body* body;
        bool dynamic;             // Box2D moves it: a body or an area
        bool mover;               // a Body: velocity in, position out
        std::uint32_t chain = kNoChain;
        Link own{};
    };
    std::vector<Placed> placed_;
    std::vector<Chain> chains_;
    std::vector<std::uint32_t> free_chains_;
    std::unordered_map<const Node2D*, std::uint32_t> chain_of_;  // by the nearest Node2D parent
    std::uint64_t sync_round_ = 0;
    /// Whether an object and its parents stand as they were when last remembered.
    bool unchanged(const Placed& p);
    bool chain_moved(Chain& c);
    static void remember(Placed& p);
    void join_chain(Placed& p);
    void leave_chain(const Placed& p);
    std::vector<Handle<CollisionObject>> movers_;  // the Bodies: only they are moved by Box2D
    std::vector<Handle<RayCast>> rays_;
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> delivering_;
    bool quiet_ = false;  // the tree is being torn down: no more notices to game code
    // Box2D has work: a body is awake, or bodies, fixtures or filters were made, moved or changed
    // since the last step.
    bool changed_ = true;
    std::uint64_t steps_ = 0;
};

}  // namespace engine
