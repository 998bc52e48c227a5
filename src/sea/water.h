#pragma once
// The water layer: how the sea looks from above the surface or from beneath it. The HUD's dive
// command switches it with watervisible("above_water" | "under_water"). It is the node "water" under
// the dive scene's root, drawn between what lies under water and what stays above it.
//
// Above water it lays a bright, slowly glinting tint over the floor; under water a deeper colour with
// shafts of sunlight and drifting motes. The two cross-fade for kFade seconds. It costs one
// translucent colour over the view and a few small pictures a frame.
#include <memory>
#include <string>
#include <string_view>

#include "engine/color.h"
#include "engine/node2d.h"
#include "engine/texture_cache.h"

class WaterLayer : public engine::Node2D {
  public:
    static constexpr double kFade = 0.4;
    static constexpr const char* kMote = "sea/water/mote.png";
    static constexpr const char* kGlint = "sea/water/glint.png";

    WaterLayer();
    /// "above_water" or "under_water"; anything else is ignored.
    virtual void watervisible(std::string_view view);
    /// The view asked for last.
    const std::string& view() const { return view_; }
    /// How far the look has gone under water: 0 above, 1 beneath, in between while it fades.
    double under_mix() const { return mix_; }

    void process(double delta) override;
    void draw(engine::Canvas& canvas) const override;

  private:
    void draw_surface(engine::Canvas& canvas, const engine::Rect& seen, double weight) const;
    void draw_depths(engine::Canvas& canvas, const engine::Rect& seen, double weight) const;
    /// Lays `colour` over the world rectangle `r`: blended straight into the output where the canvas
    /// can (a software renderer); else copies of an opaque tile of that colour, faded by the colour's
    /// alpha, which a software renderer drawing into a texture blends several times faster than it
    /// fills a translucent rectangle; a plain fill where pictures cannot be drawn into.
    void cover(engine::Canvas& canvas, std::unique_ptr<engine::Texture>& tile, engine::Color& painted,
               const engine::Rect& r, engine::Color colour) const;

    std::string view_ = "above_water";
    double mix_ = 0.0;
    double time_ = 0.0;  // drives the glints, rays and motes; stands still with effects off
    // The tiles of the water's colour and of the sunlight, and the colours they were painted in.
    mutable std::unique_ptr<engine::Texture> water_tile_;
    mutable std::unique_ptr<engine::Texture> light_tile_;
    mutable engine::Color water_painted_ = engine::Color::transparent();
    mutable engine::Color light_painted_ = engine::Color::transparent();
    mutable bool no_tiles_ = false;
};
