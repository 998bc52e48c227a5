#pragma once
// The diver's figure as data: where each part of the figure sheet hangs and turns, the sizes and draw
// orders of the diver's pieces, and the asset paths of its animations and effects.
#include <string>
#include <string_view>
#include <vector>

#include "engine/figure.h"
#include "engine/vec2.h"
#include "object/burst.h"

namespace diver_look {

/// The solid body and the overlap area `A2D` (a little ahead, over head and shoulders).
inline constexpr double kBodyRadius = 22.0;
inline constexpr double kAreaRadius = 40.0;
inline constexpr double kAreaOffset = 8.0;

/// Draw orders: the shadows beneath the figure, the name above everything of the world.
inline constexpr int kShadowZ = -5;
inline constexpr int kBurstZ = 3;
inline constexpr int kNameZ = 40;

inline constexpr engine::Vec2 kNameSize{320, 34};
inline constexpr int kNameFontSize = 22;

inline constexpr const char* kBodyAnimations = "object/diver/diver.anim.json";
inline constexpr const char* kWaterAnimations = "object/diver/water.anim.json";
inline constexpr const char* kBurstAnimations = "object/diver/heath_exp.anim.json";
inline constexpr const char* kBubbles = "object/diver/puzirk.particles.json";
inline constexpr const char* kHandWater = "object/diver/hand_water.particles.json";
inline constexpr const char* kBlood = "object/diver/blood.particles.json";
inline constexpr const char* kDiveSplash = "object/diver/water_diving.particles.json";
inline constexpr const char* kHealSparks = "object/diver/heath.particles.json";
inline constexpr const char* kHealRing = "object/diver/resourse/heal_ring.png";
inline constexpr engine::Vec2 kHealRingSize{128, 128};

/// The burst "object/diver/blood_exp": a dark red cloud spreading in the water.
inline constexpr Burst::Look kBloodBurst{
    "object/diver/resourse/blood_cloud.png",   {128, 128}, 0.35, 1.5, 0.85, 1.8,
    "object/diver/blood_burst.particles.json", 26,         -2};

/// The twelve textured parts on the base joint `fund` and the torso, in the order they are built
/// (parents first). The right half is the left one mirrored at its root joints.
const std::vector<engine::FigurePart>& figure_parts();
/// The seven water overlays, each covering its part with the same piece of the water sheet.
const std::vector<engine::FigurePart>& water_overlays();
/// The figure part of that name, or null.
const engine::FigurePart* find_part(std::string_view name);

std::string figure_texture(int skin);
std::string shadow_texture(int skin);
std::string water_texture(int skin);

}  // namespace diver_look
