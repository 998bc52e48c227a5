#pragma once
// The dive context: how the parts of one dive reach each other. The dive driver makes it when it
// builds the dive scene and hands it to each part as the part is made (hand_dive); a part that makes
// parts of its own later (the spawner its diver, the diver its drops, the scenery its clouds) hands
// it on to them. No part walks up the tree or looks another up by name to find it. It knows the
// parts only by forward declarations, so the boat, the diver, the sea and the HUD can all include it
// without including each other.
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/handle.h"
#include "engine/node.h"
#include "engine/node2d.h"
#include "engine/random.h"
#include "engine/signal.h"

class diver;
class WaterLayer;
namespace sea {
class Sharks;
}

/// What the dive's parts may ask of the HUD, and the notices it gives the diver.
class HudPort {
  public:
    // Notices the diver follows; none carries arguments, each is delivered at once.
    engine::Signal<> heath_exp;     // a health box was used
    engine::Signal<> meat_down;     // drop meat
    engine::Signal<> anchor_down;   // drop an anchor
    engine::Signal<> network_down;  // drop a net
    engine::Signal<> water_diving;  // dive or surface

    /// The info line: a message for 10 s, or with "" the status line.
    virtual void infoviev(const std::string& message) = 0;
    /// Tints the info line.
    virtual void tint_info(engine::Color color) = 0;
    /// The dive command: dive from the surface or surface, then rest the dive button.
    virtual void _on_diving_pressed() = 0;

  protected:
    HudPort() = default;
    ~HudPort() = default;
};

/// One dive's meeting point. Each handle is empty until its part has joined, and tells when the part
/// is gone.
struct DiveContext {
    /// The HUD (a node that is a HudPort).
    engine::Handle<engine::Node> hud;
    /// The water layer: the water view switch (watervisible) and how far under water the view is.
    engine::Handle<WaterLayer> water;
    /// The diver in play; the spawner sets it as it makes one.
    engine::Handle<diver> diver_node;
    /// The boat's hull, which sails.
    engine::Handle<engine::Node2D> boat_hull;
    /// The sea's sharks (meat in the water draws them).
    engine::Handle<sea::Sharks> sharks;

    /// Raised when the sea's play-time life begins (at play entry, or when the rules panel closes).
    engine::Signal<> start_game;
    bool game_started = false;
    void raise_start_game();

    /// The random streams of the rules and of the looks (see engine/random.h).
    engine::Random* rules = &engine::rng();
    engine::Random* looks = &engine::looks_rng();

    /// The HUD while it exists, else null.
    HudPort* hud_port() const;
};

/// A part of the dive: it keeps the context it was handed.
class DivePart {
  public:
    /// Takes the dive's context; called before the part enters the tree (hand_dive).
    virtual void join_dive(const std::shared_ptr<DiveContext>& dive) { dive_ = dive; }
    /// The dive this part belongs to, or null for a part standing alone.
    DiveContext* dive() const { return dive_.get(); }
    const std::shared_ptr<DiveContext>& dive_context() const { return dive_; }
    /// The dive's streams, or the shared ones for a part standing alone.
    engine::Random& rules_rng() const { return dive_ ? *dive_->rules : engine::rng(); }
    engine::Random& looks_rng() const { return dive_ ? *dive_->looks : engine::looks_rng(); }

  protected:
    DivePart() = default;
    ~DivePart() = default;

  private:
    std::shared_ptr<DiveContext> dive_;
};

/// This dive opens with its intro: the first dive after start-up or a win, never on the endless day.
bool intro_runs();

/// Hands `dive` to `node` and to every part beneath it (what a factory just made); a null `dive`
/// hands nothing.
void hand_dive(engine::Node& node, const std::shared_ptr<DiveContext>& dive);
