// What the platform does for the HUD: input reaches the screen first and the topmost widget first, a
// modal panel takes every press, faults are reported once, text goes by whole characters, and sounds
// can end on the game clock.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/report.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "engine/texture_cache.h"
#include "engine/timer.h"
#include "engine/utf8.h"
#include "engine/widgets.h"

namespace {

using namespace engine;

// Notes the order in which nodes see touch presses; one may take them.
struct Seen {
    std::vector<std::string> order;
};

// Notes its name for a touch press wherever it lands, without testing the position. The name goes
// in before the press is taken, so a listener that takes it still shows in the list.
struct Listener : Widget {
    Listener(std::string name, Seen& seen, bool take = false)
        : Widget(std::move(name)), seen_(seen), take_(take) {
        size = {100, 100};
    }
    void input(const InputEvent& e) override {
        if (e.type != InputType::TouchPress) return;
        seen_.order.push_back(name());
        if (take_) tree()->set_input_as_handled();
    }
    Seen& seen_;
    bool take_;
};

// Stands for the world outside the screen layers. It never takes a press, so what it notes is what
// the layers let through.
struct WorldListener : Node2D {
    WorldListener(std::string name, Seen& seen) : Node2D(std::move(name)), seen_(seen) {}
    void input(const InputEvent& e) override {
        if (e.type == InputType::TouchPress) seen_.order.push_back(name());
    }
    Seen& seen_;
};

class HudPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The screen size, the input state, the report sink and the sound clock are shared by the
        // whole process, so each test sets or restores them instead of relying on the test before
        // it.
        set_visible_screen_size({1280, 720});
        Input::shared().release_all();
        set_report_sink([this](const std::string& m) { reports_.push_back(m); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must go before the fixture does.
        set_report_sink({});
        set_sound_clock(SoundClock::Real);
    }
    std::vector<std::string> reports_;
};

TEST_F(HudPlatformTest, ScreenLayersHearInputBeforeTheWorldTopmostLayerAndWidgetFirst) {
    SceneTree tree;
    Seen seen;
    auto& scene = tree.root().emplace_child<Node2D>("scene");
    scene.emplace_child<WorldListener>("world", seen);
    // Added before the low layer, so only its layer number can put it on top.
    auto& high = scene.emplace_child<ScreenLayer>("high");
    high.layer = 2;
    auto& low = scene.emplace_child<ScreenLayer>("low");
    auto& raised = low.emplace_child<Listener>("raised", seen);
    raised.z_index = 5;  // drawn last of its layer, though first in the tree
    auto& back = low.emplace_child<Listener>("back", seen);
    back.emplace_child<Listener>("back_child", seen);
    low.emplace_child<Listener>("front", seen);
    high.emplace_child<Listener>("top", seen);
    tree.push_input(InputEvent::touch_press(0, {10, 10}));
    tree.tick();
    // The higher layer comes first. Within the low one, "raised" leads by its z_index, then the
    // later sibling "front" goes before "back", and "back_child" before its parent. The world
    // hears the press last.
    EXPECT_EQ(seen.order,
              (std::vector<std::string>{"top", "raised", "front", "back_child", "back", "world"}));

    // A node that takes the press keeps it from everything drawn beneath and from the world.
    seen.order.clear();
    // As the last child of "back", it hears the press before "back_child", so "back_child", "back"
    // and "world" all drop out of the list.
    back.emplace_child<Listener>("taker", seen, true);
    tree.push_input(InputEvent::touch_press(0, {10, 10}));
    tree.tick();
    EXPECT_EQ(seen.order, (std::vector<std::string>{"top", "raised", "front", "taker"}));
}

TEST_F(HudPlatformTest, AModalPanelTakesEveryPressWhileShownButNotKeysOrDrags) {
    SceneTree tree;
    Seen seen;
    struct Keys : Node2D {
        int keys = 0, drags = 0;
        void input(const InputEvent& e) override {
            // Adds 1 for a key event and 0 for any other; the next line counts drags the same way.
            keys += e.is_key();
            drags += e.type == InputType::TouchDrag;
        }
    };
    auto& world = tree.root().emplace_child<WorldListener>("world", seen);
    auto& keys = world.emplace_child<Keys>();
    auto& hud = tree.root().emplace_child<ScreenLayer>("hud");
    auto& under = hud.emplace_child<TextButton>("under");
    under.size = {200, 200};
    int under_presses = 0;
    under.pressed.connect([&] { ++under_presses; });
    // Added after "under", so it lies above it in the layer. It covers x from 400 to 700 and y
    // from 200 to 400.
    auto& dialog = hud.emplace_child<Panel>("dialog");
    dialog.position = {400, 200};
    dialog.size = {300, 200};
    dialog.modal = true;
    auto& ok = dialog.emplace_child<TextButton>("ok");
    ok.size = {100, 50};
    int ok_presses = 0;
    ok.pressed.connect([&] { ++ok_presses; });

    // Press and release are queued together and handled in a single tick.
    const auto tap = [&](Vec2 p) {
        tree.push_input(InputEvent::touch_press(0, p));
        tree.push_input(InputEvent::touch_release(0, p));
        tree.tick();
    };
    // This point is inside the 200 by 200 button but outside the dialog's rectangle, so the test
    // shows that a modal panel takes presses beyond its own area.
    tap({50, 50});     // on a button beneath the dialog
    tap({1000, 600});  // open water
    tap({450, 220});   // the dialog's own button
    tree.push_input(InputEvent::key_press(SDLK_LEFT));
    // This drag also lies outside the dialog, yet it must still reach the world's nodes.
    tree.push_input(InputEvent::touch_drag(0, {900, 500}));
    tree.tick();
    EXPECT_EQ(under_presses, 0);
    EXPECT_TRUE(seen.order.empty());
    EXPECT_EQ(ok_presses, 1);
    EXPECT_EQ(keys.keys, 1);
    EXPECT_EQ(keys.drags, 1);

    dialog.hide();
    tap({50, 50});
    tap({1000, 600});
    EXPECT_EQ(under_presses, 1);
    // One entry comes from the tap on the button and one from the tap on open water.
    EXPECT_EQ(seen.order.size(), 2u) << "a button that does not consume lets the world hear it too";
}

TEST_F(HudPlatformTest, ADesktopClickOnAConsumingButtonReachesNothingBeneathIt) {
    // The left mouse button arrives as a mouse press and as the first finger.
    SceneTree tree;
    Seen seen;
    tree.root().emplace_child<WorldListener>("world", seen);
    auto& hud = tree.root().emplace_child<ScreenLayer>("hud");
    auto& button = hud.emplace_child<ImageButton>("dive");
    button.size = {120, 120};
    button.consume_press = true;
    int presses = 0;
    button.pressed.connect([&] { ++presses; });
    // One click is queued in both its forms at the same point, and the button must count it as one
    // press.
    tree.push_input(InputEvent::mouse_press(kMouseLeft, {60, 60}));
    tree.push_input(InputEvent::touch_press(0, {60, 60}));
    tree.push_input(InputEvent::mouse_release(kMouseLeft, {60, 60}));
    tree.push_input(InputEvent::touch_release(0, {60, 60}));
    tree.tick();
    EXPECT_EQ(presses, 1);
    // The world listener notes touch presses, so an empty list shows that the touch form of the
    // click was held back.
    EXPECT_TRUE(seen.order.empty());
}

TEST_F(HudPlatformTest, FaultsInUpdatesHandlersDeferredCallsAndTimedStepsAreReportedOnceEach) {
    SceneTree tree;
    struct Faulty : Node2D {
        using Node2D::Node2D;
        void process(double) override { throw std::runtime_error("the update broke"); }
        void input(const InputEvent&) override { throw std::runtime_error("the handler broke"); }
    };
    auto& scene = tree.root().emplace_child<Node2D>("Game");
    auto& faulty = scene.emplace_child<Faulty>("faulty");
    auto& timer = scene.emplace_child<Timer>("Tim");
    tree.call_deferred(faulty, [] { throw std::logic_error("the deferred call broke"); });
    // The timer is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while captures would vanish with this temporary lambda.
    Task task = [](Timer& t) -> Task {
        co_await wait_for(t);
        throw std::runtime_error("the step broke");
    }(timer);
    timer.timeout.connect([] { throw std::runtime_error("the timeout broke"); });
    // One tick at 60 ticks a second, so the timer runs out early in the loop below.
    timer.start(1.0 / 60);
    tree.push_input(InputEvent::key_press(SDLK_a));
    for (int i = 0; i < 30; ++i) tree.tick();  // the same faults again and again
    // The order is checked too: input, updates in tree order, deferred calls, then timed steps. A
    // throwing timeout handler is reported as a fault of the timer's update, and paths leave out
    // the root.
    const std::vector<std::string> expected = {
        "the input handler of Game/faulty failed: the handler broke",
        "the update of Game/faulty failed: the update broke",
        "the update of Game/Tim failed: the timeout broke",
        "a deferred call on Game/faulty failed: the deferred call broke",
        "a timed step failed: the step broke",
    };
    EXPECT_EQ(reports_, expected);
    // A step that throws still ends its task.
    EXPECT_TRUE(task.done());
}

TEST_F(HudPlatformTest, AnImageThatDoesNotLoadIsReportedOnceWithItsName) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The dummy driver needs no display. The last argument of setenv, 0, keeps a driver already
    // chosen in the environment.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block ends the canvas before its renderer is destroyed.
        Canvas canvas(renderer);
        EXPECT_EQ(canvas.textures().get("GUI/resourse/nothing_here.png"), nullptr);
        // Asking again gives null again but must not add a second report.
        EXPECT_EQ(canvas.textures().get("GUI/resourse/nothing_here.png"), nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find("the image \"GUI/resourse/nothing_here.png\" did not load"), std::string::npos)
        << reports_[0];
}

