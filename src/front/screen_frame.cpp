#include "front/screen_frame.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/prefab.h"
#include "engine/scene_tree.h"
#include "engine/sound.h"
#include "front/front_session.h"
#include "front/ui.h"
#include "global/global.h"
#include "global/text.h"

namespace front {
namespace {

constexpr double kTopBar = 84;
constexpr double kBottomBar = 48;
constexpr double kMaxWidth = 1180;
constexpr double kMessageSeconds = 5;
constexpr double kNoticeSeconds = 12;

// The notice on show goes on showing on the next screen until its time is up: a failure told as the
// screen changes (a sign-out) is not lost with the screen. Notices posted together (a sign-in on a full
// disk posts three) wait in line and show one after another, each for its time; a notice posted later
// shows at once, as the answer to what the player just did, and the one it interrupted comes back
// after it with the time it had left.
struct Showing {
    std::string text;
    double left = 0;
};
Showing& showing() {
    static Showing s;
    return s;
}
std::deque<Showing>& waiting() {
    static std::deque<Showing> w;
    return w;
}
// Less than this left of an interrupted notice is not worth showing again.
constexpr double kWorthShowingAgain = 2;

// Takes the notices posted since the last tick into the line; true when the foot must show anew.
bool take_posted() {
    std::vector<Showing> fresh;
    bool again = false;
    while (auto notice = take_notice()) {
        const auto same = [&](const Showing& s) { return s.text == *notice; };
        if (same(showing()) && showing().left > 0) {
            showing().left = kNoticeSeconds;  // on show already: it shows on, for its time anew
            again = true;
            continue;
        }
        if (std::any_of(fresh.begin(), fresh.end(), same)) continue;
        std::erase_if(waiting(), same);  // posted again: it shows now, not in its old place
        fresh.push_back({std::move(*notice), kNoticeSeconds});
    }
    if (fresh.empty()) return again;
    if (showing().left > kWorthShowingAgain) waiting().push_front(showing());
    waiting().insert(waiting().begin(), fresh.begin(), fresh.end());
    showing() = {};
    return true;
}

}  // namespace

bool go(engine::Node& from, const std::string& prefab) {
    engine::SceneTree* tree = from.tree();
    if (!tree || !engine::PrefabRegistry::shared().has(prefab)) return false;
    return tree->change_scene_to_prefab(prefab);
}

Screen::Screen(std::string name, std::string title)
    : engine::Node(std::move(name)), title_(std::move(title)) {
    auto& layer = emplace_child<engine::ScreenLayer>("layer");
    layer.layer = 0;
    auto& ui = layer.emplace_child<engine::UiRoot>("ui");
    ui_ = ui.handle<engine::UiRoot>();
    ui.emplace_child<ui::Backdrop>();

    auto& top = ui.emplace_child<engine::Frame>("top");
    top.anchor_min = {0, 0};
    top.anchor_max = {1, 0};
    top.offset_max = {0, kTopBar};
    top.fill_children = true;
    auto& bar = ui::row(top, "bar", 16);
    bar.padding = {24, 14, 24, 14};
    if (!back_to.empty()) {
        ui::button(
            bar, "back", "\u2190  " + tr("LC_FRONT_BACK"), [this] { back(); }, ui::Kind::quiet);
    }
    auto& heading = ui::label(bar, "title", title_, ui::kTitleSize, ui::kInk);
    heading.stretch = 1;
    // Beside the way back and the player's status on a phone, a long title grows smaller.
    heading.shrink_to_fit = true;
    heading.min_font_size = ui::kTextSize;
    status_ = ui::label(bar, "status", "", ui::kTextSize, ui::kGold, false, engine::HAlign::Right)
                  .handle<engine::Label>();

    auto& middle = ui.emplace_child<engine::Frame>("middle");
    middle.fill();
    middle.offset_min = {16, kTopBar};
    middle.offset_max = {-16, -kBottomBar};
    middle.max_size = {kMaxWidth, 1e9};
    middle.fill_children = true;
    auto& list = middle.emplace_child<engine::ScrollList>("scroll");
    scroll_ = list.handle<engine::ScrollList>();
    auto& content = list.set_content(std::make_unique<engine::Box>("body", true));
    auto& column = static_cast<engine::Box&>(content);
    column.spacing = 16;
    column.padding = {8, 8, 8, 8};
    body_ = column.handle<engine::Box>();

    auto& bottom = ui.emplace_child<engine::Frame>("bottom");
    bottom.anchor_min = {0, 1};
    bottom.anchor_max = {1, 1};
    bottom.offset_min = {24, -kBottomBar};
    bottom.offset_max = {-24, 0};
    bottom.fill_children = true;
    auto& message = ui::label(bottom, "message", "", ui::kTextSize, ui::kInk, false, engine::HAlign::Center);
    // A notice (nothing can be saved, a save that failed) can be longer than the bar is wide: it breaks
    // into lines and grows smaller until it fits, rather than running off both sides.
    message.wrap = true;
    message.shrink_to_fit = true;
    message_ = message.handle<engine::Label>();

    auto& scope = emplace_child<engine::FocusScope>();
    scope_ = scope.handle<engine::FocusScope>();
    scope.back.connect(*this, [this] { back(); });
}

void Screen::ready() {
    // The back button was made before a subclass could say there is no way back; a screen with neither
    // a title nor a way back gives the title bar's room to its content.
    if (back_to.empty()) {
        if (auto* b = ui().get_node_as<engine::Widget>("top/bar/back")) b->visible = false;
        if (title_.empty()) {
            if (auto* top = ui().get_node_as<engine::Frame>("top")) top->visible = false;
            if (auto* middle = ui().get_node_as<engine::Frame>("middle")) middle->offset_min.y = 16;
        }
    }
    build();
    // Keys and a pad see where they start on every screen: on the control the screen chose, else on
    // the first of its content, else on the way back.
    if (scope().focused() == nullptr) {
        const std::vector<engine::Widget*> all = scope().candidates();
        const auto in_body = [this](const engine::Widget* w) { return w->is_descendant_of(body()); };
        const auto first = std::find_if(all.begin(), all.end(), in_body);
        if (first != all.end())
            (*first)->start_focus();
        else if (!all.empty())
            all.front()->start_focus();
    }
    fit_message_bar();
    if (showing().left > 0) {
        say(showing().text, true);
        message_left_ = showing().left;
    }
    engine::layout_tree(ui());
    follow_music();
}

void Screen::process(double delta) {
    // The setting may change on this screen (settings) or under it (settings read in). Only a change
    // is followed: a dive opened from here has stopped the theme, and it stays stopped.
    if (music_setting_ != global.set_music) follow_music();
    // A notice (a save that failed, a restored file) waits for a screen to show it, then shows for
    // longer than a message, in its turn (above).
    if (take_posted() && showing().left > 0) {
        say(showing().text, true);  // the notice on show was posted again
        message_left_ = showing().left;
    }
    if (showing().left > 0) {
        showing().left -= delta;
    } else if (!waiting().empty()) {
        showing() = std::move(waiting().front());
        waiting().pop_front();
        say(showing().text, true);
        message_left_ = showing().left;
    }
    if (message_left_ > 0) {
        message_left_ -= delta;
        if (message_left_ <= 0 && message_) message_->text.clear();
    }
    fit_message_bar();
}

void Screen::fit_message_bar() {
    auto* bottom = ui().get_node_as<engine::Frame>("bottom");
    auto* middle = ui().get_node_as<engine::Frame>("middle");
    if (!message_ || !bottom || !middle) return;
    // A phone's text may not shrink below a reader's size, so there a long notice takes more lines:
    // the bar at the foot grows to hold them (up to half the screen), and the content makes room.
    const bool phone = engine::least_text_pixels() > 0;
    message_->font_size = phone ? ui::kSmallSize : ui::kTextSize;
    double bar = kBottomBar;
    if (phone && !message_->text.empty() && bottom->size.x > 0)
        bar = std::clamp(message_->preferred_size_for_width(bottom->size.x).y + 6, kBottomBar,
                         engine::parent_room(*bottom).y / 2);
    message_bar_ = bar;
    bottom->offset_min.y = -bar;
    middle->offset_max.y = -(bar + foot_room);
}

void Screen::say(const std::string& text, bool bad) {
    if (!message_) return;
    message_->text = text;
    message_->tint = bad ? ui::kDanger : ui::kGood;
    message_left_ = kMessageSeconds;
}

const std::string& Screen::message() const {
    static const std::string kNone;
    return message_ ? message_->text : kNone;
}

void Screen::back() {
    if (!back_to.empty()) go(*this, back_to);
}

void Screen::follow_music() {
    music_setting_ = global.set_music;
    if (menu_music) engine::keep_music(global.set_music ? kMenuTheme : "");
}

void Screen::show_player_status() {
    if (!global.self_data) return;
    const Profile& p = *global.self_data;
    status_->text = texts::tr_fill("LC_FRONT_STATUS", {{"name", global.player_name},
                                                       {"bank", texts::count(p.bankscore)},
                                                       {"day", std::to_string(static_cast<int>(p.day))}});
}

}  // namespace front
