#pragma once
// A question put over a front screen before a step that cannot be undone: the words, a button that goes
// ahead and one that stays. Keys, a pad, the mouse and a finger answer it alike; the way back (Escape,
// a pad's B) stays.
#include <functional>
#include <string>

#include "engine/node.h"

namespace front {

/// Opens the question over `screen` (as its child "confirm"); `go` runs when the player goes ahead. The
/// focus starts on the button that stays, the safe answer. A question already open is replaced.
void confirm(engine::Node& screen, std::string question, std::string go_text, std::string stay_text,
             std::function<void()> go);

/// The question open over `screen`, or null.
engine::Node* open_question(engine::Node& screen);

}  // namespace front
