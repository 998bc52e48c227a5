#include "front/pause.h"

#include "engine/canvas.h"
#include "engine/focus.h"
#include "engine/input.h"
#include "engine/layout.h"
#include "engine/scene_tree.h"
#include "engine/scroll_list.h"
#include "front/screens.h"
#include "front/ui.h"
#include "global/dive_context.h"
#include "global/global.h"
#include "global/text.h"

namespace front {
namespace {

// Over the HUD and everything else.
constexpr int kMenuLayer = 50;
constexpr int kButtonLayer = 40;

}  // namespace

PauseController::PauseController() : engine::Node("pause") {
    pause_mode = engine::PauseMode::process;
}

PauseController* pause_controller(engine::Node& any) {
    engine::SceneTree* tree = any.tree();
    if (!tree) return nullptr;
    return dynamic_cast<PauseController*>(tree->root().find_child("pause"));
}

void PauseController::ready() {
    // The pause button over the dive, shown only while a dive runs and no menu is open: beside the HUD's
    // clock at the top right, below the info line, so the buttons at the bottom stay clear of it even
    // where a large ui scale leaves the screen short.
    auto& layer = emplace_child<engine::ScreenLayer>("pause_button");
    layer.layer = kButtonLayer;
    button_layer_ = layer.handle();
    auto& ui = layer.emplace_child<engine::UiRoot>("ui");
    auto& corner = ui.emplace_child<engine::Frame>("corner");
    corner.place({1, 0}, {56, 56}, {-180, 70});
    corner.fill_children = true;
    auto& b = corner.emplace_child<engine::ImageButton>("button");
    b.texture_normal = "front/icons/pause.png";
    b.consume_press = true;
    b.focusable = false;
    b.pressed.connect(*this, [this] { open(); });
}

bool PauseController::dive() const {
    // A dive's scene is the one whose root belongs to a dive (its driver).
    engine::SceneTree* t = tree();
    const auto* part = t ? dynamic_cast<const DivePart*>(t->current_scene()) : nullptr;
    return part != nullptr && part->dive() != nullptr;
}

bool PauseController::open() {
    if (is_open() || !dive()) return false;
    tree()->set_paused(true);
    engine::Input::shared().release_all();  // the diver keeps no key held through the pause
    auto& menu = emplace_child<engine::Node>("menu");
    menu_ = menu.handle();
    auto& layer = menu.emplace_child<engine::ScreenLayer>("layer");
    layer.layer = kMenuLayer;
    auto& ui = layer.emplace_child<engine::UiRoot>("ui");
    ui.emplace_child<ui::Shade>();  // the dive seen dimmed behind the menu
    auto& frame = ui.emplace_child<engine::Frame>("frame");
    frame.fill(24);
    frame.max_size = {640, 1e9};
    frame.fill_children = true;
    auto& list = frame.emplace_child<engine::ScrollList>("scroll");
    auto& column = static_cast<engine::Box&>(list.set_content(std::make_unique<engine::Box>("column", true)));
    column.main_align = engine::Align::center;
    panel_ = column.handle();
    auto& scope = menu.emplace_child<engine::FocusScope>();
    scope.back.connect(*this, [this] {
        if (in_settings_) {
            show_main();
        } else {
            resume();
        }
    });
    show_main();
    return true;
}

void PauseController::clear_menu() {
    engine::Node* panel = panel_.get();
    if (!panel) return;
    while (panel->child_count() > 0) std::unique_ptr<engine::Node> gone = panel->take_child(*panel->child(0));
}

void PauseController::show_main() {
    in_settings_ = false;
    clear_menu();
    auto& column = static_cast<engine::Box&>(*panel_.get());
    auto& card = ui::card(column, "card");
    card.padding = engine::Margins::all(28);
    card.spacing = 14;
    ui::label(card, "title", tr("LC_PAUSE_TITLE"), ui::kTitleSize, ui::kGold, false, engine::HAlign::Center);
    auto& go_on = ui::button(
        card, "resume", tr("LC_PAUSE_RESUME"), [this] { resume(); }, ui::Kind::strong);
    ui::button(card, "settings", tr("LC_PAUSE_SETTINGS"),
               [this] { tree()->call_deferred(*this, [this] { show_settings(); }); });
    ui::button(
        card, "leave", tr("LC_PAUSE_LEAVE"), [this] { leave(); }, ui::Kind::quiet);
    ui::label(card, "leave_info", tr("LC_PAUSE_LEAVE_INFO"), ui::kSmallSize, ui::kMuted, true,
              engine::HAlign::Center);
    engine::layout_tree(*menu_.get());
    // Where keys and a pad play, the ring shows where the focus starts; a touch screen shows none.
    go_on.start_focus();
}

void PauseController::show_settings() {
    if (!is_open()) return;
    in_settings_ = true;
    clear_menu();
    auto& column = static_cast<engine::Box&>(*panel_.get());
    auto& card = ui::card(column, "card");
    card.padding = engine::Margins::all(24);
    ui::label(card, "title", tr("LC_SET_TITLE"), ui::kHeadingSize, ui::kGold, false, engine::HAlign::Center);
    build_settings(
        card, [this] { tree()->call_deferred(*this, [this] { show_settings(); }); }, nullptr);
    ui::button(card, "back", tr("LC_FRONT_BACK"),
               [this] { tree()->call_deferred(*this, [this] { show_main(); }); });
    engine::layout_tree(*menu_.get());
    // The settings open at their top, their title in view: the focus starts on the first switch, as on
    // the settings screen, not on the way back at the bottom.
    if (auto* first = card.get_node_as<engine::Widget>("sound/set_sound")) first->start_focus();
}

void PauseController::resume() {
    if (engine::Node* m = menu_.get()) m->queue_free();
    menu_.reset();
    panel_.reset();
    in_settings_ = false;
    if (tree()) tree()->set_paused(false);
}

void PauseController::leave() {
    resume();
    if (!dive() || !global.self_data) return;
    // As the exit command at the boat: no intro next time, everything delivered banked.
    global.game_first_start = false;
    global.game_over(0, "");
}

void PauseController::input(const engine::InputEvent& event) {
    if (!dive() || !event.is_action_pressed("ui_pause")) return;
    // The pause action opens the menu and, pressed again (a pad's Start), closes it; one that is also
    // the way back (Escape) is left to the menu, which goes back from its settings first.
    if (is_open()) {
        if (event.is_action_pressed("ui_back")) return;
        resume();
    } else {
        open();
    }
    if (tree()) tree()->set_input_as_handled();
}

void PauseController::process(double) {
    const bool diving = dive();
    // A dive that ended or was replaced under the menu takes its pause with it.
    if (is_open() && !diving) resume();
    if (auto* layer = button_layer_.get()) {
        auto* ui = layer->find_child("ui");
        if (auto* n = ui ? ui->as_node2d() : nullptr) n->visible = diving && !is_open();
    }
}

}  // namespace front
