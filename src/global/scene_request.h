#pragma once
// Screen switches asked for by the rules. The rules know no scene tree: whatever runs one installs a
// hook that performs the switch (at the end of the current tick); without a hook a request is only
// remembered, so the rules run the same with no window at all.
#include <functional>
#include <string>

// The scenes the front screens and the dive meet by: they know each other only by these names.
inline constexpr const char* kDiveScene = "game/game";
inline constexpr const char* kResultScene = "game/game_over";

// Receives the prefab name of the screen that replaces the current scene.
using SceneRequestHook = std::function<void(const std::string& prefab)>;

// Installs the hook; an empty function removes it.
void set_scene_request_hook(SceneRequestHook hook);

// Asks for the scene to be replaced by the named prefab. Always remembered; passed to the hook if one
// is set. A hook that throws is contained here, so the caller's remaining steps (saving) still run.
void request_scene(const std::string& prefab);

// The prefab of the latest request ("" when none since the last reset).
const std::string& last_scene_request();

// How many requests were made since the last reset.
int scene_request_count();

// Forgets the remembered requests (the hook stays).
void reset_scene_requests();