TEST_F(HudPlatformTest, Utf8CharactersAreWholeAndBadBytesComeOneByOne) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> lengths;
    };
    // The lengths are in bytes, one for each character. A bad sequence counts one for each byte:
    // the surrogate's three bytes give 1, 1, 1. The stray byte's literal is split because "\x80a"
    // would read the "a" as another hex digit.
    const std::vector<Case> cases = {
        {"ascii", "ab", {1, 1}},
        {"two bytes", "\xC3\xB1x", {2, 1}},
        {"three bytes", "\xE2\x80\xA6", {3}},
        {"four bytes", "\xF0\x9F\x90\x9F!", {4, 1}},
        {"a sequence cut short", "\xE2\x80", {1, 1}},
        {"a stray continuation byte",
         "\x80"
         "a",
         {1, 1}},
        {"an overlong form", "\xC0\xAF", {1, 1}},
        {"a surrogate", "\xED\xA0\x80", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> got;
        // Each step moves on by the length just found: for "\xC3\xB1x" the positions are 0 and 2,
        // and the loop ends at 3.
        for (std::size_t pos = 0; pos < c.text.size(); pos += got.back())
            got.push_back(utf8_char_length(c.text, pos));
        EXPECT_EQ(got, c.lengths) << c.what;
        EXPECT_EQ(utf8_length(c.text), c.lengths.size()) << c.what;
    }
    // At the end of the text no character is left, so the length is 0.
    EXPECT_EQ(utf8_char_length("abc", 3), 0u);
}

