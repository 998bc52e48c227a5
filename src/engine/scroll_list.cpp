#include "engine/scroll_list.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/focus.h"
#include "engine/input.h"
#include "engine/scene_tree.h"
#include "engine/text_entry.h"

namespace engine {
namespace {

void cancel_presses(Node& node) {
    for (const auto& child : node.children()) {
        if (auto* b = dynamic_cast<BaseButton*>(child.get())) b->cancel_press();
        cancel_presses(*child);
    }
}

}  // namespace

ScrollList::ScrollList(std::string name) : Widget(std::move(name)) {
    set_content(std::make_unique<Widget>("content"));
}

Widget& ScrollList::set_content(std::unique_ptr<Widget> content) {
    if (Widget* old = content_.get()) {
        // Straight away rather than at the end of the frame: the new content takes its place now.
        std::unique_ptr<Node> gone = take_child(*old);
    }
    Widget& c = add_child(std::move(content));
    content_ = c.handle<Widget>();
    layout();
    return c;
}

Vec2 ScrollList::content_size() const {
    return content_ ? content_->preferred_size_for_width(std::max(0.0, size.x - bar_width)) : Vec2{};
}

double ScrollList::max_scroll() const {
    if (!content_) return 0.0;
    return std::max(0.0, content_->size.y - size.y);
}

void ScrollList::scroll_to(double offset) {
    if (!std::isfinite(offset)) offset = 0.0;
    scroll_ = std::clamp(offset, 0.0, max_scroll());
    if (content_) content_->position = {0, -scroll_};
}

void ScrollList::layout() {
    Widget* c = content_.get();
    if (!c) return;
    const double width = std::max(0.0, size.x - bar_width - 4);
    const Vec2 want = c->preferred_size_for_width(width);
    c->size = {width, std::max(want.y, size.y)};
    scroll_to(scroll_);
}

void ScrollList::ensure_visible(const Widget& w) {
    if (!content_ || !w.is_descendant_of(*content_)) return;
    layout();
    // The widget's box in the content's own pixels, before any scrolling.
    const Vec2 top = content_->to_local(w.to_global({0, 0}));
    const Vec2 bottom = content_->to_local(w.to_global({0, w.size.y}));
    const double y0 = std::min(top.y, bottom.y), y1 = std::max(top.y, bottom.y);
    constexpr double kMargin = 8.0;
    if (y0 - kMargin < scroll_) {
        scroll_to(y0 - kMargin);
    } else if (y1 + kMargin > scroll_ + size.y) {
        scroll_to(y1 + kMargin - size.y);
    }
}

double ScrollList::wheel_pace() const {
    return std::max(wheel_step, size.y / 3);
}

bool ScrollList::key_scroll(const InputEvent& event) {
    if (event.type != InputType::KeyPress || !is_visible_in_tree() || max_scroll() <= 0) return false;
    const FocusScope* scope = FocusScope::active();
    Widget* focused = scope != nullptr ? scope->focused() : nullptr;
    // A text field keeps Home and End for its cursor; a list on a screen that no longer takes keys (one
    // under an open menu) leaves them to the one on top.
    if (dynamic_cast<TextEntry*>(focused) != nullptr) return false;
    if (scope != nullptr && FocusScope::of(*this) != scope) return false;
    const double page = std::max(wheel_step, size.y - 2 * wheel_step);
    switch (event.key) {
        case SDLK_HOME:
            scroll_to(0);
            break;
        case SDLK_END:
            scroll_to(max_scroll());
            break;
        case SDLK_PAGEUP:
            scroll_by(-page);
            break;
        case SDLK_PAGEDOWN:
            scroll_by(page);
            break;
        default:
            return false;
    }
    // The focus comes along into the part now shown, so the next arrow moves on from there.
    if (focused != nullptr && content_ && focused->is_descendant_of(*content_)) {
        const Vec2 view_top = to_global({0, 0}), view_bottom = to_global(size);
        const auto in_view = [&](const Widget* w) {
            const Vec2 a = w->to_global({0, 0}), b = w->to_global(w->size);
            return a.y >= view_top.y - 1 && b.y <= view_bottom.y + 1;
        };
        if (!in_view(focused)) {
            FocusScope* active = FocusScope::active();
            const std::vector<Widget*> all = active->candidates();
            const bool up = event.key == SDLK_HOME || event.key == SDLK_PAGEUP;
            Widget* next = nullptr;
            for (Widget* w : all) {
                if (!w->is_descendant_of(*content_) || !in_view(w)) continue;
                next = w;
                if (!up) break;  // going down: the first row in view; going up: the last
            }
            if (next != nullptr) {
                const double keep = scroll_;  // the focus is in view already: its margin moves nothing
                active->focus(next, active->ring_shown());
                scroll_to(keep);
            }
        }
    }
    return true;
}

void ScrollList::input(const InputEvent& event) {
    if (event.type == InputType::MouseWheel) {
        if (contains_screen_point(event.position) && max_scroll() > 0) {
            scroll_by(-event.relative.y * wheel_pace());
            if (tree()) tree()->set_input_as_handled();
        }
        return;
    }
    if (key_scroll(event)) {
        if (tree()) tree()->set_input_as_handled();
        return;
    }
    if (!event.is_touch()) return;
    const double on_screen = std::abs(global_scale().y) > 0 ? std::abs(global_scale().y) : 1.0;
    switch (event.type) {
        case InputType::TouchPress:
            if (!pointer_ && contains_screen_point(event.position)) {
                pointer_ = event.index;
                press_at_ = event.position;
                dragging_ = false;
            }
            break;
        case InputType::TouchDrag:
            // A button that took the press (and kept it from everything beneath) still lets the list
            // follow the finger once it moves.
            if (!pointer_ && contains_screen_point(event.position)) {
                pointer_ = event.index;
                press_at_ = event.position - event.relative;
                dragging_ = false;
            }
            if (pointer_ != event.index) break;
            if (!dragging_ && (event.position - press_at_).length() >= drag_threshold && max_scroll() > 0) {
                dragging_ = true;
                cancel_presses(*this);
            }
            if (dragging_) scroll_by(-event.relative.y / on_screen);
            break;
        case InputType::TouchRelease:
            if (pointer_ == event.index) {
                pointer_.reset();
                dragging_ = false;
            }
            break;
        default:
            break;
    }
}

void ScrollList::draw(Canvas& canvas) const {
    const double total = content_ ? content_->size.y : 0.0;
    if (total <= size.y + 0.5 || size.y <= 0) return;
    // The bar shows which part of the content is in view.
    const double h = std::max(24.0, size.y * size.y / total);
    const double y = (size.y - h) * (scroll_ / std::max(1.0, total - size.y));
    canvas.fill_rect({size.x - bar_width, y, bar_width, h}, bar_color * effective_tint());
}

}  // namespace engine
