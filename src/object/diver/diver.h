#pragma once
// The diver: the player's figure in play. It steers by keys or touch, swims at the surface or under
// water, breathes, bleeds, is bitten, picks up finds, delivers them at the boat, drops what the HUD asks
// for and ends the dive by death, by leaving the sea or by meeting the day's coin target.
#include <array>
#include <string>
#include <string_view>

#include "engine/animation.h"
#include "engine/camera.h"
#include "engine/emitter.h"
#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/physics.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/vec2.h"
#include "engine/widgets.h"
#include "global/dive_context.h"

struct Profile;

/// The diver object "object/diver/diver": a container that stays where the spawner put it (its position
/// is the base point of steering) holding
///   `skelet_diver`  the body (kind "diver"): the jointed figure on the base joint `fund`, the area `A2D`,
///                   the players `Anim` (body animation) and `Anim2` (water animation), the camera `Cam`
///                   and the emitter group `particles` (`blood`, `water_diving`, the health-box burst
///                   `heath_exp` with `heath`, `Anim`, `Audio`);
///   `skelet_shadow` the twelve part shadows side by side;
///   `name`          the name label with its text `info`;
///   `audio_diving`  the diving sound.
/// The figure's twelve parts: `hand` (the head with its mask, where the bubbles `puzirk` rise), `tors`
/// (the torso with the tank), and per half `ruka` (upper arm), `kist` (forearm and glove, with the hand
/// water `l_water` / `r_wate`), `bedr` (thigh), `stup` (shin), `last` (fin). The right half is the left
/// one mirrored. Torso and legs carry the water overlays (`tors_water`, `l_bedr_water`, ...).
class diver : public engine::Node2D, public DivePart {
  public:
    using DivePart::dive;  // the dive it belongs to, beside dive(under, ...) below
    static constexpr const char* kPrefab = "object/diver/diver";
    static constexpr const char* kFigurePrefix = "object/diver/resourse/diver_texture_";
    static constexpr const char* kShadowPrefix = "object/diver/resourse/diver_texture_shadow_";
    static constexpr const char* kWaterPrefix = "object/diver/resourse/diver_texture_water_";
    static constexpr const char* kAnimations = "object/diver/diver.anim.json";
    static constexpr const char* kBloodBurst = "object/diver/blood_exp";
    /// Idle speed: an unsteered diver still drifts toward its steering point.
    static constexpr double speed_static = 0.1;
    /// The figure's parts, with the shadow part of each (same name) and the parts under water overlays.
    static constexpr std::array<const char*, 12> kParts = {"hand",   "tors",   "l_ruka", "r_ruka",
                                                           "l_kist", "r_kist", "l_bedr", "r_bedr",
                                                           "l_stup", "r_stup", "l_last", "r_last"};
    static constexpr std::array<const char*, 7> kWaterOverlays = {
        "tors_water",   "l_bedr_water", "r_bedr_water", "l_stup_water",
        "r_stup_water", "l_last_water", "r_last_water"};
    /// Draw orders of the diver object at the surface and under water.
    static constexpr int kZAboveWater = 0;
    static constexpr int kZUnderWater = -3;

    diver();

    /// Steering direction: a unit vector from touch, parts of -1, 0 or 1 from the keys.
    engine::Vec2 vect{1, 0};
    /// Swim speed in speed units.
    double speed = speed_static;
    /// Steering mark: (0, 0) while not steered; a touch-down point, or (1, 1) for keys.
    engine::Vec2 onclick_pos{0, 0};
    /// The last drag point that turned the direction.
    engine::Vec2 offclick_pos{0, 0};
    /// The touch that steers, -1 for none.
    int evt_index = -1;
    /// Shark bodies touching the area `A2D` now.
    int evil_ob = 0;
    /// The diving sound state last set (0 to 3).
    int i_aud = 0;

    /// Sets the name label to the player's name and places the body at `pos` within this object.
    void init(engine::Vec2 pos);

    void ready() override;
    void process(double delta) override;
    void input(const engine::InputEvent& event) override;

    /// Delivery at the boat: carried coins once, carried finds at every delivery.
    void transfer();

