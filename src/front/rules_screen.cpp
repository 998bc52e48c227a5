// The rules of the dive.
#include "front/screens.h"
#include "front/ui.h"
#include "global/action_bindings.h"
#include "global/global.h"
#include "global/text.h"

namespace front {

// Fills a column with the dive's rules as picture-and-text cards, then adds a grid naming the HUD
// buttons with the keys bound to them. The function keeps no state and appends to whatever column
// it is given, so a caller with its own heading can pass false for with_title. RulesScreen is such
// a caller: the frame calls its build() from ready(), and it hands over its scrolling body.
void build_rules(engine::Box& column, bool with_title) {
    if (with_title) ui::label(column, "title", tr("LC_RULES_TITLE"), ui::kHeadingSize, ui::kGold, true);
    // Each rule beside the picture of the HUD's button or badge it is about, as the dive's rules panel
    // shows them.
    static constexpr const char* kRulePictures[] = {
        "resourse/but/but_diving.png", "GUI/resourse/rule_oxygen.png", "GUI/resourse/rule_coin.png",
        "GUI/resourse/sharkinfo2.png", "resourse/but/but_bandage.png", "resourse/but/but_heath.png",
        "GUI/resourse/exit.png",       "resourse/but/but_meat.png",
    };
    // The count is tied to the picture table and to the text keys: i = 1 takes kRulePictures[0]
    // and LC_RULES_1, i = 8 takes kRulePictures[7] and LC_RULES_8. A ninth rule needs a new
    // picture, a new text and a higher bound together, or the index runs past the table.
    for (int i = 1; i <= 8; ++i) {
        auto& line = ui::card(column, "rule" + std::to_string(i), false);
        line.cross_align = engine::Align::center;
        line.padding = {14, 10, 14, 10};
        line.spacing = 16;
        ui::picture(line, "picture", kRulePictures[i - 1], {64, 64});
        ui::label(line, "text", tr("LC_RULES_" + std::to_string(i)), ui::kTextSize, ui::kInk, true).stretch =
            1;
    }
    // The keys and pad buttons of the same commands, as they are bound now (a remapped key reads right).
    ui::label(column, "buttons", tr("LC_RULES_BUTTONS"), ui::kHeadingSize, ui::kGold, true);
    auto& grid = column.emplace_child<engine::Grid>("legend");
    // Three cells at this width need 3 * 340 + 2 * 12 = 1044 pixels.
    grid.min_cell_width = 340;
    grid.max_columns = 3;
    grid.spacing = 12;
    const struct {
        const char* name;
        const char* picture;
        const char* key;
        const char* action;
    } kButtons[] = {
        {"diving", "resourse/but/but_diving.png", "LC_RULES_BUT_DIVING", "click_right"},
        {"bandage", "resourse/but/but_bandage.png", "LC_RULES_BUT_BANDAGE", "ui_space"},
        {"heath_box", "resourse/but/but_heath.png", "LC_RULES_BUT_HEATH_BOX", ""},
        {"meat", "resourse/but/but_meat.png", "LC_RULES_BUT_MEAT", "ui_meat"},
        {"anchor", "resourse/but/but_anchor.png", "LC_RULES_BUT_ANCHOR", "ui_anchor"},
        {"network", "resourse/but/but_network.png", "LC_RULES_BUT_NETWORK", "ui_network"},
        {"o2life", "GUI/resourse/exit.png", "LC_RULES_BUT_EXIT", "ui_cancel"},
        {"arrow", "GUI/resourse/arrow.png", "LC_RULES_BUT_ARROW", ""},
        {"pause", "front/icons/pause.png", "LC_RULES_BUT_PAUSE", "ui_pause"},
    };
    for (const auto& b : kButtons) {
        auto& card = ui::card(grid, b.name, false);
        card.cross_align = engine::Align::center;
        card.padding = {12, 10, 12, 10};
        ui::picture(card, "picture", b.picture, {64, 64});
        // An empty action, as for heath_box and arrow, skips the binding lookup and fills {key}
        // with nothing.
        const std::string keys = *b.action ? bindings::action_text(b.action) : "";
        ui::label(card, "text", texts::tr_fill(b.key, {{"key", keys}}), ui::kSmallSize, ui::kInk, true)
            .stretch = 1;
    }
}

RulesScreen::RulesScreen() : Screen("Rules", tr("LC_RULES_TITLE")) {}

void RulesScreen::build() {
    // The title bar already shows LC_RULES_TITLE, so the heading is left out.
    build_rules(body(), false);
}

}  // namespace front
