#pragma once
// The seaweed `grass`: one plant of the shared atlas at a random size, with a drop shadow and a sway.
#include <array>

#include "engine/animation.h"
#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/rect.h"
#include "engine/sprite.h"

/// Sea-floor decoration. Everything is decided once, when it enters the scene; afterwards it only sways.
/// Children: the plant picture "grass", its shadow "shadow" (gone when shadows are off) and the
/// animation player "Anim" holding the sway "dunamicgrass".
class grass : public engine::Node2D {
  public:
    static constexpr const char* kAtlas = "object/grass/resourse/grass.png";
    static constexpr const char* kShadowAtlas = "object/grass/resourse/grass_shadow.png";
    static constexpr const char* kAnimations = "object/grass/grass.anim.json";
    static constexpr const char* kSway = "dunamicgrass";
    static constexpr const char* kPrefab = "object/grass/grass";
    /// The plant cells of the atlas, variant 1 first.
    static constexpr std::array<engine::Rect, 6> kRegions{{
        {0, 40, 199, 184},
        {220, 0, 204, 245},
        {430, 39, 218, 175},
        {4, 278, 172, 162},
        {188, 252, 236, 214},
        {448, 264, 202, 174},
    }};
    static constexpr double kSizeMin = 0.6;
    static constexpr double kSizeMax = 1.5;
    /// Shadows lie on the floor beneath every plant.
    static constexpr int kShadowZ = -20;
    static constexpr int kPlantZ = -10;

    grass();

    void ready() override;

    /// The drawn plant shape, 1 to 6 (0 before the piece entered a scene).
    int variant() const { return variant_; }
    /// The drawn size factor, shared by plant and shadow (0 before the piece entered a scene).
    double size_factor() const { return size_; }

    engine::Sprite& plant() const { return *plant_.get(); }
    /// Null once shadows were found off.
    engine::Sprite* shadow() const { return shadow_.get(); }
    engine::AnimationPlayer& anim() const { return *anim_.get(); }

  private:
    engine::Handle<engine::Sprite> plant_;
    engine::Handle<engine::Sprite> shadow_;
    engine::Handle<engine::AnimationPlayer> anim_;
    int variant_ = 0;
    double size_ = 0.0;
};

/// Makes "object/grass/grass" known to the shared prefab registry (safe to call more than once).
void register_grass_prefab();
