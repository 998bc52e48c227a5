// The application headless: sizes, ticks, screenshots, pushed SDL events, focus pause, options.
#include "engine/app.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "engine/camera.h"
#include "engine/screen.h"
#include "engine/sprite.h"
#include "engine/widget.h"

using namespace engine;
using namespace drawtest;

namespace {

// Keeps what reaches it and counts its ticks.
class Recorder : public Node {
  public:
    // Events are stored as copies, so they can be looked at after the tick that delivered them.
    Recorder() : Node("recorder") {}
    void process(double) override { ++ticks; }
    void input(const InputEvent& e) override { events.push_back(e); }
    int ticks = 0;
    std::vector<InputEvent> events;
};

AppOptions headless() {
    AppOptions o;
    o.headless = true;
    return o;
}

// SDL copies the event into its queue, so passing the address of a parameter is fine. A result of
// 1 means queued, 0 filtered out and a negative number an error. The event waits there until the
// app pumps.
void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

SDL_Event window_event(SDL_Window* w, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    // SDL window events name their window by ID, so this ties the event to the app's own window.
    e.window.windowID = SDL_GetWindowID(w);
    return e;
}

TEST(App, HeadlessIs1280x720AtUnitUiScale) {
    // The visible size is shared state. Setting an odd value first proves that the app wrote
    // 1280x720 itself and that it wasn't left by an earlier test.
    set_visible_screen_size({1, 1});
    App app(headless());
    ASSERT_TRUE(app.ok()) << app.error();
    EXPECT_EQ(app.canvas().output_size(), Vec2(1280, 720));
    EXPECT_EQ(visible_screen_size(), Vec2(1280, 720));
    EXPECT_DOUBLE_EQ(app.canvas().ui_scale(), 1.0);
}

TEST(App, HeadlessNeverPausesOnFocusLoss) {
    App app(headless());
    ASSERT_TRUE(app.ok());
    // The same event pauses a windowed app, as the WindowedApp tests show. A headless run must go
    // on without focus.
    push(window_event(app.window(), SDL_WINDOWEVENT_FOCUS_LOST));
    app.pump_events();
    EXPECT_FALSE(app.paused());
}

TEST(App, PushedEventsReachTheSceneButF11DoesNot) {
    App app(headless());
    ASSERT_TRUE(app.ok());
    engine::Input::shared().bind_key("ui_left", SDLK_LEFT);  // the engine binds nothing of its own
    auto& rec = app.tree().root().emplace_child<Recorder>();
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_F11;
    push(k);
    // The same event is reused with another key, which works because the queue already holds its
    // own copy of the F11 press.
    k.key.keysym.sym = SDLK_LEFT;
    push(k);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.x = 30;
    b.button.y = 40;
    push(b);
    app.pump_events();
    EXPECT_TRUE(rec.events.empty());  // delivered between ticks, not at once
    app.tree().tick();
    // Three events from the two pushes that get through: the left button arrives as a mouse press
    // and then as a touch press, so touch code also works with a mouse.
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[0].type, InputType::KeyPress);
    EXPECT_EQ(rec.events[0].key, SDLK_LEFT);
    EXPECT_TRUE(rec.events[0].is_action("ui_left"));
    EXPECT_EQ(rec.events[1].type, InputType::MouseButtonPress);
    EXPECT_EQ(rec.events[2].type, InputType::TouchPress);
    EXPECT_EQ(rec.events[2].position, Vec2(30, 40));
    EXPECT_FALSE(app.fullscreen());  // F11 does not resize a headless surface
}

TEST(App, QuitEventEndsTheRun) {
    App app(headless());
    ASSERT_TRUE(app.ok());
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    // No tick count is given, so it is the queued quit event that makes run() return, with 0 for a
    // normal end.
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(app.quit_requested());
}

TEST(App, RunsExactlyTheTicksAskedAndSavesTheLastFrame) {
    const auto dir = scratch_dir("shot");
    write_png(dir / "red.png", 10, 10, kRed, kRed);
    AppOptions o = headless();
    o.ticks = 305;  // past one of the occasional headless draws
    o.screenshot = dir / "last.png";
    App app(o);
    ASSERT_TRUE(app.ok());
    auto& rec = app.tree().root().emplace_child<Recorder>();
    auto& cam = app.tree().root().emplace_child<Camera>("cam");
    // The camera stands at the world's origin, which puts world (0, 0) in the middle of the
    // picture at (640, 360). The sprite at x = 100 therefore shows at pixel 640 + 100 = 740.
    cam.make_current();
    auto& s = app.tree().root().emplace_child<Sprite>("s", (dir / "red.png").string());
    s.position = {100, 0};
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.ticks_run(), 305u);
    EXPECT_EQ(rec.ticks, 305);

    SDL_Surface* shot = IMG_Load(o.screenshot.string().c_str());
    ASSERT_NE(shot, nullptr) << SDL_GetError();
    // RGBA32 means the bytes r, g, b, a in memory order on any machine, which is what the reader
    // below relies on, whatever format the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 1280);
    EXPECT_EQ(rgba->h, 720);
    auto at = [&](int x, int y) {
        // Rows are pitch bytes apart, which may be more than width * 4.
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(740, 360), kRed);  // world (100, 0) beside the centre
    EXPECT_EQ(at(640, 360), kBlack);
    SDL_FreeSurface(rgba);
    std::filesystem::remove_all(dir);
}

