#pragma once
// Areas: overlap sensors that tell what comes into them and what leaves.
#include <vector>

#include "engine/physics_body.h"
#include "engine/signal.h"

namespace engine {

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

}  // namespace engine
