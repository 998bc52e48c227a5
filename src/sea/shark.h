#pragma once
// A shark: a body tagged "shark" that the diver's area, the boat's ray and the harpoons meet.
#include <string>

#include "engine/physics.h"

class Shark : public engine::Body {
  public:
    explicit Shark(std::string name = "shark");
};
