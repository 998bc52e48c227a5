#pragma once
// "scenery": the floor, stones, wrecks, fish skeletons, seaweed, clouds and waves.
#include "engine/node2d.h"

namespace sea {

class Scenery : public engine::Node2D {
  public:
    Scenery();
};

}  // namespace sea
