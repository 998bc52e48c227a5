/*
 * Decides which widget receives keys and pad buttons, and moves that focus by direction or by tree
 * order. Scopes inside a tree are kept in one shared list, from which active() picks the newest
 * usable one; a widget asking whether it has the focus is answered through it. input() offers an
 * event to the focused widget first, then tries Tab, the directions, accept and back. move() and
 * step() choose a widget and pass it to focus(), which tells the old and the new one and scrolls
 * the new one into view.
 */
#include "engine/focus.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/device.h"
#include "engine/input.h"
#include "engine/scene_tree.h"
#include "engine/scroll_list.h"
#include "engine/widgets.h"

namespace engine {
namespace {

// Scopes in the order they entered a tree; the newest usable one takes the keys.
std::vector<NodeId>& scopes() {
    // Holds only ids of FocusScope nodes; active() relies on that for its static_cast.
    static std::vector<NodeId> list;
    return list;
}

// Walks depth first, parent before children, which is the order step() follows. A visible widget
// that cannot take focus is left out, but its children are still searched.
void collect(const Node& node, std::vector<Widget*>& out) {
    for (const auto& child : node.children()) {
        if (dynamic_cast<const FocusScope*>(child.get())) continue;
        if (auto* w = dynamic_cast<Widget*>(child.get())) {
            if (!w->visible) continue;  // nothing under a hidden widget takes focus
            if (w->can_focus()) out.push_back(w);
        }
        collect(*child, out);
    }
}

// The widget's box in screen pixels.
Rect screen_rect(const Widget& w) {
    // A mirrored widget has its corners swapped: corners at x 100 and 60 give a box from 60 with
    // width 40, not a negative width.
    const Vec2 a = w.to_global({0, 0});
    const Vec2 b = w.to_global(w.size);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void reveal(Widget& w) {
    for (Node* n = w.parent(); n != nullptr; n = n->parent()) {
        if (auto* list = dynamic_cast<ScrollList*>(n)) list->ensure_visible(w);
    }
}

}  // namespace

// --- the focus as widgets see it ---

bool Widget::has_focus() const {
    // A scope covered by a newer one remembers its focused widget, but that widget reports no
    // focus until its scope is active again.
    const FocusScope* s = FocusScope::active();
    return s != nullptr && s->focused() == this;
}

bool Widget::shows_focus() const {
    const FocusScope* s = FocusScope::active();
    return s != nullptr && s->ring_shown() && s->focused() == this;
}

void Widget::grab_focus(bool ring) {
    if (FocusScope* s = FocusScope::of(*this)) s->focus(this, ring);
}

void Widget::start_focus() {
    grab_focus(!touch_first());
}

// --- FocusScope ---

FocusScope::FocusScope(std::string name) : Node(std::move(name)) {}

FocusScope::~FocusScope() {
    std::erase(scopes(), id());
}

void FocusScope::on_enter_tree() {
    // Removing first keeps the id single and moves a re-entering scope to the newest place.
    std::erase(scopes(), id());
    scopes().push_back(id());
}

void FocusScope::on_exit_tree() {
    std::erase(scopes(), id());
    if (Widget* w = focused_.get()) w->focus_changed(false);
    focused_.reset();
}

bool FocusScope::is_usable() const {
    if (!enabled || !is_inside_tree() || is_queued_for_deletion()) return false;
    const Node* area = parent();
    if (area == nullptr) return false;
    if (const Node2D* n = area->as_node2d()) return n->is_visible_in_tree();
    return true;
}

FocusScope* FocusScope::active() {
    const auto& list = scopes();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto* s = static_cast<FocusScope*>(NodeRegistry::find(*it));
        if (s != nullptr && s->is_usable()) return s;
    }
    return nullptr;
}

FocusScope* FocusScope::of(const Node& node) {
    for (const Node* n = node.parent(); n != nullptr; n = n->parent()) {
        // A scope serves its parent's subtree, so it is looked for among the children of each
        // ancestor, not in the chain of ancestors itself.
        for (const auto& child : n->children()) {
            if (auto* s = dynamic_cast<FocusScope*>(child.get())) return s;
        }
    }
    return nullptr;
}

Widget* FocusScope::focused() const {
    return focused_.get();
}

void FocusScope::focus(Widget* widget, bool ring) {
    Widget* old = focused_.get();
    // Set before the early return, so focusing the same widget again can still turn the ring on or
    // off.
    ring_ = ring && widget != nullptr;
    if (old == widget) return;
    // Stored before the callbacks run, so a widget that asks focused() from them sees the new
    // state.
    focused_ = widget ? widget->handle<Widget>() : Handle<Widget>();
    if (old) old->focus_changed(false);
    if (widget) {
        widget->focus_changed(true);
        reveal(*widget);
    }
}

std::vector<Widget*> FocusScope::candidates() const {
    std::vector<Widget*> out;
    if (const Node* area = parent()) collect(*area, out);
    return out;
}

bool FocusScope::move(Vec2 direction) {
    const std::vector<Widget*> all = candidates();
    if (all.empty()) return false;
    Widget* from = focused_.get();
    // With no usable starting point the first candidate takes the focus, whatever the direction.
    if (from == nullptr || std::find(all.begin(), all.end(), from) == all.end()) {
        focus(all.front(), true);
        return true;
    }
    const Rect here = screen_rect(*from);
    const Vec2 c = here.center();
    const Vec2 d = direction.normalized();
    Widget* best = nullptr;
    double best_score = std::numeric_limits<double>::infinity();
    for (Widget* w : all) {
        if (w == from) continue;
        const Rect r = screen_rect(*w);
        // The gap between the boxes along the direction, and how far the other lies to the side.
        const Vec2 delta = r.center() - c;
        // Measured between centres: for direction (0, 1) and an offset of (20, 40), along is 40
        // and across is 20. Widgets behind or level are skipped.
        const double along = delta.x * d.x + delta.y * d.y;
        if (along <= 1.0) continue;
        const double across = std::abs(delta.x * d.y - delta.y * d.x);
        // Overlapping across the direction (the widget right below in a column) beats a diagonal one.
        const bool overlaps = d.x != 0 ? (r.y < here.bottom() && here.y < r.bottom())
                                       : (r.x < here.right() && here.x < r.right());
        // Left and right keep to the row: a widget lower down to the right is the way down, not right.
        if (d.x != 0 && d.y == 0 && !overlaps) continue;
        // The lowest score wins. A widget straight below at 40 scores 40; one 30 down and 20
        // aside, without overlap, scores 30 + 60 = 90.
        const double score = along + across * (overlaps ? 0.5 : 3.0);
        if (score < best_score) {
            best_score = score;
            best = w;
        }
    }
    if (best == nullptr) return false;
    focus(best, true);
    return true;
}

void FocusScope::step(int by) {
    const std::vector<Widget*> all = candidates();
    if (all.empty()) return;
    const auto n = static_cast<long>(all.size());
    auto it = std::find(all.begin(), all.end(), focused_.get());
    // Without a focus, a step of 1 starts from -1 and lands on the first widget, and a step of -1
    // starts from 0 and lands on the last. Adding n is needed because the remainder of a negative
    // number is negative in C++: with 5 widgets, -1 becomes 4.
    long at = it == all.end() ? (by > 0 ? -1 : 0) : static_cast<long>(it - all.begin());
    at = ((at + by) % n + n) % n;
    focus(all[static_cast<std::size_t>(at)], true);
}

void FocusScope::process(double) {
    // Focus on a widget that went away or can no longer take it is dropped.
    if (Widget* w = focused_.get(); w != nullptr && !w->can_focus()) focus(nullptr, false);
}

void FocusScope::input(const InputEvent& event) {
    if (active() != this) return;
    const bool keyish = event.type == InputType::KeyPress || event.type == InputType::KeyRelease ||
                        event.type == InputType::TextInput || event.is_pad_button();
    if (!keyish) return;
    const auto handled = [this] {
        if (tree()) tree()->set_input_as_handled();
    };
    if (Widget* w = focused_.get(); w != nullptr && w->focus_input(event)) {
        // Typed text leaves the ring as it was; keys and pad buttons turn it on.
        ring_ = ring_ || event.type != InputType::TextInput;
        handled();
        return;
    }
    if (!event.is_pressed()) return;
    if (event.type == InputType::KeyPress && event.key == SDLK_TAB) {
        step((event.mods & kModShift) ? -1 : 1);
        handled();
        return;
    }
    struct Way {
        const char* action;
        Vec2 direction;
    };
    static const Way kWays[] = {
        {"ui_left", {-1, 0}}, {"ui_right", {1, 0}}, {"ui_up", {0, -1}}, {"ui_down", {0, 1}}};
    for (const Way& way : kWays) {
        if (event.is_action_pressed(way.action, true)) {
            // Keys and pads show the ring even where nothing lies that way.
            if (!move(way.direction)) ring_ = focused_.get() != nullptr;
            handled();
            return;
        }
    }
    if (event.is_action_pressed(accept_action)) {
        // With nothing focused, the event is not marked as handled.
        if (Widget* w = focused_.get()) {
            ring_ = true;
            w->activate();
            handled();
        }
        return;
    }
    if (event.is_action_pressed(back_action)) {
        handled();
        back.emit();
    }
}

}  // namespace engine
