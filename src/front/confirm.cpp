/*
 * Builds a question as a child node of a screen and uses it to guard leaving while something is
 * unsaved. confirm() makes the node, open_question() finds it by name, and both buttons and the
 * way back end in close(). leave() tries a save first and asks when that fails. may_close()
 * applies leave() to the window's close, and takes a second close as consent.
 */
#include "front/confirm.h"

#include "engine/canvas.h"
#include "engine/focus.h"
#include "engine/layout.h"
#include "engine/scene_tree.h"
#include "engine/scroll_list.h"
#include "engine/widgets.h"
#include "front/front_session.h"
#include "front/screen_frame.h"
#include "front/ui.h"
#include "global/global.h"

namespace front {
namespace {

// Over the screen's own layer, under the pause menu's.
constexpr int kQuestionLayer = 30;

// Takes the question away at the end of the tick (a button's press is still being handled).
void close(engine::Node& question) {
    question.queue_free();
    question.set_name("confirm_closed");  // a new question may take the name at once
}

}  // namespace

engine::Node* open_question(engine::Node& screen) {
    engine::Node* q = screen.find_child("confirm");
    // A question being closed stays in the tree until the end of the tick, so one already queued
    // for deletion does not count as open.
    return q != nullptr && !q->is_queued_for_deletion() ? q : nullptr;
}

void confirm(engine::Node& screen, std::string question, std::string go_text, std::string stay_text,
             std::function<void()> go) {
    // Closing renames the old node before the new child takes the name "confirm", so later lookups
    // by name find the new question.
    if (engine::Node* old = open_question(screen)) close(*old);
    auto& q = screen.emplace_child<engine::Node>("confirm");
    auto& layer = q.emplace_child<engine::ScreenLayer>("layer");
    layer.layer = kQuestionLayer;
    auto& root = layer.emplace_child<engine::UiRoot>("ui");
    root.emplace_child<ui::Shade>();
    auto& frame = root.emplace_child<engine::Frame>("frame");
    frame.fill(24);
    // At most 640 ui pixels wide; 1e9 leaves the height without a practical limit.
    frame.max_size = {640, 1e9};
    frame.fill_children = true;
    auto& list = frame.emplace_child<engine::ScrollList>("scroll");
    auto& column = static_cast<engine::Box&>(list.set_content(std::make_unique<engine::Box>("column", true)));
    column.main_align = engine::Align::center;
    auto& card = ui::card(column, "card");
    card.padding = engine::Margins::all(28);
    card.spacing = 20;
    ui::label(card, "question", std::move(question), ui::kTextSize, ui::kInk, true, engine::HAlign::Center);
    auto& buttons = ui::row(card, "buttons", 16);
    buttons.main_align = engine::Align::center;
    // The callbacks hold a handle, not a reference, and test it on use, so one that runs after the
    // node is gone does nothing to it.
    const engine::Handle<engine::Node> self = q.handle();
    auto& ahead = ui::button(
        buttons, "go", std::move(go_text),
        [self, go = std::move(go)] {
            // The question is closed before `go` runs, so `go` may change the scene or open
            // another question without meeting this one.
            if (engine::Node* n = self.get()) close(*n);
            if (go) go();
        },
        ui::Kind::quiet);
    auto& stay = ui::button(
        buttons, "stay", std::move(stay_text),
        [self] {
            if (engine::Node* n = self.get()) close(*n);
        },
        ui::Kind::strong);
    ahead.stretch = 1;
    stay.stretch = 1;
    auto& scope = q.emplace_child<engine::FocusScope>();
    scope.back.connect(q, [self] {
        if (engine::Node* n = self.get()) close(*n);
    });
    engine::layout_tree(root);
    stay.start_focus();
}

bool leave(engine::Node& screen, const char* question_key, const char* go_key, std::function<void()> go) {
    const bool unsaved = profile_unsaved() || last_game_save_problem() != SaveProblem::none;
    // The order of the tests matters: save_profile() runs only when someone is signed in and
    // something is unsaved. Signed out, or with nothing pending, `go` runs at once without a
    // write; after a failed save it waits for the answer.
    if (!signed_in() || !unsaved || save_profile()) {
        go();
        return true;
    }
    confirm(screen, tr(question_key), tr(go_key), tr("LC_CONFIRM_STAY"), std::move(go));
    return false;
}

bool may_close(engine::Node* scene) {
    auto* screen = dynamic_cast<Screen*>(scene);
    // A scene of another type and a null pointer both give null here, and both may close at once.
    if (screen == nullptr) return true;
    // Asked once already (or asked whether to sign out): a second close is the answer.
    if (open_question(*screen) != nullptr) {
        quit();
        return true;
    }
    return leave(*screen, "LC_CONFIRM_QUIT_UNSAVED", "LC_FRONT_QUIT", [] { quit(); });
}

}  // namespace front
