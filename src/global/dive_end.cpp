// The end of a dive: books the records of a win, advances the day, banks what reached the boat,
// writes the result text, hands over to the result screen, resets the dive and saves the profile.
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "global/dive_end_hold.h"
#include "global/global.h"
#include "global/scene_request.h"

namespace {

struct HeldEnding {
    int gos;
    std::string goi;
};

struct Hold {
    bool holding = false;
    std::optional<HeldEnding> ending;
};

Hold& hold() {
    static Hold h;
    return h;
}

constexpr int kEndlessDay = 9;

// Points each delivered find adds to both scores (finds never go into the coin bank).
constexpr double kStarFishPoints = 1;
constexpr double kShellPoints = 2;
constexpr double kPearlPoints = 3;

// Rounds half away from zero into an int, clamped so an absurd value cannot overflow.
int whole(double value) {
    const double r = std::round(value);
    if (std::isnan(r)) return 0;
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace

void hold_dive_end() {
    hold().holding = true;
}

void apply_held_dive_end() {
    Hold& h = hold();
    h.holding = false;
    if (!h.ending) return;
    HeldEnding e = std::move(*h.ending);
    h.ending.reset();
    global.game_over(e.gos, std::move(e.goi));
}

void drop_dive_end_hold() {
    hold() = Hold{};
}

void Global::game_over(int gos, std::string goi) {
    if (Hold& h = hold(); h.holding && this == &global) {
        // The dive ends once its tick is done; the first ending asked for in the tick is the one.
        if (!h.ending) h.ending = HeldEnding{gos, std::move(goi)};
        return;
    }
    auto found = players.find(player_name);
    if (found == players.end() || !found->second) return;
    // Held by a shared pointer: clear_global and save_game below work on this same record.
    std::shared_ptr<Profile> profile = found->second;
    Profile& p = *profile;

    switch (gos) {
        case 0:
            game_over_status = "exit";
            game_over_info = tr("LC_GAME_OVER4") + "\n\n" + tr("LC_GAME_OVER5") + "\n" + tr("LC_GAME_OVER6");
            break;
        case 1:
            game_over_status = "dead";
            game_over_info = std::move(goi);
            break;
        case 2:
            save_record_data(sp_day_change, p.shipscore, game_time_s);
            game_over_status = "win";
            game_rewiev = true;
            game_over_info = tr("LC_GAME_OVER4") + "\n\n" + tr("LC_GAME_OVER7");
            // Under a debug day the same day is replayed; otherwise a win opens the next day, and
            // unlocks it only when it was the furthest day reached.
            if (debag_day <= -1) {
                if (sp_day_change < p.day) {
                    sp_day_change += 1;
                } else if (sp_day_change == p.day) {
                    sp_day_change += 1;
                    p.day += 1;
                }
            }
            break;
        default:
            // Not an ending the game knows: bank what was delivered, but claim no outcome.
            game_over_status.clear();
            game_over_info.clear();
            break;
    }

    // The endless day keeps records of every dive, however it ended.
    if (sp_day_change >= kEndlessDay) save_record_data(sp_day_change, p.shipscore, game_time_s);

    const int credited = whole(p.shipscore + sp_add_coin);
    sp_dive_result = credited;
    p.bankscore += credited;
    p.all_score += credited;
    p.weekly_score += credited;
    p.rec_win_dive += credited;

    p.star_fish += p.ship_star_fish;
    p.all_score += p.ship_star_fish * kStarFishPoints;
    p.weekly_score += p.ship_star_fish * kStarFishPoints;
    p.shell += p.ship_shell;
    p.all_score += p.ship_shell * kShellPoints;
    p.weekly_score += p.ship_shell * kShellPoints;
    p.pearl += p.ship_pearl;
    p.all_score += p.ship_pearl * kPearlPoints;
    p.weekly_score += p.ship_pearl * kPearlPoints;

    std::string bonus;
    if (sp_add_coin != 0) bonus = " +" + std::to_string(sp_add_coin) + " " + tr("LC_GAME_OVER15");

    game_over_info += "\n\n" + tr("LC_GAME_OVER8") + std::to_string(whole(p.shipscore)) + bonus + "\n" +
                      tr("LC_GAME_OVER9") + time_convert(game_time_s);

    // The switch itself waits for the end of the tick, after the reset and the save below.
    request_scene("game/game_over");
    clear_global();
    save_game();
}
