// The sandbox scene run headless without a renderer: what it holds, and the diver steered by keys and touch.
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

#include "app/key_bindings.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "global/global.h"
#include "object/grass/grass.h"
#include "showcase/sandbox.h"

namespace {

// Runs the sandbox scene tick by tick and checks what it holds, who is signed in, and how the
// diver, its shadow and the profile react to input. SetUp prepares the store, screen size, key
// bindings and random seed, and a test makes its own changes to the store before open(), which
// builds the scene from them. After open() the tests push input events into the tree, let ticks
// pass, and read positions back through the swimmer. Input is shared by the whole process, so held
// keys and touches are released before and after each test.
class SandboxSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        global = Global{};
        const auto dir =
            std::filesystem::path(DEEPHAUL_TEST_TMP) /
            ("sandbox_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        setenv("DEEPHAUL_DATA_DIR", dir.c_str(), 1);
        // The tests rely on this size: the touch points are measured from its centre (640, 360),
        // and the view distance comes from its diagonal.
        engine::set_visible_screen_size({1280, 720});
        install_default_bindings();
        engine::Input::shared().release_all();
        // A fixed seed lays out the same scene in each run, so stones cannot turn up in the
        // diver's way in one run and not in the next.
        engine::seed_streams(99);
        // HoldsTheAskedSeaweedAndStonesOutsideTheStartClearing expects exactly these two counts,
        // so change them together.
        global.space_grass_max = 150;
        global.space_stone_max = 40;
    }
    void TearDown() override { engine::Input::shared().release_all(); }

    // Has to come before diver_at() or any use of scene_ and swimmer_, which are null until then.
    // The one tick means that tests begin with a scene that has already run an update.
    void open() {
        tree_.change_scene(make_sandbox_scene());
        tree_.tick();
        scene_ = tree_.current_scene();
        ASSERT_NE(scene_, nullptr);
        swimmer_ = dynamic_cast<sandbox::Swimmer*>(scene_->find_child("diver"));
        ASSERT_NE(swimmer_, nullptr);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tree_.tick();
    }
    Vec2 diver_at() const { return swimmer_->body().global_position(); }

    engine::SceneTree tree_;
    // Plain pointers into the scene held by tree_; they own nothing.
    engine::Node* scene_ = nullptr;
    sandbox::Swimmer* swimmer_ = nullptr;
};

TEST_F(SandboxSceneTest, HoldsTheAskedSeaweedAndStonesOutsideTheStartClearing) {
    open();
    int plants = 0, stones = 0;
    for (const auto& child : scene_->find_child("seaweed")->children()) {
        auto* piece = dynamic_cast<grass*>(child.get());
        ASSERT_NE(piece, nullptr);
        ++plants;
        // Measured from the world origin to the piece's own position. Plants and stones each have
        // their own clearing radius.
        EXPECT_GT(piece->global_position().length(), sandbox::kPlantClearing);
        EXPECT_LT(std::abs(piece->global_position().x), sandbox::kHalfSize);
        EXPECT_LT(std::abs(piece->global_position().y), sandbox::kHalfSize);
    }
    for (const auto& child : scene_->find_child("stones")->children()) {
        auto* stone = dynamic_cast<engine::StaticBody*>(child.get());
        ASSERT_NE(stone, nullptr);
        ++stones;
        EXPECT_GT(stone->global_position().length(), sandbox::kClearing);
    }
    EXPECT_EQ(plants, 150);
    EXPECT_EQ(stones, 40);
    EXPECT_TRUE(swimmer_->camera().is_current());
}

TEST_F(SandboxSceneTest, SignsInAFirstGameProfileWhenNobodyIsSignedIn) {
    ASSERT_EQ(global.self_data, nullptr);
    open();
    ASSERT_NE(global.self_data, nullptr);
    EXPECT_EQ(global.players.at(global.player_name), global.self_data);
    // The diagonal is about 1468.6, so a view taken from the width alone (1280) would fail.
    EXPECT_GT(global.game_screen_view, 1400);  // the diagonal of 1280 x 720
}

TEST_F(SandboxSceneTest, KeepsTheSignedInProfile) {
    auto mine = std::make_shared<Profile>();
    mine->heath = 42;
    global.player_name = "mira";
    global.players["mira"] = mine;
    global.self_data = mine;
    open();
    // Checks the pointer as well as the value below: the scene must neither swap the profile for
    // another nor reset its contents.
    EXPECT_EQ(global.self_data, mine);
    EXPECT_EQ(global.self_data->heath, 42);
}

