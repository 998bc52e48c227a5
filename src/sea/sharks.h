#pragma once
// "sharks": the sharks: they roam, hunt the diver, guard the wrecks, go for meat and die in nets and by harpoons.
#include "engine/node2d.h"

namespace sea {

class Sharks : public engine::Node2D {
  public:
    Sharks();
};

}  // namespace sea
