// The achievements.
#include <algorithm>

#include "front/achievement_list.h"
#include "front/screens.h"
#include "front/ui.h"
#include "global/global.h"
#include "global/text.h"

namespace front {

AchievementsScreen::AchievementsScreen() : Screen("Achievements", tr("LC_ACHIV_TITLE")) {}

void AchievementsScreen::build() {
    show_player_status();
    const Profile* p = global.self_data.get();
    // Without a profile nothing counts as earned, so the screen still builds, with zeros in the
    // totals and every row in the second part.
    const auto earned = [p](const std::string& id) {
        return p && std::find(p->rec_data.begin(), p->rec_data.end(), id) != p->rec_data.end();
    };
    const auto& list = achievement_list();
    // Counts entries of the list that the profile holds, not the size of rec_data, so a repeated
    // or unlisted identifier there cannot lift the figure above the total. With 3 listed and 1
    // unlisted identifier, it shows 3.
    const auto got =
        std::count_if(list.begin(), list.end(), [&](const AchievementEntry& e) { return earned(e.id); });

    auto& totals = ui::card(body(), "totals", false);
    totals.cross_align = engine::Align::center;
    const std::pair<const char*, std::string> figures[] = {
        {"LC_ACHIV_SCORE", texts::count(p ? p->all_score : 0)},
        {"LC_ACHIV_WEEKLY", texts::count(p ? p->weekly_score : 0)},
        {"LC_ACHIV_EARNED", texts::tr_fill("LC_ACHIV_OF", {{"earned", std::to_string(got)},
                                                           {"all", std::to_string(list.size())}})},
    };
    for (const auto& [key, value] : figures) {
        // The catalogue key doubles as the name of the column, and the equal stretch shares the
        // spare width evenly between the figures.
        auto& box = ui::column(totals, key, 2);
        box.stretch = 1;
        ui::label(box, "caption", tr(key), ui::kSmallSize, ui::kMuted, false, engine::HAlign::Center);
        ui::label(box, "value", value, ui::kHeadingSize, ui::kGold, false, engine::HAlign::Center);
    }

    // Both passes below draw their rows through this, so earned and unearned rows keep the same
    // layout; `have` changes the colours and the medal picture.
    const auto row = [&](const AchievementEntry& e, bool have) {
        auto& line = ui::card(body(), e.id, false);
        line.cross_align = engine::Align::center;
        line.padding = {16, 10, 16, 10};
        line.spacing = 16;
        if (!have) line.color = ui::Color{0.75f, 0.78f, 0.82f, 0.7f};
        ui::picture(line, "medal", have ? "front/icons/medal.png" : "front/icons/medal_off.png", {48, 48});
        auto& words = ui::column(line, "words", 2);
        // The words take the spare width of the line, which pushes the points to its right edge.
        words.stretch = 1;
        ui::label(words, "name", tr(achievement_name_key(e.number)), ui::kTextSize,
                  have ? ui::kGold : ui::kInk, true);
        ui::label(words, "desc", tr(achievement_desc_key(e.number)), ui::kSmallSize, ui::kMuted, true);
        ui::label(line, "points", texts::tr_fill("LC_ACHIV_POINTS", {{"points", texts::count(e.points)}}),
                  ui::kTextSize, have ? ui::kGood : ui::kMuted, false, engine::HAlign::Right);
        // A row is reached with the keys so a pad can scroll the list.
        line.focusable = true;
    };
    // What the player has earned comes first, then what is still to earn, by category.
    if (got > 0) {
        ui::label(body(), "earned_heading", tr("LC_ACHIV_EARNED_LIST"), ui::kHeadingSize, ui::kGold);
        // Earned rows follow list order, not the order in which the player earned them, and carry
        // no category headings.
        for (const AchievementEntry& e : list)
            if (earned(e.id)) row(e, true);
    }
    std::string category;
    for (const AchievementEntry& e : list) {
        if (earned(e.id)) continue;
        // A heading is written when the category changes among the unearned entries, so a category
        // that is wholly earned gets none. This relies on the list keeping the entries of a
        // category together; a list sorted otherwise would repeat headings.
        if (e.category != category) {
            category = e.category;
            ui::label(body(), "cat_" + category, tr(achievement_category_key(category)), ui::kHeadingSize,
                      ui::kInk);
        }
        row(e, false);
    }
}

}  // namespace front