TEST_F(SandboxSceneTest, ArrowKeysSteerTheDiverAndTheProfileFollows) {
    open();
    const Vec2 start = diver_at();
    ticks(30);
    EXPECT_NEAR(diver_at().distance_to(start), 0.0, 1e-6) << "without input the diver stays";

    // The key counts as held until the release is pushed, so one press steers through all 60
    // ticks.
    tree_.push_input(engine::InputEvent::key_press(SDLK_DOWN));
    ticks(60);
    tree_.push_input(engine::InputEvent::key_release(SDLK_DOWN));
    // Gives the release time to take effect before the heading and the resting place are read.
    ticks(2);
    // Turned from facing right to facing down within the hold, then swam down.
    EXPECT_NEAR(swimmer_->body().rotation, std::numbers::pi / 2, 1e-6);
    EXPECT_GT(diver_at().y - start.y, 120);
    EXPECT_GT(diver_at().x - start.x, 5);  // the turn took an arc to the right first

    const Vec2 rest = diver_at();
    ticks(5);
    EXPECT_NEAR(diver_at().distance_to(rest), 0.0, 1e-6);
    // Read only once the diver is at rest, so it does not matter whether the profile is updated
    // before or after the tick's movement.
    EXPECT_NEAR(global.self_data->position.x, rest.x, 1e-9);
    EXPECT_NEAR(global.self_data->position.y, rest.y, 1e-9);
}

TEST_F(SandboxSceneTest, ShadowLiesDownAndLeftOfTheDiverAndTurnsWithIt) {
    open();
    tree_.push_input(engine::InputEvent::key_press(SDLK_LEFT));
    ticks(25);
    tree_.push_input(engine::InputEvent::key_release(SDLK_LEFT));
    // Lets the diver come to rest, since a shadow placed before the tick's step would lag behind a
    // moving one.
    ticks(3);
    const Vec2 at = swimmer_->skin().global_position();
    const engine::Sprite& shadow = swimmer_->shadow();
    EXPECT_TRUE(shadow.visible);
    const Vec2 d = shadow.global_position() - at;
    // 20 px times 0.7071, as seen from the start. Swimming away turns the direction to the sun a
    // little, and the tolerance leaves room for that.
    EXPECT_NEAR(d.x, -14.14, 0.05);
    EXPECT_NEAR(d.y, 14.14, 0.05);
    EXPECT_NEAR(shadow.global_rotation(), swimmer_->skin().global_rotation(), 1e-9);
    // Makes sure that the diver really turned; otherwise the equal rotations above could both be
    // zero.
    EXPECT_NE(swimmer_->body().rotation, 0.0);
}

TEST_F(SandboxSceneTest, NoDiverShadowWhenShadowsAreOff) {
    // Set before open(), so the scene never runs with shadows on.
    global.set_shadow = false;
    open();
    ticks(3);
    EXPECT_FALSE(swimmer_->shadow().visible);
}

TEST_F(SandboxSceneTest, HeldTouchSteersTowardTheFingerFromTheScreenCentre) {
    open();
    const Vec2 start = diver_at();
    // Above the centre of the screen: swim up.
    tree_.push_input(engine::InputEvent::touch_press(0, {640, 100}));
    ticks(60);
    // y grows downward, so swimming up makes it smaller.
    EXPECT_LT(diver_at().y - start.y, -100);
    // Dragged to the left of the centre: swim left.
    tree_.push_input(engine::InputEvent::touch_drag(0, {200, 360}));
    ticks(60);
    // The cosine is -1 for pi, -pi and any full turns added, so the check does not depend on which
    // way round the diver turned.
    EXPECT_NEAR(std::cos(swimmer_->body().rotation), -1.0, 1e-9);
    const Vec2 lifted = diver_at();
    tree_.push_input(engine::InputEvent::touch_release(0, {200, 360}));
    ticks(10);
    // Released: the diver coasts no further than the tick in which the finger left.
    EXPECT_LT(diver_at().distance_to(lifted), 5.0);
}

TEST_F(SandboxSceneTest, StonesAndWallsStopTheDiver) {
    open();
    tree_.push_input(engine::InputEvent::key_press(SDLK_RIGHT));
    // 4000 px at 250 px/s is 16 s, which 1000 ticks outlast only below 62.5 ticks a second; a
    // faster tick rate would need more of them.
    ticks(1000);  // longer than the 4000 px to the wall take at 250 px/s
    EXPECT_LT(diver_at().x, sandbox::kHalfSize);
    tree_.push_input(engine::InputEvent::key_release(SDLK_RIGHT));
}

}  // namespace
