/*
 * Computes the position and size of widgets from the room their parent has. layout_tree() goes
 * from parent to child, since each container writes the sizes its children then lay themselves out
 * in. Frame places itself by anchors in its parent's room, while Box and Grid place their visible
 * child widgets in a row, column or cells. Box and Grid also answer how large they would like to
 * be at a given width, and that measuring follows the same rules as their layout(), so a change to
 * one has to be made in the other.
 */
#include "engine/layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/canvas.h"
#include "engine/screen.h"
#include "engine/scroll_list.h"

namespace engine {
namespace {

// Hidden widgets and children that are not widgets are left out, so they take neither room nor a
// gap. The pointers are borrowed from the node's children, in their order.
std::vector<Widget*> shown_children(const Widget& w) {
    std::vector<Widget*> out;
    for (const auto& c : w.children()) {
        if (auto* child = dynamic_cast<Widget*>(c.get()); child && child->visible) out.push_back(child);
    }
    return out;
}

double along(Vec2 v, bool vertical) {
    return vertical ? v.y : v.x;
}
double across(Vec2 v, bool vertical) {
    return vertical ? v.x : v.y;
}
// The inverse of along() and across(): puts a main and a cross length back into x and y.
Vec2 make(double main, double cross, bool vertical) {
    return vertical ? Vec2{cross, main} : Vec2{main, cross};
}

// With a room of 100 and a length of 40, center gives 30 and end gives 60; the other alignments
// start at 0. A length beyond the room gives a negative offset for center and end, so callers
// limit the length first.
double aligned(Align a, double room, double length) {
    switch (a) {
        case Align::center:
            return (room - length) * 0.5;
        case Align::end:
            return room - length;
        default:
            return 0.0;
    }
}

}  // namespace

// A node without a parent, or under one that is neither a UiRoot nor a Widget, gets the visible
// screen, divided by the ui scale to turn it into ui pixels.
Vec2 parent_room(const Node& node) {
    const Node* p = node.parent();
    if (const auto* root = dynamic_cast<const UiRoot*>(p)) return root->size();
    if (const auto* w = dynamic_cast<const Widget*>(p)) return w->size;
    return visible_screen_size() / ui_scale();
}

// The node itself comes before its children, because their layout reads the size set here. The
// other way round, they would work with the sizes of the previous pass.
void layout_tree(Node& root) {
    if (auto* f = dynamic_cast<Frame*>(&root)) f->layout();
    if (auto* b = dynamic_cast<Box*>(&root)) b->layout();
    if (auto* g = dynamic_cast<Grid*>(&root)) g->layout();
    if (auto* l = dynamic_cast<ScrollList*>(&root)) l->layout();
    if (auto* u = dynamic_cast<UiRoot*>(&root)) u->ready();
    for (const auto& child : root.children()) layout_tree(*child);
}

// --- Frame ---

void Frame::fill(double margin) {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    offset_min = {margin, margin};
    offset_max = {-margin, -margin};
}

// The anchor serves both as the point in the parent and as the point of the box put there. Anchor
// (1, 1), box 100 x 50 and offset (-10, -10) give offsets from (-110, -60) to (-10, -10), so the
// box ends 10 short of the parent's far corner.
void Frame::place(Vec2 anchor, Vec2 box, Vec2 offset) {
    anchor_min = anchor_max = anchor;
    offset_min = {offset.x - box.x * anchor.x, offset.y - box.y * anchor.y};
    offset_max = {offset_min.x + box.x, offset_min.y + box.y};
}

void Frame::layout() {
    const Vec2 room = parent_room(*this);
    const Vec2 a{room.x * anchor_min.x + offset_min.x, room.y * anchor_min.y + offset_min.y};
    const Vec2 b{room.x * anchor_max.x + offset_max.x, room.y * anchor_max.y + offset_max.y};
    // Margins larger than the room would make the size negative; it stops at zero.
    Vec2 s{std::max(0.0, b.x - a.x), std::max(0.0, b.y - a.y)};
    Vec2 p = a;
    // Room cut off by max_size is shared out by the pivot. A frame from 10 to 790 with a largest
    // width of 500 loses 280, and a pivot of 0.5 moves its left edge to 150.
    const Vec2 bounded{std::min(s.x, max_size.x), std::min(s.y, max_size.y)};
    p.x += (s.x - bounded.x) * pivot.x;
    p.y += (s.y - bounded.y) * pivot.y;
    position = p;
    size = bounded;
    if (fill_children) {
        // Hidden widgets are sized here too, unlike in Box and Grid.
        for (const auto& c : children()) {
            if (auto* w = dynamic_cast<Widget*>(c.get())) {
                w->position = {0, 0};
                w->size = size;
            }
        }
    }
}

// --- Box ---

namespace {

// Lengths along a row for a known inner width: each widget its preferred width, a stretching one its
// least width and a share of what is left (so wrapped text in it breaks to the room it gets). Where the
// preferred widths do not fit, the widgets give up what they want beyond their least width, each in
// proportion, until the row fits or all are at their least (a card of wrapped text on a phone).
std::vector<double> row_lengths(const std::vector<Widget*>& kids, double inner, double spacing) {
    std::vector<double> len(kids.size());
    double used = spacing * static_cast<double>(kids.size() > 0 ? kids.size() - 1 : 0), stretch_sum = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const bool stretching = kids[i]->stretch > 0;
        len[i] = stretching ? kids[i]->min_size.x : kids[i]->preferred_size().x;
        used += len[i];
        stretch_sum += std::max(0.0, kids[i]->stretch);
    }
    // Inner width 300, spacing 10, a fixed widget of 100 and two stretching ones of least width 20
    // with stretch 1 and 3: 160 is used and 140 spare, so they grow by 35 and 105 to 55 and 125.
    const double spare = std::max(0.0, inner - used);
    if (stretch_sum > 0)
        for (std::size_t i = 0; i < kids.size(); ++i)
            if (kids[i]->stretch > 0) len[i] += spare * kids[i]->stretch / stretch_sum;
    if (used > inner) {
        double give = 0;
        for (std::size_t i = 0; i < kids.size(); ++i) give += std::max(0.0, len[i] - kids[i]->min_size.x);
        if (give > 0) {
            // Inner width 200, spacing 10, preferred widths 150 and 100, least widths 50 and 80:
            // the row is 60 too wide and can give 120, so each gives half, ending at 100 and 90.
            // The limit of 1 keeps widgets at their least width, and the row then overflows.
            const double part = std::min(1.0, (used - inner) / give);
            for (std::size_t i = 0; i < kids.size(); ++i)
                len[i] -= std::max(0.0, len[i] - kids[i]->min_size.x) * part;
        }
    }
    return len;
}

}  // namespace

