// Layout containers and the scrolling list: frames follow the screen's edges at any size, boxes share
// their room by preference and stretch, grids fit their columns, and a list scrolls and cuts away what
// lies outside it, for drawing and for presses alike.
#include "engine/layout.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/focus.h"
#include "engine/font.h"
#include "engine/scroll_list.h"
#include "front/front_fixtures.h"

using namespace engine;

namespace {

using LayoutTest = fronttest::UiTest;

// Adds a bare widget whose size is known exactly, so the expected frames can be worked out by
// hand. With no stretch it keeps its least size along a box. The parent owns it; the reference is
// for the caller to look at afterwards.
Widget& block(Node& parent, const std::string& name, Vec2 min, double stretch = 0) {
    auto& w = parent.emplace_child<Widget>(name);
    w.min_size = min;
    w.stretch = stretch;
    return w;
}

TEST_F(LayoutTest, AFrameKeepsItsEdgesOnTheScreenFromAPhoneToA4KMonitor) {
    struct Case {
        Vec2 screen;
        Vec2 room;  // the ui pixels the screen offers
    };
    // A wide screen gives a wider layout, a 4:3 tablet a taller one; the design size is there on every
    // screen but a phone's, whose layout has less room so that its text stays a finger's size.
    const Case cases[] = {{{1000, 400}, {1250, 500}},
                          {{3840, 2160}, {1280, 720}},
                          {{2400, 1080}, {1600, 720}},
                          {{1024, 768}, {1280, 960}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen);
        // Set before the tree is built and laid out, as the ui's room follows from it. A screen of
        // 2400x1080 is scaled by 1.5 and offers 1600x720; the small 1000x400 one is scaled by 0.8
        // and offers 1250x500.
        set_visible_screen_size(c.screen);
        SceneTree tree;
        auto& ui = tree.root().emplace_child<ScreenLayer>("layer").emplace_child<UiRoot>("ui");
        auto& bar = ui.emplace_child<Frame>("bar");
        // Both anchors lie on the bottom edge, from left to right. The offsets then take 10 off
        // each side and put the bar between 60 and 10 above the bottom, so it is 50 high at any
        // width.
        bar.anchor_min = {0, 1};
        bar.anchor_max = {1, 1};
        bar.offset_min = {10, -60};
        bar.offset_max = {-10, -10};
        auto& panel = ui.emplace_child<Frame>("panel");
        // In a room 1250 wide, filling with a margin of 20 would give 1210. The bound cuts that to
        // 800, centred at x 225. The huge second number leaves the height free.
        panel.fill(20);
        panel.max_size = {800, 1e9};
        auto& corner = ui.emplace_child<Frame>("corner");
        // Hung from the top right corner: the right edge is 8 inside the screen, so a width of 100
        // puts the left edge at the room's width less 108.
        corner.place({1, 0}, {100, 40}, {-8, 8});
        tree.tick();
        EXPECT_EQ(bar.position, (Vec2{10, c.room.y - 60}));
        EXPECT_EQ(bar.size, (Vec2{c.room.x - 20, 50}));
        EXPECT_EQ(panel.size, (Vec2{800, c.room.y - 40})) << "bounded, and centred in what it would fill";
        EXPECT_DOUBLE_EQ(panel.position.x, (c.room.x - 800) / 2);
        EXPECT_EQ(corner.position, (Vec2{c.room.x - 108, 8}));
    }
}

TEST_F(LayoutTest, ABoxGivesEachItsPreferenceAndTheRestToThoseThatStretch) {
    struct Case {
        const char* name;
        bool vertical;
        Align main;
        Align cross;
        // Expected place and size of the two fixed widgets and the stretching one.
        Rect a, b, s;
    };
    // Padding leaves 380x80. In the row, 100 and 50 and two gaps of 10 take 170, so the stretching
    // widget gets 210. In the column, 30, 20 and the gaps leave it 10 of 80. Centred across, a
    // height of 20 starts at 10 + (80 - 20) / 2 = 40, and the widget with no height sits at 50.
    const Case cases[] = {
        {"row", false, Align::start, Align::fill, {10, 10, 100, 80}, {120, 10, 50, 80}, {180, 10, 210, 80}},
        {"column", true, Align::start, Align::fill, {10, 10, 380, 30}, {10, 50, 380, 20}, {10, 80, 380, 10}},
        {"row centred across",
         false,
         Align::start,
         Align::center,
         {10, 40, 100, 20},
         {120, 35, 50, 30},
         {180, 50, 210, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneTree tree;
        auto& box = tree.root().emplace_child<ScreenLayer>("l").emplace_child<Box>("box", c.vertical);
        box.position = {0, 0};
        box.size = {400, 100};
        box.padding = Margins::all(10);
        box.spacing = 10;
        box.main_align = c.main;
        box.cross_align = c.cross;
        auto& a = block(box, "a", c.vertical ? Vec2{0, 30} : Vec2{100, 20});
        auto& b = block(box, "b", c.vertical ? Vec2{0, 20} : Vec2{50, 30});
        auto& s = block(box, "s", {0, 0}, 1);
        // A hidden widget must take neither room nor a gap. If this one counted, its 500 would
        // leave nothing to stretch into.
        auto& hidden = block(box, "hidden", {500, 500});
        hidden.visible = false;
        layout_tree(box);
        EXPECT_EQ((Rect{a.position.x, a.position.y, a.size.x, a.size.y}), c.a);
        EXPECT_EQ((Rect{b.position.x, b.position.y, b.size.x, b.size.y}), c.b);
        EXPECT_EQ((Rect{s.position.x, s.position.y, s.size.x, s.size.y}), c.s);
    }
}

// On a phone's narrow screen a row gives up what its widgets want beyond their least width, and a row
// that folds puts them under each other instead, centred; where there is room it stays a row.
TEST_F(LayoutTest, ARowTooNarrowShrinksItsWidgetsToTheirLeastOrFoldsIntoAColumn) {
    struct Case {
        const char* name;
        double width;
        bool fold;
        double fold_width;
        Rect a, b;
        Vec2 wants;  // content_size_for_width(width)
    };
    // Side by side the widgets want 300 + 10 + 150 = 460. At 500 the spare 40 is split, so the row
    // starts at 20. At 400 the missing 60 comes out of "a". Folded, the column is as wide as its
    // widest widget, 300, and 20 + 10 + 20 = 50 high. The last case folds although 460 would fit,
    // because 500 is below its fold width.
    const Case cases[] = {
        {"room enough", 500, false, 0, {20, 0, 300, 20}, {330, 0, 150, 20}, {460, 20}},
        {"too narrow: the one that can give does",
         400,
         false,
         0,
         {0, 0, 240, 20},
         {250, 0, 150, 20},
         {460, 20}},
        {"folding, with room enough", 500, true, 0, {20, 0, 300, 20}, {330, 0, 150, 20}, {460, 20}},
        {"folding, too narrow", 400, true, 0, {50, 0, 300, 20}, {50, 30, 300, 20}, {300, 50}},
        {"folding below its fold width", 500, true, 600, {100, 0, 300, 20}, {100, 30, 300, 20}, {300, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneTree tree;
        auto& row = tree.root().emplace_child<ScreenLayer>("l").emplace_child<Box>("row", false);
        row.size = {c.width, 100};
        row.spacing = 10;
        row.main_align = Align::center;
        row.cross_align = Align::start;
        row.fold = c.fold;
        row.fold_width = c.fold_width;
        // "a" would be 300 wide but makes do with 100; "b" needs its 150.
        auto& a = row.emplace_child<Box>("a", true);
        a.min_size = {100, 0};
        block(a, "inside", {300, 20});
        auto& b = block(row, "b", {150, 20});
        // A single row is 20 high and a folded one 50, so a wanted height above 20 marks the cases
        // that should fold.
        EXPECT_EQ(row.folded_at(c.width), c.fold && c.wants.y > 20);
        EXPECT_EQ(row.content_size_for_width(c.width), c.wants);
        layout_tree(row);
        EXPECT_EQ((Rect{a.position.x, a.position.y, a.size.x, a.size.y}), c.a);
        EXPECT_EQ((Rect{b.position.x, b.position.y, b.size.x, b.size.y}), c.b);
    }
}

TEST_F(LayoutTest, BoxesNestAndReportWhatTheyNeed) {
    SceneTree tree;
    auto& column = tree.root().emplace_child<ScreenLayer>("l").emplace_child<Box>("col", true);
    column.spacing = 5;
    auto& row = column.emplace_child<Box>("row", false);
    row.spacing = 4;
    block(row, "x", {30, 10});
    block(row, "y", {40, 25});
    block(column, "z", {20, 15});
    // Along a box the sizes and gaps add up, and across it the largest counts: the row is 30 + 4 +
    // 40 wide and 25 high, the column 74 wide and 25 + 5 + 15 high. No layout has run yet, so the
    // sizes come from the contents alone.
    EXPECT_EQ(row.content_size(), (Vec2{74, 25}));
    EXPECT_EQ(column.content_size(), (Vec2{74, 45}));
}

TEST_F(LayoutTest, WrappedTextBesideAPictureTakesTheRoomLeftAndGrowsTaller) {
    if (!font_available()) GTEST_SKIP() << "no font to measure text with";
    SceneTree tree;
    auto& column = tree.root().emplace_child<ScreenLayer>("l").emplace_child<Box>("col", true);
    column.size = {300, 0};
    auto& line = column.emplace_child<Box>("line", false);
    line.spacing = 10;
    block(line, "picture", {64, 64});
    auto& text = line.emplace_child<Label>(
        "text", "The arrow always points back to the boat, with the distance beside it.");
    text.wrap = true;
    text.stretch = 1;
    // Asked for before the layout and compared with its outcome below: the height a column
    // foretells for a width has to match what the text then really takes.
    const double tall = column.content_size_for_width(300).y;
    layout_tree(column);
    EXPECT_DOUBLE_EQ(text.size.x, 300 - 64 - 10);
    EXPECT_GT(text.size.y, 64) << "broken into lines, it is taller than the picture";
    EXPECT_DOUBLE_EQ(tall, text.size.y);
    // One pixel is allowed for rounding in the text's measure.
    EXPECT_LE(text.text_rect().right(), text.size.x + 1);
}

TEST_F(LayoutTest, AGridFitsAsManyColumnsAsItsCellsAllow) {
    struct Case {
        double width;
        int columns;
    };
    // A number n of columns needs 200n + 10(n - 1). Four need 830 and five 1040, so 1000 gives
    // four, and 450 gives two. A width of 100 is too small for any cell but still gives one
    // column, and 5000 would hold more than the limit of six.
    for (const Case c : {Case{1000, 4}, Case{450, 2}, Case{100, 1}, Case{5000, 6}}) {
        SCOPED_TRACE(c.width);
        SceneTree tree;
        auto& grid = tree.root().emplace_child<ScreenLayer>("l").emplace_child<Grid>("grid");
        grid.min_cell_width = 200;
        grid.max_columns = 6;
        grid.spacing = 10;
        grid.size = {c.width, 0};
        for (int i = 0; i < 9; ++i) block(grid, "c" + std::to_string(i), {0, i == 4 ? 90.0 : 50.0});
        grid.layout();
        EXPECT_EQ(grid.columns_for(c.width), c.columns);
        const auto& second = static_cast<Widget&>(*grid.child(1));
        // With several columns the second cell stands beside the first. With one it comes below,
        // after a height of 50 and a gap of 10.
        if (c.columns > 1) {
            EXPECT_DOUBLE_EQ(second.position.y, 0);
        } else {
            EXPECT_DOUBLE_EQ(second.position.y, 60);
        }
        // The row holding the tall cell is as tall as it.
        const auto& tall = static_cast<Widget&>(*grid.child(4));
        EXPECT_DOUBLE_EQ(tall.size.y, 90);
    }
}

// Ten rows of 50 in a list 200 high. The list covers x 100 to 400 and y 100 to 300 on the screen,
// so row i starts at y 100 + 50i less the scroll. The tests below count on these numbers.
struct ListFixture {
    SceneTree tree;
    ScrollList& list;
    std::vector<TextButton*> rows;
    // The list is bound to a node of the tree, so the tree has to stay declared before it.
    ListFixture() : list(tree.root().emplace_child<ScreenLayer>("l").emplace_child<ScrollList>("list")) {
        list.position = {100, 100};
        list.size = {300, 200};
        auto& box = list.set_content(std::make_unique<Box>("rows", true));
        static_cast<Box&>(box).spacing = 0;
        for (int i = 0; i < 10; ++i) {
            auto& b = box.emplace_child<TextButton>("row" + std::to_string(i));
            b.min_size = {0, 50};
            b.color = Color::from_rgba8(0, 0, 255);
            b.consume_press = true;  // as the screens' buttons: nothing beneath sees their presses
            rows.push_back(&b);
        }
        // Gives the rows their places, which drawing, presses and scrolling all depend on.
        tree.tick();
    }
};

TEST_F(LayoutTest, AListScrollsWithinItsContentAndNoFurther) {
    ListFixture f;
    // 500 of content less 200 of view.
    EXPECT_DOUBLE_EQ(f.list.max_scroll(), 300);
    f.tree.push_input(InputEvent::mouse_wheel({0, -2}, {200, 200}));
    f.tree.tick();
    EXPECT_DOUBLE_EQ(f.list.scroll(), 2 * 200.0 / 3) << "a notch moves a third of the list's height";
    // Twenty notches would go far beyond the end, so the scroll stops at 300.
    f.tree.push_input(InputEvent::mouse_wheel({0, -20}, {200, 200}));
    f.tree.tick();
    EXPECT_DOUBLE_EQ(f.list.scroll(), 300);
    f.tree.push_input(InputEvent::mouse_wheel({0, 3}, {900, 600}));
    f.tree.tick();
    EXPECT_DOUBLE_EQ(f.list.scroll(), 300) << "the wheel elsewhere scrolls nothing";
    // A scroll asked for by code is bounded as well, here at the top.
    f.list.scroll_to(-50);
    EXPECT_DOUBLE_EQ(f.list.scroll(), 0);
}

TEST_F(LayoutTest, HomeEndAndThePageKeysScrollTheListAndBringTheFocusAlong) {
    ListFixture f;
    auto& scope = f.tree.root().get_node("l")->emplace_child<FocusScope>();
    f.tree.tick();
    scope.focus(f.rows[0], true);
    struct Case {
        int32_t key;
        double scroll;
        int focused;  // the row that holds the focus afterwards
    };
    // A page is the list's height less a wheel step at each edge: 80 of 200; rows are 50 high.
    const Case cases[] = {
        {SDLK_PAGEDOWN, 80, 2}, {SDLK_PAGEDOWN, 160, 4}, {SDLK_END, 300, 6},
        {SDLK_PAGEUP, 220, 6},  {SDLK_HOME, 0, 3},       {SDLK_HOME, 0, 3},
    };
    // Each case goes on from the last. The focus moves to the nearest row that lies wholly in
    // view: at 80 the view is 80 to 280, so row 1 is cut and row 2 takes over. Page up to 220
    // still shows row 6, which keeps the focus. Home shows 0 to 200, whose last whole row is 3,
    // and a second Home changes nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        f.tree.push_input(InputEvent::key_press(c.key));
        f.tree.tick();
        EXPECT_DOUBLE_EQ(f.list.scroll(), c.scroll);
        EXPECT_EQ(scope.focused(), f.rows[static_cast<std::size_t>(c.focused)]);
    }
}

TEST_F(LayoutTest, WhatLiesOutsideTheListIsNeitherDrawnNorPressed) {
    ListFixture f;
    // Draws into memory, so single pixels can be read. The rows are pure blue, and the blue part
    // tells whether one was drawn.
    fronttest::SoftwareCanvas sc(640, 480);
    sc.canvas().render_frame(f.tree.root());
    EXPECT_EQ(sc.pixel(200, 150).b, 255) << "a row inside the list";
    EXPECT_EQ(sc.pixel(200, 350).b, 0) << "row 5 lies at y 350, below the list: cut away";
    int pressed = 0;
    f.rows[5]->pressed.connect([&] { ++pressed; });
    // This is where row 5 would lie, 350 to 400, had the list not ended at 300.
    fronttest::tap(f.tree, {200, 360});
    EXPECT_EQ(pressed, 0);
    // Scrolled by 150, row 5 covers y 200 to 250, so the tap at 210 meets it.
    f.list.scroll_to(150);
    f.tree.tick();
    fronttest::tap(f.tree, {200, 210});
    EXPECT_EQ(pressed, 1) << "scrolled up into view it takes presses";
}

TEST_F(LayoutTest, ADragScrollsTheListAndPressesNoButton) {
    ListFixture f;
    int pressed = 0;
    f.rows[3]->pressed.connect([&] { ++pressed; });  // the row under the finger
    f.tree.push_input(InputEvent::touch_press(0, {200, 260}));
    // Two drags of 40 scroll by 80. The row moves along with the finger, so the release comes over
    // the very button that was pressed, and only the drag keeps it from counting as a press.
    f.tree.push_input(InputEvent::touch_drag(0, {200, 220}, {0, -40}));
    f.tree.push_input(InputEvent::touch_drag(0, {200, 180}, {0, -40}));
    f.tree.push_input(InputEvent::touch_release(0, {200, 180}));
    f.tree.tick();
    EXPECT_DOUBLE_EQ(f.list.scroll(), 80);
    EXPECT_EQ(pressed, 0);
}

TEST_F(LayoutTest, TheListScrollsAWidgetIntoViewWhenAskedAndOnlyAsFarAsNeeded) {
    ListFixture f;
    f.list.ensure_visible(*f.rows[6]);  // 300..350 in the content
    // Row 6 ends at 350. With a margin of 8 and a view of 200 that needs a scroll of 158.
    EXPECT_DOUBLE_EQ(f.list.scroll(), 158);
    f.list.ensure_visible(*f.rows[4]);  // already in view
    EXPECT_DOUBLE_EQ(f.list.scroll(), 158);
    // The margin above the first row would ask for -8, which is held at 0.
    f.list.ensure_visible(*f.rows[0]);
    EXPECT_DOUBLE_EQ(f.list.scroll(), 0);
}

}  // namespace