TEST_F(HudPlatformTest, OnTheGameClockASoundEndsWhenItsLengthHasPassedInTicks) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!audio_available()) GTEST_SKIP() << "no audio device";
    set_sound_clock(SoundClock::Game);
    SceneTree tree;
    auto& cue = tree.root().emplace_child<SoundPlayer>("sound/coin/coin1.ogg");
    ASSERT_TRUE(cue.loaded());
    EXPECT_NEAR(cue.length(), 0.22, 0.01);
    cue.play();
    int ticks = 0;
    // The limit of 100 ticks stops the loop if the sound never ends.
    while (cue.is_playing() && ticks < 100) {
        tree.tick();
        ++ticks;
    }
    // After 13 ticks the sound still has a little left, so the 14th ends it.
    EXPECT_EQ(ticks, 14) << "0.22 s is 13.2 ticks";
    auto& looped = tree.root().emplace_child<SoundPlayer>("sound/coin/coin1.ogg");
    looped.loop = true;
    looped.play();
    // 60 ticks make one second, more than four times the sound's length, so only looping can keep
    // it playing.
    for (int i = 0; i < 60; ++i) tree.tick();
    EXPECT_TRUE(looped.is_playing());
    looped.stop();
    EXPECT_FALSE(looped.is_playing());
}

}  // namespace
