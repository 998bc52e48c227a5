#pragma once
// The boat's homing harpoon `bullet`: steers after its shark and ends on touching a shark or the diver,
// when its shark is gone, or when it has flown more than 15 s.
#include "engine/emitter.h"
#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/vec2.h"

/// The harpoon object "object/ship/bullet/bullet", placed at its launch point. Inside it:
///   `bullet_skelet`  the body (kind "bullet") with the harpoon's picture, its wake `water_move` and the
///                    area `A2D` that meets the diver's and the sharks' bodies;
///   `shadow`         the drop shadow.
class bullet : public engine::Node2D {
  public:
    static constexpr const char* kPrefab = "object/ship/bullet/bullet";
    static constexpr const char* kBurst = "object/ship/bullet/shadow_exp";
    /// The longest flight, in seconds.
    static constexpr double kLifetime = 15.0;
    static constexpr int kShadowZ = -9;
    static constexpr int kPictureZ = 6;

    bullet();

    /// The shark it flies at; not owned.
    engine::Handle<engine::Node2D> target_name;
    /// Where the target was last seen.
    engine::Vec2 target_pos{0, 0};
    /// Seconds of flight.
    double tm_suicide = 0.0;

    /// Takes `obj` as the target (before the harpoon joins the world).
    void get_target(engine::Node2D& obj);
    /// Ends the harpoon at the end of the frame, leaving a splash when effects are on. Only the first
    /// call of a harpoon's life acts.
    void kill();
    bool is_killed() const { return killed_; }

    void ready() override;
    void process(double delta) override;
    void _on_A2D_body_entered(engine::CollisionObject& body);

    engine::Body* bullet_skelet() const { return body_.get(); }
    engine::Area* A2D() const { return a2d_.get(); }
    engine::Emitter* water_move() const { return wake_.get(); }
    engine::Sprite* picture() const { return picture_.get(); }
    /// Null once shadows were found off.
    engine::Sprite* shadow() const { return shadow_.get(); }

  private:
    engine::Handle<engine::Body> body_;
    engine::Handle<engine::Area> a2d_;
    engine::Handle<engine::Emitter> wake_;
    engine::Handle<engine::Sprite> picture_;
    engine::Handle<engine::Sprite> shadow_;
    bool killed_ = false;
};

/// Makes "object/ship/bullet/bullet" and its splash "object/ship/bullet/shadow_exp" known to the prefab
/// registry.
void register_bullet_prefabs();
