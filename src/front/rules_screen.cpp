// The rules of the dive.
#include "engine/input.h"
#include "front/bindings.h"
#include "front/screens.h"
#include "front/text.h"
#include "front/ui.h"
#include "global/global.h"

namespace front {

void build_rules(engine::Box& column) {
    const std::string title = tr("LC_RULES_TITLE");
    if (title != "LC_RULES_TITLE") ui::label(column, "title", title, ui::kHeadingSize, ui::kGold, true);
    for (int i = 1; i <= 8; ++i) {
        const std::string key = "LC_RULES_" + std::to_string(i);
        const std::string text = tr(key);
        if (text == key) continue;  // a text the catalogue lacks is left out rather than shown as its key
        ui::label(column, "rule" + std::to_string(i), text, ui::kTextSize, ui::kInk, true);
    }
    // The HUD's buttons, each with what it does.
    ui::label(column, "buttons", tr("LC_RULES_BUTTONS"), ui::kHeadingSize, ui::kGold, true);
    auto& grid = column.emplace_child<engine::Grid>("legend");
    grid.min_cell_width = 340;
    grid.max_columns = 3;
    grid.spacing = 12;
    // Each with the keys its action has now, so a remapped key reads right.
    const struct {
        const char* name;
        const char* picture;
        const char* key;
        const char* action;
    } kButtons[] = {
        {"diving", "front/icons/diving.png", "LC_RULES_BUT_DIVING", ""},
        {"bandage", "front/icons/bandage.png", "LC_RULES_BUT_BANDAGE", "ui_space"},
        {"heath_box", "front/icons/heath_box.png", "LC_RULES_BUT_HEATH_BOX", ""},
        {"meat", "front/icons/meat.png", "LC_RULES_BUT_MEAT", "ui_meat"},
        {"anchor", "front/icons/anchor.png", "LC_RULES_BUT_ANCHOR", "ui_anchor"},
        {"network", "front/icons/network.png", "LC_RULES_BUT_NETWORK", "ui_network"},
        {"o2life", "front/icons/o2life.png", "LC_RULES_BUT_EXIT", "ui_cancel"},
        {"arrow", "front/icons/arrow.png", "LC_RULES_BUT_ARROW", ""},
        {"pause", "front/icons/pause.png", "LC_RULES_BUT_PAUSE", "ui_pause"},
    };
    for (const auto& b : kButtons) {
        auto& card = ui::card(grid, b.name, false);
        card.cross_align = engine::Align::center;
        card.padding = {12, 10, 12, 10};
        ui::picture(card, "picture", b.picture, {64, 64});
        const std::string keys = *b.action ? keys_text(engine::Input::shared().keys_for(b.action)) : "";
        ui::label(card, "text", tr_fill(b.key, {{"key", keys}}), ui::kSmallSize, ui::kInk, true).stretch = 1;
    }
}

RulesScreen::RulesScreen() : Screen("Rules", tr("LC_RULES_SCREEN")) {}

void RulesScreen::build() {
    build_rules(body());
}

}  // namespace front
