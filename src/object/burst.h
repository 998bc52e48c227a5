#pragma once
// A short burst left in the water (blood, a harpoon's splash): a picture that swells and fades and a spray
// of particles; the burst removes itself once both are over.
#include <string>

#include "engine/emitter.h"
#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/sprite.h"
#include "engine/vec2.h"

/// A burst that plays once where it is placed and then removes itself.
class Burst : public engine::Node2D {
  public:
    struct Look {
        const char* picture;        // asset path of the swelling picture
        engine::Vec2 picture_size;  // its size in image pixels
        double grow_from, grow_to;  // its scale at the start and at the end of its life
        double opacity;             // its opacity at the start; it fades to nothing
        double life;                // seconds
        const char* particles;      // the spray's particle file
        int count;                  // particles thrown at once
        int z;                      // draw order
    };

    Burst(std::string name, const Look& look);

    void ready() override;
    void process(double delta) override;

    /// Seconds since it entered the scene.
    double age() const { return age_; }
    engine::Sprite* picture() const { return picture_.get(); }
    engine::Emitter* spray() const { return spray_.get(); }

  private:
    Look look_;
    double age_ = 0.0;
    engine::Handle<engine::Sprite> picture_;
    engine::Handle<engine::Emitter> spray_;
};
