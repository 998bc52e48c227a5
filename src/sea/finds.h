#pragma once
// "finds": coins and chests on the sea floor.
#include "engine/node2d.h"

namespace sea {

class Finds : public engine::Node2D {
  public:
    Finds();
};

}  // namespace sea
