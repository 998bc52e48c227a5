#pragma once
// The game's keys and buttons for its input actions.
#include <vector>

#include "engine/input.h"

/// Arrows and W/A/S/D steer ("ui_left", "ui_right", "ui_up", "ui_down"); Space uses a bandage, or a health
/// box near the boat ("ui_space"); Escape or a phone's back key leaves ("ui_cancel"); 1 or E drops meat
/// ("ui_meat"), 2 or Q an anchor ("ui_anchor"), 3 or R a net ("ui_network"); the right mouse button is
/// "click_right".
const std::vector<engine::ActionBinding>& default_bindings();

/// Makes the game's bindings the shared input map's defaults and applies them. Called at start-up, and
/// by tests that press keys.
void install_default_bindings();
