#include "front/dive_start.h"

#include <algorithm>

#include "engine/sound.h"
#include "global/global.h"
#include "global/scene_request.h"

void start_dive(int day) {
    global.sp_day_change = std::clamp(day, 0, global.sp_day_max);
    global.day_change(global.sp_day_change);
    // The front screens' theme ends here: a dive's intro is silent, and its own music begins with play.
    engine::keep_music("");
    request_scene(kDiveScene);
}
