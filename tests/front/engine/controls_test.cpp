// Setting controls: toggles flip by press and accept, sliders keep to their range and steps by drag and
// keys, choices move both ways and wrap.
#include "engine/controls.h"

#include <gtest/gtest.h>

#include "engine/focus.h"
#include "front/front_fixtures.h"

using namespace engine;

namespace {

// The members are built in the order they stand: the tree first, then references to nodes it
// holds. GoogleTest makes a new fixture for each test, so no widget or focus carries over.
struct Controls : fronttest::UiTest {
    SceneTree tree;
    Node& screen = tree.root().emplace_child<Node>("screen");
    FocusScope& scope = screen.emplace_child<FocusScope>();
    ScreenLayer& layer = screen.emplace_child<ScreenLayer>("l");
};

TEST_F(Controls, AToggleFlipsByPressAndByTheAcceptAction) {
    auto& t = layer.emplace_child<Toggle>("music", "Music", true);
    t.position = {0, 0};
    t.size = {300, 50};
    std::vector<bool> seen;
    t.toggled.connect([&](bool on) { seen.push_back(on); });
    // The toggle starts on. The tap at its middle turns it off and reports false, then Return on
    // the focused toggle reports true.
    fronttest::tap(tree, {150, 25});
    scope.focus(&t, true);
    fronttest::key(tree, SDLK_RETURN);
    // Setting the state from code changes it without a signal, so the list still holds only the
    // two changes made by input.
    t.set_on(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(t.on);
}

TEST_F(Controls, ASliderKeepsToItsRangeAndSteps) {
    auto& s = layer.emplace_child<Slider>("scale");
    // The knob's half width is 18, so the track runs from x 118 to 318.
    s.position = {100, 100};
    s.size = {236, 36};  // a track of 200 between the knob's half widths
    s.min_value = 0.5;
    s.max_value = 2.0;
    s.step = 0.25;
    s.set_value(1.0, false);
    std::vector<double> seen;
    s.changed.connect([&](double v) { seen.push_back(v); });
    scope.focus(&s, true);
    // From 1.0 the keys give 1.25, 1.0, 0.75 and 0.5. The fifth press would pass the minimum, so
    // the value stays and no change is reported.
    fronttest::key(tree, SDLK_RIGHT);
    fronttest::key(tree, SDLK_LEFT);
    fronttest::key(tree, SDLK_LEFT);
    fronttest::key(tree, SDLK_LEFT);
    fronttest::key(tree, SDLK_LEFT);  // already at the bottom: nothing
    EXPECT_EQ(seen, (std::vector<double>{1.25, 1.0, 0.75, 0.5}));
    seen.clear();
    // The far end gives 2.0. The drag to 110 of 200 gives 0.5 + 0.55 * 1.5 = 1.325, which is 3.3
    // steps above the minimum and settles on three. The release reports nothing more.
    tree.push_input(InputEvent::touch_press(0, {118 + 200, 118}));  // the far end
    tree.push_input(InputEvent::touch_drag(0, {118 + 110, 118}));   // 55 %: 1.325, on a step 1.25
    tree.push_input(InputEvent::touch_release(0, {118 + 110, 118}));
    tree.tick();
    EXPECT_EQ(seen, (std::vector<double>{2.0, 1.25}));
    // A value that is not a number is refused and the last good one kept.
    s.set_value(std::nan(""));
    EXPECT_DOUBLE_EQ(s.value, 1.25);
}

TEST_F(Controls, AChoiceMovesBothWaysAndWraps) {
    auto& c = layer.emplace_child<Choice>("lang");
    c.options = {"English", "Deutsch", "Nederlands"};
    c.position = {0, 0};
    c.size = {300, 50};
    std::vector<int> seen;
    c.changed.connect([&](int i) { seen.push_back(i); });
    scope.focus(&c, true);
    // Left from the first option wraps to index 2, right wraps back to 0, and a tap moves on to 1.
    fronttest::key(tree, SDLK_LEFT);
    fronttest::key(tree, SDLK_RIGHT);
    fronttest::tap(tree, {10, 10});
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(c.current(), "Deutsch");
}

}  // namespace