    // --- the look ---
    /// Textures of skin `skin` on every part, shadow and overlay; for skins 1 to 8 also the modifiers.
    void loadskin(double skin);
    void zoom_set();
    /// Picks the body animation for the speed and the water, and its playback speed.
    void anim_stat();
    /// Plays `name` on the body animation (channel 1) or the water animation (other channels) if it is
    /// not the one remembered.
    void anim_engine(std::string_view name, int i);
    /// Diving sound: 0 stop, 1 surfacing, 2 diving, 3 swimming at the surface.
    void audio_diving(int obplay);
    /// The hand water, while stroking at the surface.
    void effect_control();
    /// Flips the dive splash `water_diving` on or off.
    void effect_control_water_diving();

    // --- the HUD's notices ---
    void _on_GUI_heath_exp();
    void _on_GUI_meat_down();
    void _on_GUI_anchor_down();
    void _on_GUI_network_down();
    void _on_GUI_water_diving();

    // --- contacts of A2D ---
    void _on_A2D_area_entered(engine::Area& area);
    void _on_A2D_area_exited(engine::Area& area);
    void _on_A2D_body_entered(engine::CollisionObject& body);
    void _on_A2D_body_exited(engine::CollisionObject& body);

    // --- elements (null once gone) ---
    engine::Body* skelet_diver() const { return body_.get(); }
    engine::Area* A2D() const { return a2d_.get(); }
    /// Null when shadows are off (the group is removed for good).
    engine::Node2D* skelet_shadow() const { return shadow_group_.get(); }
    engine::Camera* camera() const { return cam_.get(); }
    engine::AnimationPlayer* anim() const { return anim_.get(); }
    engine::AnimationPlayer* anim2() const { return anim2_.get(); }
    engine::SoundPlayer* sound() const { return audio_.get(); }
    engine::Label* name_label() const { return info_.get(); }
    engine::Node2D* name_node() const { return name_.get(); }
    /// How far above the body the name rides, in world pixels: 150, less in a closer view.
    double name_lift() const;
    static constexpr double kNameLift = 150;
    /// A part, overlay or emitter of the body by name ("l_kist", "tors_water", "puzirk", "blood", ...).
    engine::Node2D* part(std::string_view name) const;
    engine::Emitter* emitter(std::string_view name) const;
    /// A shadow part by the name of its part.
    engine::Sprite* shadow_part(std::string_view name) const;
    /// False when nobody was signed in at start-up: then the diver does nothing at all.
    bool is_active() const { return active_; }

  private:
    Profile* profile() const;
    /// To under water (true) or to the surface; the surfacing refused beneath the boat unless `force`.
    void dive(bool under, bool force);
    /// The body's world position into the profile's `position`.
    void publish_position();
    /// Creates a drop prefab at `at` beside the diver; false when it could not be made.
    bool drop(const char* prefab, engine::Vec2 at);
    void place_shadows();
    void set_emitting(std::string_view name, bool on);
    void build();
    // The look's share of build(), each in its place among the body's children (diver_drawing.cpp).
    void build_figure(engine::Body& body);
    void build_animations(engine::Body& body);
    void build_effects(engine::Body& body);
    void build_shadows();
    void build_name();
    /// Textures of skin `skin` (as its paths spell it) on every part, shadow and overlay.
    void dress(const std::string& skin);

    engine::Handle<engine::Body> body_;
    engine::Handle<engine::Area> a2d_;
    engine::Handle<engine::Node2D> shadow_group_;
    engine::Handle<engine::Camera> cam_;
    engine::Handle<engine::AnimationPlayer> anim_;
    engine::Handle<engine::AnimationPlayer> anim2_;
    engine::Handle<engine::AnimationPlayer> burst_anim_;
    engine::Handle<engine::SoundPlayer> burst_audio_;
    engine::Handle<engine::SoundPlayer> audio_;
    engine::Handle<engine::Node2D> name_;
    engine::Handle<engine::Label> info_;
    std::array<engine::Handle<engine::Sprite>, 12> parts_{};
    std::array<engine::Handle<engine::Sprite>, 12> shadows_{};
    std::array<engine::Handle<engine::Sprite>, 7> overlays_{};
    bool active_ = false;
};

/// Makes "object/diver/diver" and the blood burst "object/diver/blood_exp" known to the prefab registry.
void register_diver_prefabs();
