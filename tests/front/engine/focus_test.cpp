// Focus: arrow keys, a pad's pad and Tab move it to the right widget; the accept action presses; the
// newest open panel takes the keys; a focused list row scrolls into view.
#include "engine/focus.h"

#include <gtest/gtest.h>

#include "engine/layout.h"
#include "engine/scroll_list.h"
#include "front/front_fixtures.h"

using namespace engine;

namespace {

using FocusTest = fronttest::UiTest;

// A 3x2 grid of buttons a..f:  a b c / d e f
struct Keypad {
    // The tree comes first because the references below are bound to nodes inside it.
    SceneTree tree;
    Node& screen = tree.root().emplace_child<Node>("screen");
    FocusScope& scope = screen.emplace_child<FocusScope>();
    std::map<std::string, TextButton*> keys;
    std::vector<std::string> pressed;
    // The buttons' handlers keep a pointer to this object, so a Keypad has to stay where it was
    // built and outlive any press.
    Keypad() {
        auto& layer = screen.emplace_child<ScreenLayer>("layer");
        const char* names = "abcdef";
        for (int i = 0; i < 6; ++i) {
            const std::string n(1, names[i]);
            auto& b = layer.emplace_child<TextButton>(n, n);
            // Column and row come from the index: "e" is 4, so it stands in column 1 and row 1, at
            // (250, 200).
            b.position = {100.0 + 150 * (i % 3), 100.0 + 100 * (i / 3)};
            b.size = {100, 50};
            // The name is captured by value, as the loop's string is gone by the time a button is
            // pressed.
            b.pressed.connect([this, n] { pressed.push_back(n); });
            keys[n] = &b;
        }
    }
    std::string focused() const { return scope.focused() ? scope.focused()->name() : "-"; }
};

TEST_F(FocusTest, DirectionsMoveToTheNearestWidgetThatWay) {
    Keypad k;
    struct Step {
        InputEvent event;
        const char* then;
    };
    // The steps run on one keypad in this order, so each expected name depends on the step before
    // it. Tab goes by the order of the widgets, not by their place.
    const Step steps[] = {
        {InputEvent::key_press(SDLK_RIGHT), "a"},  // nothing focused: the first one
        {InputEvent::key_press(SDLK_RIGHT), "b"},
        {InputEvent::key_press(SDLK_DOWN), "e"},
        {InputEvent::pad_press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), "f"},
        {InputEvent::key_press(SDLK_RIGHT), "f"},  // nothing further right: it stays
        {InputEvent::pad_press(kPadStickUp), "c"},
        {InputEvent::key_press(SDLK_LEFT, true), "b"},  // a held key repeats the move
        {InputEvent::key_press(SDLK_TAB), "c"},
        {InputEvent::key_press_with(SDLK_TAB, kModShift), "b"},
    };
    for (const auto& s : steps) {
        // Pushed input is handled in the tick, so the focus is read only after it.
        k.tree.push_input(s.event);
        k.tree.tick();
        EXPECT_EQ(k.focused(), s.then);
    }
    EXPECT_TRUE(k.keys["b"]->shows_focus());
    // Return and the pad's A button each press the focused widget once, hence "b" twice.
    fronttest::key(k.tree, SDLK_RETURN);
    k.tree.push_input(InputEvent::pad_press(SDL_CONTROLLER_BUTTON_A));
    k.tree.tick();
    EXPECT_EQ(k.pressed, (std::vector<std::string>{"b", "b"}));
}

TEST_F(FocusTest, LeftAndRightKeepToTheRow) {
    // A switch, with a wide row below it whose middle lies to the switch's right (a caption and a
    // slider), and a button beside that row: right from the switch is not the way down.
    SceneTree tree;
    auto& screen = tree.root().emplace_child<Node>("screen");
    auto& scope = screen.emplace_child<FocusScope>();
    auto& layer = screen.emplace_child<ScreenLayer>("layer");
    const auto place = [&layer](const char* name, Vec2 at, Vec2 size) -> TextButton& {
        auto& b = layer.emplace_child<TextButton>(name, name);
        b.position = at;
        b.size = size;
        return b;
    };
    // The switch covers x 100 to 400 and y 100 to 150. The slider covers x 320 to 720 and y 170 to
    // 220, so its middle, 520, lies right of the switch's 250 although the two share no height.
    TextButton& sound = place("sound", {100, 100}, {300, 50});
    TextButton& slider = place("slider", {320, 170}, {400, 50});
    TextButton& next = place("next", {760, 170}, {100, 50});
    struct Step {
        SDL_Keycode key;
        const TextButton* then;
    };
    scope.focus(&sound, true);
    // Left and right from the switch find nothing in its row and leave the focus alone. Only down
    // reaches the slider, and from there right and left go to the button and back.
    const Step steps[] = {
        {SDLK_RIGHT, &sound}, {SDLK_LEFT, &sound},  {SDLK_DOWN, &slider},
        {SDLK_RIGHT, &next},  {SDLK_LEFT, &slider}, {SDLK_UP, &sound},
    };
    for (const Step& s : steps) {
        fronttest::key(tree, s.key);
        EXPECT_EQ(scope.focused(), s.then) << SDL_GetKeyName(s.key);
        EXPECT_TRUE(scope.ring_shown());
    }
}

