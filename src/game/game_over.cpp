/*
 * Shows the result of a finished dive and leads on to another dive or out of the program. The
 * constructor builds the whole widget tree with its fixed layout and keeps handles to the texts
 * and buttons. ready() then fills in what depends on the moment: wording from the global result
 * fields, and placement from the current screen size. The again button and the Enter keys share
 * one handler.
 */
#include "game/game_over.h"

#include <SDL2/SDL_keycode.h>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/prefab.h"
#include "game/dive_start.h"
#include "global/global.h"

namespace {

using engine::Color;
using engine::HAlign;
using engine::VAlign;
using engine::Vec2;

// Both the layout inside the card and its centring in ready() derive from this size.
constexpr Vec2 kCard{720, 520};

engine::TextButton& add_button(engine::Node& parent, const char* name, Vec2 at) {
    auto& b = parent.emplace_child<engine::TextButton>(name);
    b.position = at;
    b.size = {260, 64};
    b.font_size = 26;
    b.consume_press = true;
    return b;
}

}  // namespace

GameOver::GameOver() : engine::Node2D("game_over") {
    auto& layer = emplace_child<engine::ScreenLayer>("screen");
    auto& ui = layer.emplace_child<engine::UiRoot>("ui");
    auto& back = ui.emplace_child<engine::Panel>("back");
    back.texture = "GUI/resourse/result_back.png";
    back.color = Color::from_rgba8(6, 38, 62);
    auto& card = ui.emplace_child<engine::Panel>("card");
    card.size = kCard;
    card.texture = "GUI/resourse/rules_panel.png";
    card.color = Color{0.02f, 0.12f, 0.2f, 0.92f};
    auto& title = card.emplace_child<engine::Label>("title");
    title.position = {30, 28};
    title.size = {kCard.x - 60, 60};
    title.font_size = 40;
    title.h_align = HAlign::Center;
    title.v_align = VAlign::Center;
    title.shadow_color = Color{0, 0, 0, 0.6f};
    title_ = title.handle<engine::Label>();
    auto& info = card.emplace_child<engine::Label>("info");
    info.position = {60, 110};
    info.size = {kCard.x - 120, 260};
    info.font_size = 24;
    info.wrap = true;
    info.h_align = HAlign::Center;
    info.v_align = VAlign::Center;
    info_ = info.handle<engine::Label>();
    // Both buttons are 260 wide, so this one spans x 70 to 330 and the other 390 to 650, leaving
    // equal margins of 70. Their top at y = 410 is 40 below the end of the info text.
    auto& again = add_button(card, "again", {70, kCard.y - 110});
    again.pressed.connect(*this, [this] { _on_again_pressed(); });
    again_ = again.handle<engine::TextButton>();
    auto& quit = add_button(card, "quit", {kCard.x - 330, kCard.y - 110});
    quit.color = Color::from_rgba8(70, 40, 40, 230);
    quit.pressed.connect(*this, [this] { _on_quit_pressed(); });
    quit_ = quit.handle<engine::TextButton>();
}

void GameOver::ready() {
    // Any status other than "win" or "dead", an empty one included, gets the exit title, the gold
    // tint and the "again" caption.
    const std::string& status = global.game_over_status;
    if (auto* t = title_.get()) {
        t->text = tr(status == "win" ? "LC_RESULT_WIN" : status == "dead" ? "LC_RESULT_DEAD" : "LC_RESULT_EXIT");
        t->tint = status == "dead" ? Color{1, 0.45f, 0.4f, 1} : Color{1, 0.9f, 0.45f, 1};
    }
    if (auto* i = info_.get()) i->text = global.game_over_info;
    if (auto* a = again_.get()) a->text = tr(status == "win" ? "LC_RESULT_NEXT" : "LC_RESULT_AGAIN");
    if (auto* q = quit_.get()) q->text = tr("LC_RESULT_QUIT");
    // Laid out for the screen of the moment.
    auto* ui = get_node_as<engine::UiRoot>("screen/ui");
    if (ui == nullptr) return;
    const Vec2 room = ui->size();
    if (auto* back = ui->get_node_as<engine::Panel>("back")) back->size = room;
    // A 1280x720 room puts the card at (280, 100). This runs only here, so a later change of room
    // size does not move it.
    if (auto* card = ui->get_node_as<engine::Panel>("card")) card->position = (room - kCard) / 2;
}

void GameOver::input(const engine::InputEvent& event) {
    // Key repeats are dropped, so holding Enter down does not request the dive over and over.
    if (event.type != engine::InputType::KeyPress || event.repeat) return;
    if (event.key == SDLK_RETURN || event.key == SDLK_KP_ENTER) _on_again_pressed();
}

// The day is read at the moment of the press and is the same field whichever caption the button
// carries, so a move to the next day has to be stored there beforehand.
void GameOver::_on_again_pressed() {
    start_dive(global.sp_day_change);
}

void GameOver::_on_quit_pressed() {
    request_quit();
}

void register_game_over_prefab() {
    engine::PrefabRegistry::shared().add(GameOver::kPrefab, [] { return std::make_unique<GameOver>(); });
}
