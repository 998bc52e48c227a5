#include "sea/water.h"

WaterLayer::WaterLayer() : engine::Node2D("water") {}

void WaterLayer::watervisible(std::string_view view) {
    if (view == "above_water" || view == "under_water") view_ = std::string(view);
}