TEST_F(FocusTest, HiddenAndDisabledWidgetsArePassedOver) {
    Keypad k;
    k.keys["b"]->disabled = true;
    k.keys["c"]->visible = false;
    k.scope.focus(k.keys["a"], true);
    fronttest::key(k.tree, SDLK_RIGHT);
    EXPECT_EQ(k.focused(), "a") << "b is disabled and c hidden: nothing lies beside a in its row";
    // Tab isn't bound to a row: from "a" it skips both unusable buttons and lands on "d", the next
    // in order.
    fronttest::key(k.tree, SDLK_TAB);
    EXPECT_EQ(k.focused(), "d");
    fronttest::key(k.tree, SDLK_RIGHT);
    EXPECT_EQ(k.focused(), "e");
    // Hiding the widget is not enough by itself for this check: the focus is looked at after the
    // next tick.
    k.keys["e"]->visible = false;
    k.tree.tick();
    EXPECT_EQ(k.focused(), "-") << "focus on a widget that went out of sight is dropped";
}

TEST_F(FocusTest, ATouchFocusesWithoutARingAndKeysBringTheRingBack) {
    Keypad k;
    // The point lies in "c", which covers x 400 to 500 and y 100 to 150.
    fronttest::tap(k.tree, {410, 120});
    EXPECT_EQ(k.focused(), "c");
    EXPECT_FALSE(k.keys["c"]->shows_focus());
    // The arrow starts from the widget that was touched, not from the first one, so down leads
    // from "c" to "f" and the ring appears there.
    fronttest::key(k.tree, SDLK_DOWN);
    EXPECT_EQ(k.focused(), "f");
    EXPECT_TRUE(k.keys["f"]->shows_focus());
}

TEST_F(FocusTest, APanelOpenedOverTheScreenTakesTheKeysUntilItGoes) {
    Keypad k;
    k.scope.focus(k.keys["a"], true);
    // The second scope is made later than the keypad's and is the active one at once, before any
    // tick. The older scope still remembers "a", but the button no longer counts as focused.
    auto& panel = k.tree.root().emplace_child<Node>("panel");
    auto& inner = panel.emplace_child<FocusScope>();
    auto& layer = panel.emplace_child<ScreenLayer>("layer");
    auto& ok = layer.emplace_child<TextButton>("ok", "OK");
    ok.position = {600, 600};
    ok.size = {80, 40};
    int back = 0;
    inner.back.connect([&] { ++back; });
    EXPECT_EQ(FocusScope::active(), &inner);
    EXPECT_FALSE(k.keys["a"]->has_focus()) << "the screen beneath shows no focus";
    // Nothing is focused in the panel yet, so the first arrow picks its first widget, while the
    // screen's own choice stays as it was.
    fronttest::key(k.tree, SDLK_RIGHT);
    EXPECT_EQ(inner.focused(), &ok);
    EXPECT_EQ(k.focused(), "a");
    fronttest::key(k.tree, SDLK_ESCAPE);
    EXPECT_EQ(back, 1);
    // The panel goes away during the tick. Then the older scope is active again and its remembered
    // button has the focus without a key press.
    panel.queue_free();
    k.tree.tick();
    EXPECT_EQ(FocusScope::active(), &k.scope);
    EXPECT_TRUE(k.keys["a"]->has_focus());
}

TEST_F(FocusTest, MovingThroughAListScrollsTheFocusedRowIntoView) {
    SceneTree tree;
    auto& screen = tree.root().emplace_child<Node>("screen");
    auto& scope = screen.emplace_child<FocusScope>();
    auto& list = screen.emplace_child<ScreenLayer>("l").emplace_child<ScrollList>("list");
    list.size = {300, 120};
    // The list takes over the box and returns it by a more general type. The cast back is valid
    // because a Box was just passed in.
    auto& rows = static_cast<Box&>(list.set_content(std::make_unique<Box>("rows", true)));
    rows.spacing = 0;
    for (int i = 0; i < 8; ++i) rows.emplace_child<TextButton>("r" + std::to_string(i)).min_size = {0, 40};
    // Lays the rows out before the keys arrive, since moving and scrolling go by the rows' places.
    tree.tick();
    // The first press focuses r0, so five presses reach r4.
    for (int i = 0; i < 5; ++i) fronttest::key(tree, SDLK_DOWN);
    ASSERT_NE(scope.focused(), nullptr);
    EXPECT_EQ(scope.focused()->name(), "r4");
    // Row r4 ends at 200. With a margin of 8 below it and a view of 120, the list scrolls to 88
    // and no further.
    EXPECT_DOUBLE_EQ(list.scroll(), 4 * 40 + 40 + 8 - 120);
}

}  // namespace
