#pragma once
// Wires the game into a running scene tree: the prefabs the rules and scenes ask for by name, and the
// hook through which the rules switch screens.
namespace engine {
class SceneTree;
}

// Registers every prefab of the game with the shared registry. Safe to call more than once.
void register_game_prefabs();

// While alive, screen switches asked for by the rules replace the tree's scene at the end of the tick.
class SceneRequestBinding {
  public:
    explicit SceneRequestBinding(engine::SceneTree& tree);
    ~SceneRequestBinding();
    SceneRequestBinding(const SceneRequestBinding&) = delete;
    SceneRequestBinding& operator=(const SceneRequestBinding&) = delete;
};
