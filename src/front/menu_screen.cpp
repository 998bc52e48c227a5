// The menu.
#include <cmath>
#include <functional>

#include "front/confirm.h"
#include "front/front_session.h"
#include "front/screens.h"
#include "front/sign_in.h"
#include "front/ui.h"
#include "global/global.h"
#include "global/text.h"

namespace front {
namespace {

// A line of the player's card: a caption and its value.
void fact(engine::Box& card, const std::string& name, const std::string& caption, const std::string& value,
          ui::Color color = ui::kInk) {
    auto& line = ui::row(card, name, 12);
    // The stretching caption takes the spare width and pushes the value to the right edge.
    ui::label(line, "caption", caption, ui::kTextSize, ui::kMuted).stretch = 1;
    ui::label(line, "value", value, ui::kTextSize, color, false, engine::HAlign::Right);
}

}  // namespace

// The empty back_to leaves the menu with no screen to return to. The title is empty too, because
// build() draws the game's name as a large label of its own.
MenuScreen::MenuScreen() : Screen("Menu", "") {
    back_to.clear();
}

// Puts the buttons and the player's card side by side in one row. The card's values are read once,
// here, so a later change of the profile does not show until the screen is built again.
void MenuScreen::build() {
    engine::Box& body = this->body();
    body.main_align = engine::Align::center;
    ui::label(body, "game", tr("LC_GAME_TITLE"), 56, ui::kGold, false, engine::HAlign::Center);
    auto& sides = ui::row(body, "sides", 28);
    sides.cross_align = engine::Align::start;
    sides.main_align = engine::Align::center;
    sides.fold = true;  // on a phone the player's card goes under the buttons

    auto& buttons = ui::column(sides, "buttons", 12);
    buttons.min_size = {380, 0};
    struct Entry {
        const char* name;
        const char* key;
        const char* prefab;
        ui::Kind kind;
    };
    // The order here is the order on the screen. The name "play" is looked up again at the end of
    // build() to place the focus, so the two must stay the same.
    const Entry entries[] = {
        {"play", "LC_MENU_PLAY", "front/days", ui::Kind::strong},
        {"shop", "LC_MENU_SHOP", "front/shop", ui::Kind::normal},
        {"achievements", "LC_MENU_ACHIEVEMENTS", "front/achievements", ui::Kind::normal},
        {"settings", "LC_MENU_SETTINGS", "front/settings", ui::Kind::normal},
        {"rules", "LC_MENU_RULES", "front/rules", ui::Kind::normal},
    };
    for (const Entry& e : entries) {
        // The button's action runs long after this loop, so it captures its own copy of the prefab
        // path.
        const std::string prefab = e.prefab;
        ui::button(
            buttons, e.name, tr(e.key), [this, prefab] { go(*this, prefab); }, e.kind);
    }
    ui::button(
        buttons, "sign_out", tr("LC_MENU_SIGN_OUT"),
        [this] {
            // The sign-out sits in the callback, so nothing happens to the player until leave()
            // calls it.
            leave(*this, "LC_CONFIRM_SIGN_OUT_UNSAVED", "LC_MENU_SIGN_OUT", [this] {
                // sign_out() returns the words to show. They are queued before the change of
                // screen, so the sign-in screen can show them.
                post_notice(sign_out());
                go(*this, "front/sign_in");
            });
        },
        ui::Kind::quiet);
    ui::button(
        buttons, "quit", tr("LC_FRONT_QUIT"),
        [this] { leave(*this, "LC_CONFIRM_QUIT_UNSAVED", "LC_FRONT_QUIT", [] { quit(); }); },
        ui::Kind::quiet);

    // Without a profile the card is left out and the buttons stand alone.
    if (global.self_data) {
        const Profile& p = *global.self_data;
        auto& card = ui::card(sides, "player");
        card.min_size = {420, 0};
        ui::label(card, "name", global.player_name, ui::kHeadingSize, ui::kGold);
        fact(card, "bank", tr("LC_MENU_BANK"), texts::count(p.bankscore), ui::kGold);
        // Rounded to the nearest day, not cut, so a stored 2.9999 counts as day 3.
        const int day = static_cast<int>(std::lround(p.day));
        // The limit itself already counts as endless: with sp_day_max at 10, day 9 shows its
        // number and day 10 the endless text.
        fact(card, "day", tr("LC_MENU_DAY"),
             day >= global.sp_day_max ? tr("LC_DAY_ENDLESS")
                                      : texts::tr_fill("LC_DAY_N", {{"day", std::to_string(day)}}));
        fact(card, "score", tr("LC_MENU_SCORE"), texts::count(p.all_score));
        fact(card, "weekly", tr("LC_MENU_WEEKLY"), texts::count(p.weekly_score));
        fact(card, "achievements", tr("LC_MENU_EARNED"), std::to_string(p.rec_data.size()));
        if (is_preview()) ui::label(card, "preview", tr("LC_PREVIEW_NOTE"), ui::kSmallSize, ui::kMuted, true);
    }
    if (auto* play = buttons.find_child("play")) static_cast<engine::Widget*>(play)->start_focus();
}

}  // namespace front
