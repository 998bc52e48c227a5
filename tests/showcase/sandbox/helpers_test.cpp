// The store's steering, shadow and vibration helpers, on real bodies and drawings in a scene tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine/node2d.h"
#include "engine/physics.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "global/body_helpers.h"
#include "global/global.h"

namespace {

// Checks three kinds of helper on the global store: steering a body toward a point, laying a
// shadow on the side away from the sun, and asking a device to vibrate. The tests start from a
// fresh store, because they all act on the one shared `global`. The steering tests hang a Steer
// node in a scene tree, whose callback runs the helper during update, and look at the body after
// the tick's physics step. Most shadow tests call the helper directly on loose nodes, and the
// vibration tests swap in a fake device that records what it was asked.
constexpr double kPi = std::numbers::pi;

// The program-start store and a data directory of this test's own (ctest runs tests side by side).
void fresh_store() {
    // Assigning a new Global drops what an earlier test in the same process left behind, such as a
    // signed-in profile or a changed view size.
    global = Global{};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
    // A parameterised test has slashes in its names, as in Cases/MoveAndRotationTest. With
    // underscores instead, the directory stays one flat name, here starting with
    // helpers_Cases_MoveAndRotationTest_.
    std::replace(tag.begin(), tag.end(), '/', '_');
    const auto dir = std::filesystem::path(DEEPHAUL_TEST_TMP) / ("helpers_" + tag);
    std::filesystem::create_directories(dir);
    // The final 1 makes setenv replace a value already set, so a later test in the same process
    // gets its own directory. setenv copies the text, so `dir` may go out of scope.
    setenv("DEEPHAUL_DATA_DIR", dir.c_str(), 1);
}

// Runs a function inside every tick's update, where the game's actors steer.
class Steer : public engine::Node {
  public:
    // The lambdas passed in capture the test's locals by reference, so the tree may tick only
    // while those locals are alive.
    explicit Steer(std::function<void()> step) : engine::Node("steer"), step_(std::move(step)) {}
    void process(double) override { step_(); }

  private:
    std::function<void()> step_;
};

struct MoveCase {
    const char* name;
    Vec2 start;
    double heading;
    // Standing still includes the limit itself: from (100, 100) to (103, 104) is exactly 5 px. At
    // 5.5 px the body takes its whole 6 px step and ends 0.5 px beyond the target.
    Vec2 target;
    double speed;
    // The most the heading may change in one tick, in radians. With a rate of 1.0 and a target at
    // pi/4 (about 0.785) the body lands on that direction and does not swing past it.
    double turn;
    // Compared as a plain number, not wrapped into one turn. A heading of 7.0 is 0.717 past a full
    // turn, so the short way to 0.5 is backward; at a rate of 0.05 that gives 6.95, not 0.667.
    double expected_heading;
    // Follows from the heading after the turn: turned to 0.1, a 6 px step ends at about (5.970,
    // 0.599), where stepping before turning would give (6, 0).
    Vec2 expected_position;
};

class MoveAndRotationTest : public ::testing::TestWithParam<MoveCase> {
  protected:
    void SetUp() override { fresh_store(); }
};

TEST_P(MoveAndRotationTest, TurnsFirstThenStepsAlongTheNewHeading) {
    const MoveCase& c = GetParam();
    engine::SceneTree tree;
    auto& body = tree.root().emplace_child<engine::Body>("body");
    body.add_circle(10);
    body.position = c.start;
    body.rotation = c.heading;
    tree.root().emplace_child<Steer>([&] { global.move_and_rotation(body, c.target, c.speed, c.turn); });
    // One tick of update and physics, then stop steering so nothing else moves it.
    tree.tick();
    EXPECT_NEAR(body.rotation, c.expected_heading, 1e-6);
    EXPECT_NEAR(body.global_position().x, c.expected_position.x, 1e-3);
    EXPECT_NEAR(body.global_position().y, c.expected_position.y, 1e-3);
}

// At speed 3.6 one tick is a step of 6 px; at 1.2 one of 2 px.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveAndRotationTest,
    ::testing::Values(
        MoveCase{
            "target_exactly_5px_away_holds_still", {100, 100}, 0.3, {103, 104}, 3.6, 0.1, 0.3, {100, 100}},
        MoveCase{
            "target_just_beyond_5px_gets_a_full_step_past_it", {0, 0}, 0.0, {5.5, 0}, 3.6, 0.1, 0.0, {6, 0}},
        MoveCase{"target_aside_turns_by_the_rate_only",
                 {0, 0},
                 0.0,
                 {0, 100},
                 3.6,
                 0.1,
                 0.1,
                 {6 * std::cos(0.1), 6 * std::sin(0.1)}},
        MoveCase{"target_behind_turns_the_negative_way",
                 {0, 0},
                 0.0,
                 {-100, 0},
                 3.6,
                 0.1,
                 -0.1,
                 {6 * std::cos(-0.1), 6 * std::sin(-0.1)}},
        MoveCase{"unwrapped_heading_takes_the_short_way",
                 {0, 0},
                 7.0,
                 {100 * std::cos(0.5), 100 * std::sin(0.5)},
                 1.2,
                 0.05,
                 6.95,
                 {2 * std::cos(6.95), 2 * std::sin(6.95)}},
        MoveCase{"broken_target_holds_still", {10, 10}, 0.5, {std::nan(""), 0}, 3.6, 0.1, 0.5, {10, 10}},
        MoveCase{"endless_speed_holds_still",
                 {10, 10},
                 0.5,
                 {100, 10},
                 std::numeric_limits<double>::infinity(),
                 0.1,
                 0.5,
                 {10, 10}},
        MoveCase{"fast_turn_lands_on_the_direction",
                 {0, 0},
                 0.0,
                 {100, 100},
                 1.2,
                 1.0,
                 kPi / 4,
                 {2 * std::cos(kPi / 4), 2 * std::sin(kPi / 4)}}),
    case_names::CaseName{});

