/*
 * Registers the game's prefabs through each module's own function, and routes scene requests to a
 * scene tree while a binding object lives.
 */
#include "app/game_setup.h"

#include <string>

#include "engine/scene_tree.h"
#include "front/result_screen.h"
#include "front/screens.h"
#include "game/game.h"
#include "global/scene_request.h"
#include "object/actors.h"
#include "object/grass/grass.h"
#include "sea/sea.h"

void register_game_prefabs() {
    register_grass_prefab();
    register_actor_prefabs();
    register_sea_prefabs();
    register_dive_prefab();
    register_game_over_prefab();
    front::register_front_prefabs();
}

// The hook captures the tree by reference, so the tree must outlive this binding.
SceneRequestBinding::SceneRequestBinding(engine::SceneTree& tree) {
    set_scene_request_hook([&tree](const std::string& prefab) { tree.change_scene_to_prefab(prefab); });
}

SceneRequestBinding::~SceneRequestBinding() {
    set_scene_request_hook({});
}
