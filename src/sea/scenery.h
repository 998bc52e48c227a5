#pragma once
// "scenery": the floor, stones, wrecks, fish skeletons, seaweed, clouds and waves. Laid out once when
// it enters the dive scene, from the day's world values; afterwards only the clouds, the waves and the
// light on the sand move.
#include <vector>

#include "engine/inspect.h"
#include "engine/node2d.h"
#include "engine/vec2.h"
#include "global/dive_context.h"

namespace sea {

class Waves;
class Clouds;

/// The floor is sand out to this distance from the centre (square tiles around it): past what any view
/// shows while the sea is still lit (the light is gone 4850 px out), so no edge of the sand is ever seen.
inline constexpr double kFloorHalfSize = 6144;
/// Things lie on the floor within this distance of the centre.
inline constexpr double kSceneryRadius = 4300;
/// Around the boat and the diver's start nothing lies or grows.
inline constexpr double kStartClearing = 450;
/// How much ground a wreck keeps free of stones, bones and seaweed, from its middle.
inline constexpr double kWreckGround = 380;

class Scenery : public engine::Node2D, public engine::Inspectable, public DivePart {
  public:
    static constexpr const char* kSand = "sandbox/sand.png";
    static constexpr const char* kLight = "sandbox/caustics.png";
    static constexpr const char* kWreck = "sea/wreck/wreck.png";

    Scenery();
    void ready() override;

    /// Where the sunken ships lie (their middles), first wreck first.
    std::vector<engine::Vec2> wrecks() const { return wrecks_; }

    /// What was laid out.
    struct Counts {
        int stones = 0, wrecks = 0, skeletons = 0, seaweed = 0, clouds = 0, waves = 0;
    };
    Counts counts() const;

    void inspect(nlohmann::ordered_json& fields) const override;

  private:
    void lay_out();
    int children_of(const char* part) const;
    std::vector<engine::Vec2> wrecks_;
    engine::Handle<Waves> waves_;
    engine::Handle<Clouds> clouds_;
    bool laid_out_ = false;
};

}  // namespace sea
