#pragma once
// The Box2D world of a scene tree: its step moves the bodies, finds the contacts and updates the rays.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/physics_body.h"
#include "engine/vec2.h"

class b2Body;
class b2World;

namespace engine {

class Area;
class RayCast;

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
        std::uint8_t links = 0;          // 0: too deep to remember, worked out in full every step
        bool fresh = true;               // an object joined it since the last look: taken as moved once
        std::uint64_t looked = 0;        // the step of the last look and what it found
        bool moved = true;
        std::array<Link, 5> link{};
    };
    static constexpr std::uint32_t kNoChain = ~std::uint32_t{0};
    struct Placed {
        CollisionObject* object;  // removed from here before it goes
        b2Body* body;
        bool dynamic;  // Box2D moves it: a body or an area
        bool mover;    // a Body: velocity in, position out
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