TEST(App, OpenedSceneIsReadyAndTakesPartInEveryTick) {
    AppOptions o = headless();
    o.ticks = 5;
    App app(o);
    ASSERT_TRUE(app.ok());
    auto scene = std::make_unique<Recorder>();
    // Taken before the move, which leaves scene empty. Ownership passes on but the object stays
    // where it is, so the reference holds while the app keeps the scene.
    Recorder& rec = *scene;
    // Unlike change_scene, this puts the scene in place at once. It is ready before the first tick
    // and so gets all 5.
    app.open_scene(std::move(scene));
    EXPECT_EQ(app.tree().current_scene(), &rec);
    EXPECT_TRUE(rec.is_ready());
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(rec.ticks, 5);
}

TEST(App, UnwritableScreenshotFailsTheRun) {
    AppOptions o = headless();
    o.ticks = 1;
    // The folder is not created, so writing the picture fails. The app itself starts normally, and
    // the failure shows up in the value run() returns.
    o.screenshot = scratch_dir("noshot") / "missing_folder" / "x.png";
    App app(o);
    ASSERT_TRUE(app.ok());
    EXPECT_EQ(app.run(), 1);
}

// A windowed app on SDL's dummy driver: the only way to see focus and resizing without a display.
class WindowedApp : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before the App is made, because SDL picks its video driver when video
        // starts. The 1 overwrites a value already set.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        app_ = std::make_unique<App>(AppOptions{});
        ASSERT_TRUE(app_->ok()) << app_->error();
    }
    // Held by pointer so that it can be built in SetUp, after the driver is chosen.
    std::unique_ptr<App> app_;
};

TEST_F(WindowedApp, PausesWhileFocusIsLost) {
    auto& rec = app_->tree().root().emplace_child<Recorder>();
    push(window_event(app_->window(), SDL_WINDOWEVENT_FOCUS_LOST));
    app_->pump_events();
    EXPECT_TRUE(app_->paused());
    push(window_event(app_->window(), SDL_WINDOWEVENT_FOCUS_GAINED));
    app_->pump_events();
    EXPECT_FALSE(app_->paused());
    // Pumping handles events without running ticks, so the count stays at 0 through the loss and
    // return of focus.
    EXPECT_EQ(rec.ticks, 0);
}

// The first press turns fullscreen on, the repeat is ignored, and the next real press turns it
// off. Its release must not toggle again.
TEST_F(WindowedApp, F11TogglesFullscreenAndIsNotGameInput) {
    auto& rec = app_->tree().root().emplace_child<Recorder>();
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_F11;
    push(k);
    app_->pump_events();
    EXPECT_TRUE(app_->fullscreen());
    k.key.repeat = 1;  // a held key does not flicker the window
    push(k);
    app_->pump_events();
    EXPECT_TRUE(app_->fullscreen());
    k.key.repeat = 0;
    push(k);
    k.type = SDL_KEYUP;
    push(k);
    app_->pump_events();
    EXPECT_FALSE(app_->fullscreen());
    // Input reaches nodes during a tick, so without this one the list would be empty whatever had
    // been passed on.
    app_->tree().tick();
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(WindowedApp, ResizeUpdatesScreenSizeAndUiScale) {
    SDL_SetWindowSize(app_->window(), 640, 360);
    // Handles the size events before the checks. The plain ratio here would be 640 / 1280 = 0.5,
    // and the phone scale takes its place.
    app_->pump_events();
    EXPECT_EQ(visible_screen_size(), Vec2(640, 360));
    EXPECT_DOUBLE_EQ(app_->canvas().ui_scale(), engine::kPhoneUiScale)
        << "a window a phone's size gets a phone's text";
    // The width gives 1920 / 1280 = 1.5 and the height 1440 / 720 = 2. The smaller one is used, as
    // 2 would need a width of 2560.
    SDL_SetWindowSize(app_->window(), 1920, 1440);
    app_->pump_events();
    EXPECT_EQ(visible_screen_size(), Vec2(1920, 1440));
    // A 4:3 screen scales by its width, so the whole 16:9 layout stays on it.
    EXPECT_DOUBLE_EQ(app_->canvas().ui_scale(), 1.5);
}

}  // namespace
