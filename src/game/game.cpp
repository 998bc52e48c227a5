#include "game/game.h"

Game::Game() : engine::Node2D("Game") {}

Game* find_game(engine::Node& node) {
    for (engine::Node* n = &node; n != nullptr; n = n->parent()) {
        if (auto* g = dynamic_cast<Game*>(n)) return g;
    }
    return nullptr;
}
