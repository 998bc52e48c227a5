// The day choice.
#include <cmath>

#include "engine/prefab.h"
#include "front/dive_start.h"
#include "front/front_session.h"
#include "front/screens.h"
#include "front/ui.h"
#include "global/day_table.h"
#include "global/global.h"
#include "global/text.h"

namespace front {
namespace {

// Looks the day up in a table of member pointers, since each day has its own field in the profile.
// The day is not checked here, so callers pass 0 to 9.
double best_time(const Profile& p, int day) {
    const double Profile::*times[] = {
        &Profile::rec_day0_time, &Profile::rec_day1_time, &Profile::rec_day2_time, &Profile::rec_day3_time,
        &Profile::rec_day4_time, &Profile::rec_day5_time, &Profile::rec_day6_time, &Profile::rec_day7_time,
        &Profile::rec_day8_time, &Profile::rec_day9_time};
    return p.*times[day];
}

// Works as best_time() does; another day needs its entry in both tables, in day order.
double best_dive(const Profile& p, int day) {
    const double Profile::*dives[] = {
        &Profile::rec_day0_dive, &Profile::rec_day1_dive, &Profile::rec_day2_dive, &Profile::rec_day3_dive,
        &Profile::rec_day4_dive, &Profile::rec_day5_dive, &Profile::rec_day6_dive, &Profile::rec_day7_dive,
        &Profile::rec_day8_dive, &Profile::rec_day9_dive};
    return p.*dives[day];
}

// A day's card: a button whose caption is the day, with its facts beneath.
class DayCard : public ui::Card {
  public:
    // The name carries the number, as in "day3", which keeps the cards of the grid apart; a locked
    // day gets a greyer, more translucent card.
    DayCard(int day, bool open) : ui::Card("day" + std::to_string(day)) {
        if (!open) color = ui::Color{0.6f, 0.6f, 0.65f, 0.8f};
    }
};

}  // namespace

DaysScreen::DaysScreen() : Screen("Days", tr("LC_DAYS_TITLE")) {}

bool DaysScreen::unlocked(int day) {
    // Without a profile every day is locked, which build() relies on before it reads the profile.
    if (!global.self_data || day < 0 || day >= kDayCount) return false;
    // The profile keeps its day as a floating-point number, so it is rounded: 3.9999 opens days 0
    // to 4, where cutting off the fraction would stop at 3.
    return day <= std::lround(global.self_data->day);
}

// Tests the lock itself, so a caller other than a card's button cannot start a locked day; that
// refusal gives no message.
bool DaysScreen::start(int day) {
    if (!unlocked(day)) return false;
    // Looked up before start_dive(), which changes the day of play and stops the music; without
    // the dive prefab the player stays here with a message and nothing has changed.
    if (!engine::PrefabRegistry::shared().has("game/game")) {
        say(tr("LC_DAYS_NO_DIVE"), true);
        return false;
    }
    start_dive(day);
    return true;
}

void DaysScreen::build() {
    show_player_status();
    ui::label(body(), "hint", tr("LC_DAYS_HINT"), ui::kTextSize, ui::kMuted, true);
    auto& grid = body().emplace_child<engine::Grid>("grid");
    grid.min_cell_width = 250;
    grid.max_columns = 5;
    grid.spacing = 14;
    const auto& table = day_world_table();
    engine::Widget* first_open = nullptr;
    for (int d = 0; d < kDayCount; ++d) {
        const bool open = unlocked(d);
        auto& card = grid.add_child(std::make_unique<DayCard>(d, open));
        card.spacing = 6;
        // Days from sp_day_max on have no coin target, and their time is shown as the longest
        // instead of the best.
        const bool endless = d >= global.sp_day_max;
        const std::string title =
            endless ? tr("LC_DAY_ENDLESS") : texts::tr_fill("LC_DAY_N", {{"day", std::to_string(d)}});
        // The day is captured by value, because the loop variable has moved on by the time the
        // button is pressed.
        auto& b = ui::button(
            card, "choose", title, [this, d] { start(d); }, open ? ui::Kind::strong : ui::Kind::quiet);
        b.disabled = !open;
        // Overwritten by each open day, so despite its name it ends as the last one: with days 0
        // to 4 open, the focus starts on day 4.
        if (open) first_open = &b;
        if (!open) {
            ui::label(card, "locked", tr("LC_DAY_LOCKED"), ui::kSmallSize, ui::kMuted, true,
                      engine::HAlign::Center);
            continue;
        }
        // Not null here: unlocked() is false for every day when there is no profile, and locked
        // cards have already left the loop body.
        const Profile& p = *global.self_data;
        ui::label(card, "target",
                  endless ? tr("LC_DAY_TARGET_ENDLESS")
                          : texts::tr_fill(
                                "LC_DAY_TARGET",
                                {{"coins", texts::count(table[static_cast<std::size_t>(d)].sp_coin_target)}}),
                  ui::kSmallSize, ui::kInk, true);
        // A time of 0 means none is recorded yet and shows the "none" text instead of a converted
        // zero.
        const double t = best_time(p, d);
        ui::label(card, "time",
                  texts::tr_fill(endless ? "LC_DAY_LONGEST" : "LC_DAY_BEST_TIME",
                                 {{"time", t > 0 ? global.time_convert(t) : tr("LC_DAY_NONE")}}),
                  ui::kSmallSize, ui::kMuted, true);
        ui::label(card, "dive",
                  texts::tr_fill("LC_DAY_BEST_DIVE", {{"coins", texts::count(best_dive(p, d))}}),
                  ui::kSmallSize, ui::kMuted, true);
        if (table[static_cast<std::size_t>(d)].space_storm)
            ui::label(card, "storm", tr("LC_DAY_STORM"), ui::kSmallSize, ui::kGold, true);
    }
    // The furthest day open is where a player usually goes on.
    if (first_open) first_open->start_focus();
}

}  // namespace front
