#pragma once
// `Game`: the root of the dive scene ("game/game"), driving one dive through intro, play and outro.
#include <string>

#include "engine/node2d.h"
#include "engine/signal.h"

class Game : public engine::Node2D {
  public:
    Game();

    /// Raised when the sea's play-time life begins (at play entry, or when the rules panel closes).
    engine::Signal<> start_game;
    void raise_start_game() { start_game.emit(); }
};

/// The Game above `node`, or null when it stands in no dive scene.
Game* find_game(engine::Node& node);
