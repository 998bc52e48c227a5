#pragma once
// Clouds drifting with the wind high above the sea, and the drifters they share with the waves: things
// kept near the view, which come back on its other side once they leave its neighbourhood, so there
// are always some about however far the diver goes.
#include <vector>

#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/rect.h"
#include "engine/sprite.h"
#include "engine/vec2.h"
#include "global/dive_context.h"

class WaterLayer;

namespace sea {

/// The neighbourhood of the view things drift in: the part of the world the last frame showed (or
/// the screen around the point the view follows, before any frame), grown by `margin` on every side.
engine::Rect view_neighbourhood(const engine::Node& node, double margin);
/// `p` moved by whole box sizes into `box` (it leaves one side and comes back on the other).
engine::Vec2 wrap_into_box(engine::Vec2 p, const engine::Rect& box);
/// 0 above water, 1 beneath (the water layer's fade); 0 where there is no water layer.
double under_water_mix(const engine::Handle<WaterLayer>& water);

/// `space_cloud_max` clouds of sizes between `space_cloud_size_min` and `space_cloud_size_max`,
/// drifting at `space_cloud_speed` along the wind (`space_wave_direction`), soft and half transparent,
/// with their shadows on the water (none when shadows are off). Shown from above the water; they fade
/// away while the view goes under water and keep drifting unseen.
class Clouds : public engine::Node2D, public DivePart {
  public:
    static constexpr const char* kLooks[] = {"sea/cloud/cloud.png", "sea/cloud/cloud2.png"};
    static constexpr engine::Vec2 kSize{256, 160};
    static constexpr engine::Vec2 kShadowOffset{260, 260};
    static constexpr float kAlpha = 0.4f;
    static constexpr float kShadowAlpha = 0.15f;
    /// How far around the view the clouds are spread: wide, so that a day's clouds leave open sky.
    static constexpr double kMargin = 1500;

    Clouds();
    void ready() override;
    void process(double delta) override;

    int count() const { return static_cast<int>(clouds_.size()); }
    /// The wind's velocity, world pixels a second.
    engine::Vec2 velocity() const { return velocity_; }

  private:
    struct Cloud {
        engine::Handle<engine::Sprite> picture;
        engine::Handle<engine::Sprite> shadow;  // empty with shadows off
        engine::Vec2 at;
        double pace;  // bigger clouds, lower and nearer, seem to go a little faster
    };
    void place(double delta);
    std::vector<Cloud> clouds_;
    engine::Vec2 velocity_{};
    engine::Handle<WaterLayer> water_;
    double margin_ = 0;
    bool hidden_ = false;  // the pictures are hidden already
};

}  // namespace sea
