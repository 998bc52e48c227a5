#pragma once
// A find the diver can pick up (coins, chests): an area whose pick_up() the diver calls at the end of
// the frame in which its own area met this one.
#include "engine/physics.h"

class Pickup : public engine::Area {
  public:
    using engine::Area::Area;
    /// Adds the find to what the diver carries (the profile's selfscore and finds) and removes it.
    virtual void pick_up() = 0;
};
