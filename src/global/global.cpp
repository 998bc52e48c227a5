// The store itself, the catalogue lookup, and the store's screen, reset and clock operations.
#include "global/global.h"

#include <cmath>
#include <cstdint>

#include "engine/catalogue.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/storage.h"

Global global;

namespace {
// The game's folders under the platform's per-user directory (~/.local/share/DeepHaul/deephaul/ on
// Linux). Named with the store, which every program that saves links, so none can miss it.
const bool g_storage_named = (engine::set_data_dir_names("DeepHaul", "deephaul"), true);
}  // namespace

std::string tr(std::string_view key) {
    return engine::catalogue().tr(key);
}

void Global::screen_detect() {
    game_screen_size = engine::visible_screen_size();
    game_screen_view =
        std::sqrt(game_screen_size.x * game_screen_size.x + game_screen_size.y * game_screen_size.y);
}

void Global::clear_global() {
    game_time_s = 0;
    singleplayer = 0;
    sp_add_coin = 0;

    // The dive state lives in the profile; without a signed-in player there is none to reset.
    const auto found = players.find(player_name);
    Profile* profile = (found != players.end()) ? found->second.get() : nullptr;
    if (profile) {
        profile->anim_stat.clear();
        profile->anim_stat2.clear();
        profile->under_water = false;

        double start = 100;
        if (player_add_good_mode && *player_add_good_mode == 1) {
            engine::rng().seed_from_clock();
            // Rounding a draw from [1, 100] gives 1 and 100 half the weight of the others: 50 wins 1 in 99.
            if (std::round(engine::rng().uniform(1, 100)) == 50) start = 5000;
        }
        profile->heath = start;
        profile->oxy = start;

        profile->bleeding = 0;
        profile->shipscore = 0;
        profile->selfscore = 0;
        profile->self_star_fish = 0;
        profile->ship_star_fish = 0;
        profile->self_shell = 0;
        profile->ship_shell = 0;
        profile->self_pearl = 0;
        profile->ship_pearl = 0;
    }

    ship_position = Vec2{0, 0};
    ship_anchor_position = Vec2{0, 0};
    shark_last_base_pos = Vec2{0, 0};
}

std::string Global::time_convert(double i) const {
    // A clock never shows less than nothing; absurd sizes are held where whole numbers stay exact.
    constexpr double kLimit = 9.0e15;
    const double whole = (i > 0) ? std::trunc(i < kLimit ? i : kLimit) : 0.0;
    const auto n = static_cast<int64_t>(whole);
    const int64_t h = n / 3600;
    const int64_t m = n / 60 - 60 * h;
    const int64_t s = n - 60 * m - 3600 * h;

    if (h >= 1) {
        return std::to_string(h) + tr("LC_TIME1") + std::to_string(m) + tr("LC_TIME2") + std::to_string(s) +
               tr("LC_TIME3");
    }
    if (m >= 1) return std::to_string(m) + tr("LC_TIME2") + std::to_string(s) + tr("LC_TIME3");
    return std::to_string(s) + tr("LC_TIME3");
}
