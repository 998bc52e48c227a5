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

/// Signing out or quitting forgets what is only in memory. When the last save of the profile failed,
/// it is saved once more first, and when that fails too the player is asked (`question_key`, with
/// `go_key` on the way ahead) before it is lost. True when `go` ran at once, false while asking.
bool leave(engine::Node& screen, const char* question_key, const char* go_key, std::function<void()> go);

/// The answer to a close of the window (the program's "may it close now?"): on a front screen the same
/// as the menu's Quit (a last save, and a question when that fails; a second close while a question is
/// open quits); anywhere else (a dive) yes.
bool may_close(engine::Node* scene);

}  // namespace front
