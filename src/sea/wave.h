#pragma once
// Waves: light crests moving across the surface near the view, seen from above the water only.
#include <vector>

#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/sprite.h"
#include "engine/vec2.h"
#include "global/dive_context.h"

class WaterLayer;

namespace sea {

/// `space_wave_i` crests travelling along `space_wave_direction` at `space_wave_speed`. Each rises and
/// fades over its life and is then taken up again somewhere else near the view, as is one the view
/// leaves behind. They fade away while the view goes under water.
class Waves : public engine::Node2D, public DivePart {
  public:
    static constexpr const char* kCrest = "sea/wave/crest.png";
    static constexpr engine::Vec2 kSize{220, 40};
    static constexpr double kMargin = 900;
    static constexpr float kAlpha = 0.7f;

    Waves();
    void ready() override;
    void process(double delta) override;

    int count() const { return static_cast<int>(crests_.size()); }
    engine::Vec2 velocity() const { return velocity_; }

  private:
    struct Crest {
        engine::Handle<engine::Sprite> picture;
        engine::Vec2 at;
        double age;   // seconds
        double life;  // seconds
    };
    void respawn(Crest& c, bool anywhere_in_life);
    void place(double delta);
    std::vector<Crest> crests_;
    engine::Vec2 velocity_{};
    engine::Handle<WaterLayer> water_;
    bool hidden_ = false;  // the pictures are hidden already
};

}  // namespace sea