// Adds a signed-in profile to the fresh store, for the helpers that measure from the player's
// position.
class BodyHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fresh_store();
        auto profile = std::make_shared<Profile>();
        profile->position = {0, 0};
        global.players[global.player_name] = profile;
        // The map and self_data share one Profile, so a position set through profile() is seen
        // through both.
        global.self_data = profile;
    }
    Profile& profile() { return *global.self_data; }
};

TEST_F(BodyHelpersTest, DistanceAndDirectionAreTakenBetweenWorldPositions) {
    engine::SceneTree tree;
    auto& holder = tree.root().emplace_child<engine::Node2D>("holder");
    holder.position = {1000, 0};
    auto& body = holder.emplace_child<engine::Body>("body");
    body.add_circle(10);
    Vec2 target{1000, 4};  // 4 px from the body in the world, 1000 px from its local origin
    // `target` is captured by reference, so assigning it later aims this same node anew for the
    // next tick.
    tree.root().emplace_child<Steer>([&] { global.move_and_rotation(body, target, 3.6, 2.0); });
    tree.tick();
    // Exact equality is meant: within the 5 px the heading must not be touched at all, although
    // the target lies at a right angle to it.
    EXPECT_EQ(body.rotation, 0.0);
    EXPECT_NEAR(body.global_position().x, 1000, 1e-3);

    target = {1000, 100};
    tree.tick();
    // The rate of 2.0 is more than the quarter turn needed (about 1.571), so one tick is enough to
    // face straight down, and the 6 px step then goes wholly into y.
    EXPECT_NEAR(body.rotation, kPi / 2, 1e-6);
    EXPECT_NEAR(body.global_position().x, 1000, 1e-3);
    EXPECT_NEAR(body.global_position().y, 6, 1e-3);
}

TEST_F(BodyHelpersTest, SteeredBodySlidesAlongAWall) {
    engine::SceneTree tree;
    auto& wall = tree.root().emplace_child<engine::StaticBody>("wall");
    wall.position = {50, 0};
    // Boxes are centred on their body: 40 wide around x = 50 reaches from 30 to 70. A circle of
    // radius 10 therefore touches the wall with its centre at x = 20.
    wall.add_box({40, 4000});  // its near face at x = 30
    auto& body = tree.root().emplace_child<engine::Body>("body");
    body.add_circle(10);
    body.rotation = kPi / 4;
    // Turn rate 0: the heading stays diagonal, into the wall and down along it.
    tree.root().emplace_child<Steer>([&] { global.move_and_rotation(body, {1000, 1000}, 3.6, 0.0); });
    // Each free step covers about 4.24 px on both axes, so the wall is reached in the fifth tick,
    // at y near 20. A body that stuck there would fail the check for y over 100; one that slides
    // has the other 35 ticks to get there.
    for (int i = 0; i < 40; ++i) tree.tick();
    EXPECT_LE(body.global_position().x, 20.5);
    // Together with the limit above, this shows that the body did reach the wall and was not
    // thrown back from it.
    EXPECT_GT(body.global_position().x, 15);
    EXPECT_GT(body.global_position().y, 100);
    EXPECT_NEAR(body.rotation, kPi / 4, 1e-6);
}