// Only a row with a known width can fold. It does so below fold_width, or when the preferred
// widths (least widths for stretching widgets) do not fit.
bool Box::folded_at(double width) const {
    if (!fold || vertical || !(width > 0)) return false;
    if (width < fold_width) return true;
    const std::vector<Widget*> kids = shown_children(*this);
    double want = padding.horizontal() + spacing * static_cast<double>(kids.empty() ? 0 : kids.size() - 1);
    for (Widget* k : kids) want += k->stretch > 0 ? k->min_size.x : k->preferred_size().x;
    // The small tolerance keeps a row that got exactly the width it asked for from folding over a
    // rounding error.
    return want > width + 1e-9;
}

namespace {

// The breadth of the widgets of a folded row: the widest one's wish, within the room; all of the room
// where one of them stretches.
double folded_breadth(const std::vector<Widget*>& kids, double inner) {
    double widest = 0;
    for (Widget* k : kids) widest = std::max(widest, k->stretch > 0 ? inner : k->preferred_size().x);
    return std::min(widest, inner);
}

}  // namespace

Vec2 Box::content_size() const {
    // A width of -1 stands for "not known yet", and the content is then measured without a limit.
    return content_size_for_width(size.x > 0 ? size.x : -1.0);
}

Vec2 Box::content_size_for_width(double width) const {
    const std::vector<Widget*> kids = shown_children(*this);
    const double inner = width > 0 ? std::max(0.0, width - padding.horizontal()) : -1.0;
    const double gaps = spacing * static_cast<double>(kids.empty() ? 0 : kids.size() - 1);
    double main = gaps, cross = 0;
    if (folded_at(width)) {
        const double breadth = folded_breadth(kids, inner);
        // Stacked widgets are measured at the shared breadth, as layout() does, so wrapped text
        // counts with its real height.
        for (Widget* k : kids) main += k->preferred_size_for_width(breadth).y;
        return {breadth + padding.horizontal(), main + padding.vertical()};
    }
    if (vertical) {
        for (Widget* k : kids) {
            // A column hands its width down, so wrapped text knows how tall it gets.
            const Vec2 p = (inner > 0 && cross_align == Align::fill) ? k->preferred_size_for_width(inner)
                                                                     : k->preferred_size();
            main += p.y;
            cross = std::max(cross, p.x);
        }
        return {cross + padding.horizontal(), main + padding.vertical()};
    }
    if (inner < 0) {
        for (Widget* k : kids) {
            const Vec2 p = k->preferred_size();
            main += p.x;
            cross = std::max(cross, p.y);
        }
    } else {
        const std::vector<double> len = row_lengths(kids, inner, spacing);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            // The width reported is the one the row would like, not the one it was squeezed or
            // stretched to, while the heights below are taken at the lengths it really gets.
            main += kids[i]->stretch > 0 ? kids[i]->min_size.x : kids[i]->preferred_size().x;
            cross = std::max(cross, kids[i]->preferred_size_for_width(len[i]).y);
        }
    }
    return {main + padding.horizontal(), cross + padding.vertical()};
}

