/*
 * Clamps the day to 0..sp_day_max and sets the global state up for it before requesting the scene.
 */
#include "game/dive_start.h"

#include <algorithm>

#include "game/game.h"
#include "global/global.h"
#include "global/scene_request.h"

void start_dive(int day) {
    global.sp_day_change = std::clamp(day, 0, global.sp_day_max);
    global.day_change(global.sp_day_change);
    request_scene(Game::kPrefab);
}
