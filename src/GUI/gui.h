#pragma once
// The HUD `GUI`: the dive scene's screen layer. Its notices tell the diver what the player asked
// for; its dive command sends the diver under water or up to the surface.
#include <optional>
#include <string>

#include "engine/canvas.h"
#include "engine/signal.h"

class GUI : public engine::ScreenLayer {
  public:
    GUI();

    // Notices the diver follows; none carries arguments.
    engine::Signal<> heath_exp;     // a health box was used
    engine::Signal<> meat_down;     // drop meat
    engine::Signal<> anchor_down;   // drop an anchor
    engine::Signal<> network_down;  // drop a net
    engine::Signal<> water_diving;  // dive or surface

    /// The dive command.
    void _on_diving_pressed();
    /// Closes the rules panel and starts play.
    void off_rules();
    /// The skip control of the cutscenes.
    void _on_skip_pressed();
    /// The info line: a message for 10 s, or with "" the status line.
    void infoviev(const std::string& message);

    /// The diver's distance to the boat, rounded; unset until the first play tick.
    std::optional<int> distantion_to_ship;
};
