// Changing the keys of the actions.
#include <SDL2/SDL_keycode.h>

#include "engine/scene_tree.h"
#include "front/preferences.h"
#include "front/screens.h"
#include "front/ui.h"
#include "global/action_bindings.h"
#include "global/global.h"
#include "global/text.h"

namespace front {

KeysScreen::KeysScreen() : Screen("Keys", tr("LC_KEYS_TITLE")) {
    back_to = "front/settings";
}

// Each slot button is created without text and paired with a closure in updates_, which refresh()
// runs to fill in its label and style. That is why refresh() has to be called once at the end here
// and again after each change.
void KeysScreen::build() {
    ui::label(body(), "hint", tr("LC_KEYS_HINT"), ui::kSmallSize, ui::kMuted, true);
    int group = -1;
    for (const bindings::ActionInfo& a : bindings::remappable_actions()) {
        // Starting at -1 gives the first action a heading too. Actions of one group must stand
        // next to each other in the list, or their heading would appear twice.
        if (a.group != group) {
            group = a.group;
            ui::label(body(), "group" + std::to_string(group),
                      tr(group == 0 ? "LC_KEYS_DIVE" : "LC_KEYS_MENUS"), ui::kHeadingSize, ui::kGold);
        }
        auto& line = ui::card(body(), a.action, false);
        line.cross_align = engine::Align::center;
        line.padding = {16, 8, 16, 8};
        ui::label(line, "name", tr(a.label_key), ui::kTextSize).stretch = 1;
        const std::string action = a.action;
        for (std::size_t slot = 0; slot < 2; ++slot) {
            auto& b = ui::button(line, "slot" + std::to_string(slot), "",
                                 [this, action, slot] { capture(action, slot); });
            b.min_size = {190, ui::kRowHeight};
            // updates_ keeps this raw pointer, so the button must not be removed while refresh()
            // can still run.
            engine::TextButton* shown = &b;
            updates_.push_back([this, shown, action, slot] {
                const std::vector<int32_t> keys = current_keys(action);
                if (capture_action_ == action && capture_slot_ == slot) {
                    shown->text = tr("LC_KEYS_PRESS");
                    ui::style(*shown, ui::Kind::strong);
                } else {
                    // An action with one key shows it in slot 0 and "-" in slot 1.
                    shown->text = slot < keys.size() ? bindings::key_label(keys[slot]) : "-";
                    ui::style(*shown, ui::Kind::normal);
                }
            });
        }
    }
    ui::button(
        body(), "reset", tr("LC_KEYS_RESET"),
        [this] {
            reset_keys();
            say(tr("LC_KEYS_WERE_RESET"));
            refresh();
        },
        ui::Kind::quiet);
    refresh();
    // The path works because each card is named after its action. The list must not be empty,
    // since front() is called unchecked.
    if (auto* first = body().get_node(std::string(bindings::remappable_actions().front().action) + "/slot0"))
        static_cast<engine::Widget*>(first)->start_focus();
}

// Binds nothing yet: it only marks the waiting place, and input() takes the key from the next
// press.
void KeysScreen::capture(const std::string& action, std::size_t slot) {
    capture_action_ = action;
    capture_slot_ = slot;
    refresh();
}

void KeysScreen::refresh() {
    for (auto& u : updates_) u();
}

void KeysScreen::input(const engine::InputEvent& event) {
    if (!capturing()) return;
    // While waiting, the next key is the new key (Escape too); Backspace clears the place, and a click
    // or a pad button leaves it as it was.
    if (event.type == engine::InputType::KeyPress && !event.repeat) {
        if (event.key == SDLK_BACKSPACE) {
            clear_key(capture_action_, capture_slot_);
        } else if (event.key != SDLK_F11) {
            assign_key(capture_action_, capture_slot_, event.key);
            say(texts::tr_fill("LC_KEYS_SET", {{"key", bindings::key_label(event.key)}}));
        }
    } else if (!(event.type == engine::InputType::TouchPress ||
                 event.type == engine::InputType::PadButtonPress ||
                 event.type == engine::InputType::MouseButtonPress)) {
        // Other events, such as the auto-repeat of a held key, leave the wait running and stay
        // unhandled.
        return;
    }
    // Cleared before refresh(), or the button would go on showing the prompt.
    capture_action_.clear();
    refresh();
    if (tree()) tree()->set_input_as_handled();
}

}  // namespace front
