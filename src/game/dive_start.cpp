#include "game/dive_start.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "game/game.h"
#include "global/global.h"
#include "global/scene_request.h"

void start_dive(int day) {
    global.sp_day_change = std::clamp(day, 0, global.sp_day_max);
    global.day_change(global.sp_day_change);
    request_scene(Game::kPrefab);
}

void request_quit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // fails quietly when SDL's events are not running (no application)
}
