#pragma once
// The water layer: how the sea looks from above the surface or from beneath it. The HUD's dive
// command switches it with watervisible("above_water" | "under_water"). It is the node "water" under
// the dive scene's root.
#include <string>
#include <string_view>

#include "engine/node2d.h"

class WaterLayer : public engine::Node2D {
  public:
    WaterLayer();
    /// "above_water" or "under_water"; anything else is ignored.
    virtual void watervisible(std::string_view view);
    /// The view asked for last.
    const std::string& view() const { return view_; }

  private:
    std::string view_ = "above_water";
};