struct ShadowCase {
    const char* name;
    Vec2 object;
    Vec2 offset;
    // The object's position minus the offset times the unit direction to the sun, part by part.
    // From (0, 0) that direction is (0.7071, -0.7071), so an offset of (20, 20) gives (-14.142,
    // 14.142). On the sun point there is no direction, and the shadow stays on the object.
    Vec2 expected;
};

class ShadowPlacementTest : public ::testing::TestWithParam<ShadowCase> {
  protected:
    void SetUp() override { fresh_store(); }
};

TEST_P(ShadowPlacementTest, FallsAwayFromTheSun) {
    const ShadowCase& c = GetParam();
    engine::Node2D obj("obj");
    obj.position = c.object;
    engine::Sprite shadow("shadow");
    global.shadow_process_position(shadow, obj, global.space_sun_pos, c.offset, false);
    // The expected values are rounded to three decimals, which this tolerance covers.
    EXPECT_NEAR(shadow.global_position().x, c.expected.x, 0.005);
    EXPECT_NEAR(shadow.global_position().y, c.expected.y, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowPlacementTest,
    ::testing::Values(ShadowCase{"diver_offset", {0, 0}, {20, 20}, {-14.142, 14.142}},
                      ShadowCase{"boat_offset", {0, 0}, {40, 40}, {-28.284, 28.284}},
                      ShadowCase{"seaweed_offset", {0, 0}, {5, 5}, {-3.536, 3.536}},
                      // the two parts of the offset scale the two parts of the direction apart
                      ShadowCase{"offset_parts_apart", {0, 0}, {20, 0}, {-14.142, 0}},
                      // directly below the sun the shadow lies straight down
                      ShadowCase{"below_the_sun", {8000, 0}, {20, 20}, {8000, 20}},
                      ShadowCase{"on_the_sun_point", {8000, -8000}, {20, 20}, {8000, -8000}}),
    case_names::CaseName{});

TEST_F(BodyHelpersTest, ShadowCopiesWorldTurnAndOptionallyScaleThroughParents) {
    engine::Node2D world("world");
    auto& carrier = world.emplace_child<engine::Node2D>("carrier");
    carrier.position = {300, -200};
    carrier.rotation = 0.5;
    auto& obj = carrier.emplace_child<engine::Node2D>("obj");
    obj.position = {10, 0};
    obj.rotation = 0.2;
    obj.scale = {2, 3};
    auto& shadow_holder = world.emplace_child<engine::Node2D>("shadows");
    shadow_holder.position = {-50, 70};
    // The shadow's parent is moved and turned differently from the object's. To reach the world
    // turn of 0.5 + 0.2 = 0.7 the shadow needs a local one of 1.0, so copying local values would
    // fail.
    shadow_holder.rotation = -0.3;
    auto& shadow = shadow_holder.emplace_child<engine::Sprite>("shadow");

    global.shadow_process_position(shadow, obj, global.space_sun_pos, {20, 20}, false);
    const Vec2 at = obj.global_position();
    const Vec2 u = (global.space_sun_pos - at).normalized();
    EXPECT_NEAR(shadow.global_position().x, at.x - 20 * u.x, 1e-9);
    EXPECT_NEAR(shadow.global_position().y, at.y - 20 * u.y, 1e-9);
    EXPECT_NEAR(shadow.global_rotation(), 0.7, 1e-9);
    EXPECT_EQ(shadow.scale, Vec2(1, 1));

    // The last argument alone differs from the first call: true copies the object's scale, false
    // left the shadow's own at (1, 1).
    global.shadow_process_position(shadow, obj, global.space_sun_pos, {20, 20}, true);
    EXPECT_EQ(shadow.scale, Vec2(2, 3));
}

struct ShadowReachCase {
    const char* name;
    Vec2 player;
    Vec2 object;
    bool shown;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from BodyHelpersTest.
class ShadowReachTest : public BodyHelpersTest, public ::testing::WithParamInterface<ShadowReachCase> {};

TEST_P(ShadowReachTest, DrawnOnlyWithinTheViewDistanceOfThePlayer) {
    const ShadowReachCase& c = GetParam();
    global.game_screen_view = 1000;  // with game_screen_view_add 500: shadows within 1500 px
    profile().position = c.player;
    engine::Node2D obj("obj");
    obj.position = c.object;
    engine::Sprite shadow("shadow");
    const Vec2 before{7, 7};
    shadow.position = before;
    // Starts as the opposite of the expected result, so the helper has to set the flag in both
    // directions to pass.
    shadow.visible = !c.shown;

    global.shadow_process(shadow, obj, global.space_sun_pos, {20, 20}, false);
    EXPECT_EQ(shadow.visible, c.shown);
    if (c.shown) {
        // The objects in the shown cases lie left of the sun and below it, so their shadows fall
        // further left and further down.
        EXPECT_LT(shadow.global_position().x, c.object.x);
        EXPECT_GT(shadow.global_position().y, c.object.y);
    } else {
        EXPECT_EQ(shadow.position, before) << "a hidden shadow keeps its place";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowReachTest,
    ::testing::Values(ShadowReachCase{"exactly_at_the_distance", {0, 0}, {1500, 0}, false},
                      ShadowReachCase{"just_inside", {0, 0}, {1499.99, 0}, true},
                      ShadowReachCase{"far_away", {0, 0}, {0, -4000}, false},
                      ShadowReachCase{"near_the_player_not_the_origin", {5000, 0}, {5100, 0}, true},
                      ShadowReachCase{"at_the_origin_far_from_the_player", {5000, 0}, {0, 0}, false}),
    case_names::CaseName{});

TEST_F(BodyHelpersTest, ShadowFollowsASwimmingBody) {
    global.game_screen_view = 1468;
    engine::SceneTree tree;
    auto& body = tree.root().emplace_child<engine::Body>("body");
    body.add_circle(20);
    auto& shadow = tree.root().emplace_child<engine::Sprite>("shadow");
    tree.root().emplace_child<Steer>([&] {
        // Aimed anew each tick at a point 1000 px below the body, so it never comes within the 5
        // px where it would stop. The quarter turn takes 16 ticks at 0.1 each, and the rest of the
        // 60 go straight down.
        global.move_and_rotation(body, body.global_position() + Vec2{0, 1000}, 2, 0.1);
        // Keeps the player on the body, so the shadow stays in reach, and also records the spot
        // from which the shadow is placed.
        profile().position = body.global_position();
        global.shadow_process(shadow, body, global.space_sun_pos, {20, 20}, true);
    });
    for (int i = 0; i < 60; ++i) tree.tick();
    EXPECT_GT(body.global_position().y, 100);
    // Placed in the last update, before that tick's step moved the body on.
    const Vec2 placed_from = profile().position;
    const Vec2 u = (global.space_sun_pos - placed_from).normalized();
    EXPECT_NEAR(shadow.global_position().x, placed_from.x - 20 * u.x, 1e-6);
    EXPECT_NEAR(shadow.global_position().y, placed_from.y - 20 * u.y, 1e-6);
    EXPECT_TRUE(shadow.visible);
}

struct VibrateCase {
    const char* name;
    std::string os;
    double time;
    std::vector<int> expected;
};

class StartVibrateTest : public ::testing::TestWithParam<VibrateCase> {
  protected:
    void SetUp() override { fresh_store(); }
    // The fake device holds references to locals of the test body, so it must not outlive the
    // test.
    void TearDown() override { body_helpers::vibration_device() = {}; }
};

TEST_P(StartVibrateTest, AsksTheDeviceExceptOnWindows) {
    const VibrateCase& c = GetParam();
    std::vector<int> asked;
    body_helpers::vibration_device() = {[&] { return c.os; }, [&](int ms) { asked.push_back(ms); }};
    global.start_vibrate(c.time);
    // Comparing the whole list also catches a second request. An empty list means the device was
    // not asked, as for zero, negative and not-a-number times; 1e12 must arrive as 60000.
    EXPECT_EQ(asked, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartVibrateTest,
    ::testing::Values(VibrateCase{"windows_never", "Windows", 250, {}},
                      VibrateCase{"linux", "Linux", 250, {250}},
                      VibrateCase{"android_short", "Android", 100, {100}},
                      VibrateCase{"no_time", "Android", 0, {}},
                      VibrateCase{"negative_time", "Android", -40, {}},
                      VibrateCase{"not_a_number", "Android", std::numeric_limits<double>::quiet_NaN(), {}},
                      VibrateCase{"absurdly_long_is_cut", "Android", 1e12, {60000}}),
    case_names::CaseName{});

TEST(StartVibrateDefault, DefaultTimeIs250Milliseconds) {
    fresh_store();
    std::vector<int> asked;
    body_helpers::vibration_device() = {[] { return std::string("iOS"); },
                                        [&](int ms) { asked.push_back(ms); }};
    global.start_vibrate();
    // There is no fixture here to do this, and the fake refers to the local `asked`.
    body_helpers::vibration_device() = {};
    EXPECT_EQ(asked, std::vector<int>{250});
}

}  // namespace