void Box::layout() {
    const std::vector<Widget*> kids = shown_children(*this);
    if (kids.empty()) return;
    const Vec2 inner{std::max(0.0, size.x - padding.horizontal()),
                     std::max(0.0, size.y - padding.vertical())};
    // A folded row becomes a column: all widgets share one breadth, main_align still moves them
    // sideways, and stretch adds no height.
    if (folded_at(size.x)) {
        const double breadth = folded_breadth(kids, inner.x);
        double y = padding.top;
        for (Widget* k : kids) {
            const double h = k->preferred_size_for_width(breadth).y;
            k->position = {padding.left + aligned(main_align, inner.x, breadth), y};
            k->size = {breadth, h};
            y += h + spacing;
        }
        return;
    }
    const double room_main = along(inner, vertical), room_cross = across(inner, vertical);
    std::vector<double> len(kids.size());
    std::vector<double> breadth(kids.size());
    double used = spacing * static_cast<double>(kids.size() - 1);
    if (vertical) {
        double stretch_sum = 0;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            const Vec2 want = cross_align == Align::fill ? kids[i]->preferred_size_for_width(room_cross)
                                                         : kids[i]->preferred_size();
            // Unlike in a row, a stretching widget in a column starts from its preferred height
            // and not from its least. In a column 200 high without gaps, widgets of 40 and 60
            // leave 100 spare, and if only the second stretches it becomes 160 high.
            len[i] = want.y;
            breadth[i] = cross_align == Align::fill ? room_cross : std::min(want.x, room_cross);
            used += len[i];
            stretch_sum += std::max(0.0, kids[i]->stretch);
        }
        const double spare = std::max(0.0, room_main - used);
        if (stretch_sum > 0) {
            for (std::size_t i = 0; i < kids.size(); ++i)
                if (kids[i]->stretch > 0) len[i] += spare * kids[i]->stretch / stretch_sum;
            used = room_main;
        }
    } else {
        len = row_lengths(kids, room_main, spacing);
        for (std::size_t i = 0; i < kids.size(); ++i) {
            // `used` already holds the gaps, so after this loop it is the full length of the row.
            used += len[i];
            breadth[i] = cross_align == Align::fill
                             ? room_cross
                             : std::min(kids[i]->preferred_size_for_width(len[i]).y, room_cross);
        }
    }
    // Limiting the length to the room makes an overfull box start at its near edge and run over
    // the far one, whatever the alignment. With a room of 300 and 200 used, center starts at 50.
    double at = aligned(main_align, room_main, std::min(used, room_main));
    if (used > room_main) at = 0.0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Widget& k = *kids[i];
        const double offset = cross_align == Align::fill ? 0.0 : aligned(cross_align, room_cross, breadth[i]);
        const Vec2 p = make(at, offset, vertical);
        k.position = {padding.left + p.x, padding.top + p.y};
        k.size = make(len[i], breadth[i], vertical);
        at += len[i] + spacing;
    }
}

// --- Grid ---

int Grid::columns_for(double width) const {
    // n columns need n cells and n - 1 gaps, so one spacing is added to the room before dividing
    // by cell plus gap: an inner width of 320, cells of 100 and spacing 10 give 330 / 110 = 3.
    const double inner = width - padding.horizontal();
    const int fit =
        static_cast<int>(std::floor((inner + spacing) / (std::max(1.0, min_cell_width) + spacing)));
    // At least one column, even in a grid too narrow for a cell. The upper bound is raised to 1 as
    // well, since std::clamp needs it not to lie below the lower.
    return std::clamp(fit, 1, std::max(1, max_columns));
}

Vec2 Grid::content_size_for_width(double width) const {
    const std::vector<Widget*> kids = shown_children(*this);
    const int cols = columns_for(width);
    // The columns share all the width left after the gaps: 320 wide without padding, 3 columns and
    // spacing 10 give cells of 100.
    const double cell = std::max(0.0, (width - padding.horizontal() - spacing * (cols - 1)) / cols);
    double height = 0;
    for (std::size_t row = 0; row * cols < kids.size(); ++row) {
        double tallest = 0;
        for (std::size_t i = row * cols; i < std::min(kids.size(), (row + 1) * cols); ++i)
            tallest = std::max(tallest, kids[i]->preferred_size_for_width(cell).y);
        // The gap is counted before each row but the first, so none is left over at the bottom.
        height += tallest + (row > 0 ? spacing : 0.0);
    }
    return {width, height + padding.vertical()};
}

void Grid::layout() {
    const std::vector<Widget*> kids = shown_children(*this);
    const int cols = columns_for(size.x);
    const double cell = std::max(0.0, (size.x - padding.horizontal() - spacing * (cols - 1)) / cols);
    double y = padding.top;
    for (std::size_t row = 0; row * cols < kids.size(); ++row) {
        const std::size_t first = row * cols, last = std::min(kids.size(), (row + 1) * cols);
        double tallest = 0;
        for (std::size_t i = first; i < last; ++i)
            tallest = std::max(tallest, kids[i]->preferred_size_for_width(cell).y);
        for (std::size_t i = first; i < last; ++i) {
            kids[i]->position = {padding.left + static_cast<double>(i - first) * (cell + spacing), y};
            // Every cell in a row gets the height of the tallest one. A last row that is not full
            // keeps the same cell width and leaves the rest empty.
            kids[i]->size = {cell, tallest};
        }
        y += tallest + spacing;
    }
}

}  // namespace engine
