#pragma once
// What a harpoon can strike besides the diver: a body that takes the hit itself (the sharks).

class HarpoonTarget {
  public:
    /// Struck by the player's harpoon.
    virtual void harpoon_hit() = 0;

  protected:
    HarpoonTarget() = default;
    ~HarpoonTarget() = default;
};
