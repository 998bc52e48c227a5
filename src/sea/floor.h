#pragma once
// The sea floor shared by the dive and the sandbox: lit sand, where things may lie on it, and the
// seaweed meadows that grow on it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas.h"
#include "engine/node2d.h"
#include "engine/random.h"
#include "engine/rect.h"
#include "engine/texture_cache.h"
#include "engine/vec2.h"

namespace sea {

/// Where floor things may lie: a square or a disc around the origin, less a clearing around a point
/// (where the dive starts) and less any holes (the ground a wreck takes).
struct FloorRegion {
    enum class Shape { square, disc };
    Shape shape = Shape::disc;
    double extent = 4300;  // half the square's side, or the disc's radius
    engine::Vec2 clearing_centre{};
    double clearing = 400;
    struct Hole {
        engine::Vec2 centre;
        double radius;
    };
    std::vector<Hole> holes;

    /// Inside the floor by `margin`, and `margin` clear of the clearing and every hole.
    bool contains(engine::Vec2 p, double margin) const;
    /// A point that `contains(p, margin)` accepts, drawn from the shared random source.
    engine::Vec2 random_point(double margin) const { return random_point(margin, engine::rng()); }
    engine::Vec2 random_point(double margin, engine::Random& rng) const;
};

/// A normally distributed offset of spread `sigma` (things that grow or lie in groups).
engine::Vec2 random_spread(double sigma);

/// The sand with sunlight focused by the waves on it: a seamless net of light drifting slowly over the
/// seamless sand, over a square of half side `half_size` around the origin. Both repeat every tile, so
/// one tile of sand with the light at its present offset covers the floor with one plain copy per tile
/// instead of the sand and a blended net over every pixel of the view. The tile is made again when the
/// light has moved a whole pixel, a band of rows per frame for where the light will be once it is
/// whole, so that no frame pays for a whole tile.
class LitFloor : public engine::Node2D {
  public:
    static constexpr double kTile = 512.0;
    static constexpr engine::Vec2 kDrift{9, 5};  // pixels a second
    static constexpr int kBands = 6;             // the light moves under a pixel while a tile is painted

    LitFloor(std::string sand, std::string light, double half_size, int z);

    void process(double delta) override;
    void draw(engine::Canvas& canvas) const override;

    double half_size() const { return half_size_; }

  private:
    using Rect = engine::Rect;
    static double wrap(double v);
    // The light's place within a sand tile, in whole pixels.
    static engine::Vec2 shift_of(engine::Vec2 drift);
    // Calls f for each sand tile (and `extra` more up and left, for the shifted net) that meets `seen`.
    template <class F>
    void each_tile(const Rect& seen, int extra, F&& f) const;

    std::string sand_;
    std::string light_;
    double half_size_;
    engine::Vec2 drift_{};
    mutable engine::BandedTarget tile_{static_cast<int>(kTile), static_cast<int>(kTile), true, kBands};
};

/// Seaweed in meadows: most pieces gather around `meadows` centres drawn in `centres`, one in five
/// stands alone anywhere in `region`, and a ring of plants just outside `region`'s clearing greets the
/// diver at the start. Every piece lies within `region` by 60 px.
std::unique_ptr<engine::Node2D> make_seaweed(const FloorRegion& region, const FloorRegion& centres, int count,
                                             int meadows);

}  // namespace sea
