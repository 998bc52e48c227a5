#pragma once
// Layout containers: frames anchored to the edges of the screen (or of their parent), and rows,
// columns and grids that place their widgets by the room each prefers. Sizes are in ui pixels; every
// container lays itself out when it enters the tree and on every tick, so a screen follows a change
// of window size, of ui scale or of its texts at once.
#include <limits>

#include "engine/widgets.h"

namespace engine {

/// Room kept free inside a box, in ui pixels.
struct Margins {
    double left = 0, top = 0, right = 0, bottom = 0;
    static constexpr Margins all(double m) { return {m, m, m, m}; }
    constexpr double horizontal() const { return left + right; }
    constexpr double vertical() const { return top + bottom; }
};

/// Where a widget goes inside the room a container gives it.
enum class Align { start, center, end, fill };

/// The room a widget's parent offers: the visible screen under a UiRoot (or directly under a screen
/// layer), the parent's own box under another widget.
Vec2 parent_room(const Node& node);

/// Lays out every container under `root`, parents first, at once (containers otherwise do it on their
/// own tick, each after its parent).
void layout_tree(Node& root);

/// A widget anchored to its parent's room: each edge sits at a fraction of the room (`anchor_min` for
/// the left and top edges, `anchor_max` for the right and bottom ones) plus an offset in ui pixels. With
/// the defaults it fills the room. `max_size` bounds the result, which then shrinks toward the point
/// `pivot` (fractions of the anchored box) so a panel stays centred on a wide screen.
class Frame : public Widget {
  public:
    using Widget::Widget;
    Vec2 anchor_min{0, 0};
    Vec2 anchor_max{1, 1};
    Vec2 offset_min{0, 0};
    Vec2 offset_max{0, 0};
    Vec2 max_size{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Vec2 pivot{0.5, 0.5};
    /// Gives every widget inside it the frame's whole box (a list or a panel that fills the frame).
    bool fill_children = false;

    /// Fills the room less `margin` on every side.
    void fill(double margin = 0.0);
    /// A box of `box` size with its `anchor` point (fractions) at that point of the room, moved by `offset`.
    void place(Vec2 anchor, Vec2 box, Vec2 offset = {0, 0});

    void layout();
    void ready() override { layout(); }
    void process(double) override { layout(); }
};

/// A row (horizontal) or a column (vertical) of the widgets inside it, in tree order, `spacing` apart
/// and inside `padding`. Along the box each widget gets its preferred length, and the room left over
/// goes to the widgets with a `stretch`, in proportion (or, with none, is placed as `main_align` says).
/// Across the box each widget fills it (`cross_align` fill) or keeps its preferred breadth. Hidden
/// widgets take no room.
class Box : public Widget {
  public:
    explicit Box(std::string name = "Box", bool is_vertical = true)
        : Widget(std::move(name)), vertical(is_vertical) {}
    bool vertical = true;
    double spacing = 8.0;
    Margins padding{};
    Align main_align = Align::start;
    Align cross_align = Align::fill;
    /// A row whose widgets do not fit its width at their preferred widths puts them under each other
    /// instead, all as wide as the widest wants (at most the row's width; all of it where one of them
    /// stretches), placed across as `main_align` says: two panels side by side on a wide screen, one
    /// above the other on a phone.
    bool fold = false;
    /// With `fold`, the row folds also when it is narrower than this (a row of stretching widgets).
    double fold_width = 0;
    /// True when the row is folded at this width.
    bool folded_at(double width) const;

    Vec2 content_size() const override;
    Vec2 content_size_for_width(double width) const override;
    void layout();
    void ready() override { layout(); }
    void process(double) override { layout(); }
};

/// Widgets in rows of equal cells: as many columns as cells of `min_cell_width` fit (at least one, at
/// most `max_columns`), each row as tall as its tallest widget.
class Grid : public Widget {
  public:
    using Widget::Widget;
    double min_cell_width = 200.0;
    int max_columns = 8;
    double spacing = 12.0;
    Margins padding{};

    int columns_for(double width) const;
    Vec2 content_size_for_width(double width) const override;
    Vec2 content_size() const override { return content_size_for_width(size.x); }
    void layout();
    void ready() override { layout(); }
    void process(double) override { layout(); }
};

}  // namespace engine
