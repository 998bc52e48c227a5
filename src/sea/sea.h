#pragma once
// The sea population: everything in the dive scene besides the diver, the boat, its harpoons and the
// HUD. The node "sea" stands under the dive scene's root; it lays out the floor and its scenery when
// it enters the scene, and begins the sea's play-time life (sharks hunting, coins coming back) when the
// driver raises `start_game`.
//
// Its parts, each a node of its own beneath "sea":
//   "scenery"  the floor, stones, wrecks, fish skeletons, seaweed, clouds and waves (sea/scenery.h)
//   "sharks"   the sharks (sea/sharks.h)
//   "finds"    coins and chests (sea/finds.h)
// The drops (meat, nets, anchors) are prefabs of their own (sea/drops.h); the diver places them.
#include <optional>

#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/signal.h"
#include "engine/vec2.h"
#include "global/dive_context.h"

namespace sea {

// Draw orders in the dive scene (z adds up along the tree; the diver stands at 0 at the surface and
// at -3 under water, the boat's hull at 4). The water layer's surface lies between what is under water
// and what is above it.
inline constexpr int kFloorZ = -100;     // sand and its light
inline constexpr int kFloorDecoZ = -40;  // stones, skeletons, wrecks' shadows
inline constexpr int kWreckZ = -30;
inline constexpr int kFindZ = -14;  // coins and chests lie on the floor, beneath the seaweed
inline constexpr int kSharkShadowZ = -13;
inline constexpr int kSharkZ = -6;    // above the seaweed (-10), below a diving diver (-3)
inline constexpr int kDropZ = -7;     // meat, nets, anchors
inline constexpr int kWaterZ = -2;    // the water layer's surface / under-water tint
inline constexpr int kSurfaceZ = -1;  // waves and cloud shadows on the surface
inline constexpr int kCloudZ = 30;    // clouds above everything of the world

/// Where the sea grows dark, and where a dive ends by leaving it.
inline constexpr double kDarkRadius = 4000;
inline constexpr double kEdgeRadius = 5000;

/// What the sea needs to know of the diver, read fresh each time it is asked.
struct DiverView {
    engine::Vec2 position;  // the diver's body, world pixels
    bool under_water = false;
    bool hidden = false;  // wears the skin that hides it from sharks (skin 6)
};

/// The diver of this dive, while one exists in play (none without a dive).
std::optional<DiverView> find_diver(const DiveContext* dive);

class Sea : public engine::Node2D, public DivePart {
  public:
    static constexpr const char* kPrefab = "sea/sea";
    Sea();

    /// Raised once when the sea's play-time life begins (the driver's `start_game`).
    engine::Signal<> started;
    bool has_started() const { return started_; }
    /// Begins play-time life; called by the driver's `start_game` (later calls do nothing).
    void start();

    void ready() override;

  private:
    bool started_ = false;
};

}  // namespace sea

/// Makes "sea/sea" and the drops' prefabs known to the shared prefab registry (safe to call again).
void register_sea_prefabs();
