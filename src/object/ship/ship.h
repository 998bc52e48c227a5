#pragma once
// The boat `ship`: sails in during the intro, wanders in play, holds at a dropped anchor, shoots homing
// harpoons at sharks its turning ray meets, sails out in the outro; stands in for the player's position
// outside play, runs its motor sound, shows its wake and shadow, and sends a surfaced diver under water
// when it runs into them.
#include <array>
#include <string>
#include <string_view>

#include "engine/camera.h"
#include "engine/emitter.h"
#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/physics.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/timer.h"
#include "engine/vec2.h"
#include "global/dive_context.h"

struct Profile;

/// The boat object "object/ship/ship", standing at the world origin. Inside it:
///   `KB2D`    the hull (a moving body) carrying the ray `RCShark`, the camera `Cam`, the motor sound
///             `Audio` and its `Timer`, the wake group `particles` (`PC` astern, `PL` and `PR` at the bow),
///             the boat's picture `ship` with its decorations `item1` (a red and white lifebuoy on the
///             wheelhouse roof) and `item6` (a chest on the foredeck), the area `A2D` tagged "ship" where
///             the diver delivers, and the area `A2DDiver` that meets the diver's body;
///   `shadow`  the drop shadow on the sea floor.
/// The two areas ride on the hull, so they are the hull's children.
class ship : public engine::Node2D, public DivePart {
  public:
    static constexpr const char* kPrefab = "object/ship/ship";
    static constexpr engine::Vec2 height_shadow{40, 40};
    /// Where the hull lies when the boat is made: the edge of the sea, west of the centre.
    static constexpr engine::Vec2 kStart{-5000, 0};
    /// Where it starts a dive without the intro: beside the centre, as the dive driver puts it.
    static constexpr engine::Vec2 kStartWithoutIntro{-5, 0};
    /// Seconds the start or stop sound plays before the running sound follows (or silence).
    static constexpr double kMotorSeconds = 9.7;
    /// Draw orders: the shadow on the floor, the wake on the water, the hull above a surfaced diver.
    static constexpr int kShadowZ = -9;
    static constexpr int kWakeZ = 3;
    static constexpr int kHullZ = 4;

    ship();

    /// The harpoon's prefab.
    std::string bullet = "object/ship/bullet/bullet";
    engine::Vec2 target_point{0, 0};
    /// The wander interval in force, in seconds.
    double random = 1.0;
    double speed = 0.0;
    /// Wander timer and attack timer, in seconds.
    double tm = 0.0;
    double ta = 0.0;
    /// The hull is more than 100 px from its target.
    bool move = false;
    /// The boat steers.
    bool move_lock = false;
    /// The last phase whose entry actions ran.
    int memsp = -1;
    /// What the ray met last.
    engine::Handle<engine::CollisionObject> obj_new;
    /// The last motor sound state, "start" or "stop".
    std::string mem;

    void ready() override;
    void process(double delta) override;

    /// Entry actions of phase `s`, once per change of phase.
    void sp(int s);
    /// Shoots a harpoon at `obj` when the attack timer allows.
    void attack(engine::CollisionObject& obj);
    /// Motor sound state "start" or "stop".
    void ship_engine(std::string_view b);
    void _on_Timer_timeout();
    void _on_A2DDiver_body_entered(engine::CollisionObject& body);

    // --- elements (null once gone) ---
    engine::Body* KB2D() const { return hull_.get(); }
    /// Joins the dive: the dive's boat is this hull.
    void join_dive(const std::shared_ptr<DiveContext>& dive) override;
    engine::RayCast* RCShark() const { return ray_.get(); }
    engine::Camera* Cam() const { return cam_.get(); }
    engine::SoundPlayer* Audio() const { return audio_.get(); }
    engine::Timer* timer() const { return timer_.get(); }
    engine::Sprite* picture() const { return picture_.get(); }
    engine::Sprite* item1() const { return item1_.get(); }
    engine::Sprite* item6() const { return item6_.get(); }
    /// Null once shadows were found off.
    engine::Sprite* shadow() const { return shadow_.get(); }
    engine::Area* area() const { return area_.get(); }
    engine::Area* A2DDiver() const { return a2d_diver_.get(); }
    /// `PC`, `PL` or `PR`.
    engine::Emitter* wake(std::string_view name) const;
    /// False when nobody was signed in at start-up: then the boat does nothing at all.
    bool is_active() const { return active_; }

  private:
    Profile* profile() const;
    void play_rules(double delta, Profile& p);
    /// The hull's world position into `ship_position` (and, outside play, the profile's `position`).
    void publish_position();
    void set_wake(bool on);

    engine::Handle<engine::Body> hull_;
    engine::Handle<engine::RayCast> ray_;
    engine::Handle<engine::Camera> cam_;
    engine::Handle<engine::SoundPlayer> audio_;
    engine::Handle<engine::Timer> timer_;
    engine::Handle<engine::Node2D> wake_;
    std::array<engine::Handle<engine::Emitter>, 3> wakes_{};
    engine::Handle<engine::Sprite> picture_;
    engine::Handle<engine::Sprite> item1_;
    engine::Handle<engine::Sprite> item6_;
    engine::Handle<engine::Sprite> shadow_;
    engine::Handle<engine::Area> area_;
    engine::Handle<engine::Area> a2d_diver_;
    bool active_ = false;
};

/// Makes "object/ship/ship" known to the prefab registry.
void register_ship_prefab();
