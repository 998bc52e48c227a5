#pragma once
// A scrolling list: a box that shows a part of taller content and cuts the rest away.
#include <optional>

#include "engine/color.h"
#include "engine/widgets.h"

namespace engine {

/// Shows the part of its `content` widget that fits its own box; the rest is cut away from drawing and
/// from presses. The content scrolls with the mouse wheel (a third of the list's height a notch), with
/// Home, End, Page Up and Page Down (the focus coming along into what is shown), with a finger or the
/// mouse dragged over the list (a press that turns into a drag presses no button), and to keep a
/// focused widget in view. The content is as wide as the list (less the bar) and as tall as it prefers
/// to be.
class ScrollList : public Widget {
  public:
    explicit ScrollList(std::string name = "ScrollList");

    /// The widget that scrolls; add the list's rows to it (a vertical Box suits).
    Widget& content() const { return *content_.get(); }
    /// Sets a new content widget (the old one goes).
    Widget& set_content(std::unique_ptr<Widget> content);

    /// How far the content is scrolled, 0 (top) to max_scroll(), in ui pixels.
    double scroll() const { return scroll_; }
    double max_scroll() const;
    void scroll_to(double offset);
    void scroll_by(double delta) { scroll_to(scroll_ + delta); }
    /// Scrolls as little as needed for `w` (somewhere in the content) to be wholly in view.
    void ensure_visible(const Widget& w);

    /// Ui pixels the content moves per step of the wheel at least; a tall list moves a third of its height.
    double wheel_step = 60.0;
    /// Ui pixels a step of the wheel moves the content now.
    double wheel_pace() const;
    /// A finger moving this far (screen pixels) turns its press into a drag.
    double drag_threshold = 10.0;
    double bar_width = 6.0;
    Color bar_color = Color{1, 1, 1, 0.35f};

    /// Lays the content out now (also done every tick).
    void layout();

    std::optional<Rect> child_clip() const override { return local_rect(); }
    Vec2 content_size() const override;
    void ready() override { layout(); }
    void process(double) override { layout(); }
    void input(const InputEvent& event) override;
    void draw(Canvas& canvas) const override;

  private:
    /// Home, End, Page Up and Page Down; false for any other event, or when another list takes keys.
    bool key_scroll(const InputEvent& event);
    Handle<Widget> content_;
    double scroll_ = 0.0;
    std::optional<int> pointer_;  // the finger (or -1, the mouse) pressed on the list
    Vec2 press_at_{};
    bool dragging_ = false;
};

}  // namespace engine
