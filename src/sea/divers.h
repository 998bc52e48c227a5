#pragma once
// The diver spawner `divers`: stands at the world origin under the dive scene's root, beside `GUI`,
// and creates the diver when play begins.
#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/vec2.h"
#include "global/dive_context.h"

class Divers : public engine::Node2D, public DivePart {
  public:
    /// Where the new diver's body starts: beside the boat at the centre of the sea, clear of its hull.
    static constexpr engine::Vec2 kDiverStart{0, 170};

    Divers();
    /// Creates the diver beneath this node and calls its init(pos). On return the diver is in the
    /// scene, has loaded its skin and listens to the HUD's notices. Empty when no diver could be made.
    engine::Handle<engine::Node2D> generate_diver();
    /// The diver made last, while it lives.
    engine::Handle<engine::Node2D> diver() const { return diver_; }

  private:
    engine::Handle<engine::Node2D> diver_;
};
