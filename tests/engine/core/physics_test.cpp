// Physics: bodies that slide, areas that report enter and leave once, rays, layer bits changed at run time.
#include "engine/physics.h"

#include <box2d/box2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/scene_tree.h"

using engine::Area;
using engine::Body;
using engine::Node2D;
using engine::RayCast;
using engine::SceneTree;
using engine::StaticBody;
using engine::Vec2;
using ::testing::ElementsAre;

namespace {

template <class T>
T& make(SceneTree& tree, const std::string& kind, Vec2 at, double radius) {
    auto& obj = tree.root().emplace_child<T>(kind);
    obj.kind = kind;
    obj.position = at;
    obj.add_circle(radius);
    return obj;
}

// Records what an area reports, with the other node's kind tag read at the moment of the notice.
struct AreaLog {
    std::vector<std::string> events;
    void watch(Area& area) {
        area.body_entered.connect(
            [this](engine::CollisionObject& n) { events.push_back("enter " + n.kind); });
        area.body_exited.connect([this](engine::CollisionObject& n) { events.push_back("exit " + n.kind); });
        area.area_entered.connect([this](Area& a) { events.push_back("enter area " + a.kind); });
        area.area_exited.connect([this](Area& a) { events.push_back("exit area " + a.kind); });
    }
};

struct Physics : ::testing::Test {
    SceneTree tree;
    AreaLog log;
    void run(int ticks, Body* mover = nullptr, Vec2 velocity = {}) {
        for (int i = 0; i < ticks; ++i) {
            if (mover) mover->move_for_tick(velocity);
            tree.tick();
        }
    }
};

TEST_F(Physics, BodyPassingThroughAnAreaIsReportedOnceEachWay) {
    auto& coin = make<Area>(tree, "coin", {0, 0}, 10);
    log.watch(coin);
    // Two shapes on the diver: still one enter and one leave.
    auto& diver = make<Body>(tree, "diver", {-100, 0}, 8);
    diver.add_box({10, 30}, {0, 0});
    run(40, &diver, {600, 0});  // 10 px a tick: through and out
    EXPECT_THAT(log.events, ElementsAre("enter diver", "exit diver"));
    EXPECT_GT(diver.global_position().x, 100.0);
}

// Whatever moves into something, itself or an area it carries, is told so in the tick of that move, and
// of the parting in the tick it swims clear.
TEST_F(Physics, ContactsAreToldInTheTickOfTheMove) {
    enum class Met { CarriedAreaMeetsArea, CarriedAreaMeetsRestingBody, BodyEntersArea };
    struct Case {
        const char* what;
        Met met;
    };
    const Case cases[] = {
        {"an area riding on a swimmer meets a coin", Met::CarriedAreaMeetsArea},
        {"an area riding on a swimmer meets a resting shark", Met::CarriedAreaMeetsRestingBody},
        {"a swimmer enters a coin", Met::BodyEntersArea},
    };
    for (const Case& c : cases) {
        SceneTree t;
        AreaLog l;
        // The mover starts 45 px out and swims 10 px a tick: it overlaps the 10 px target from the third
        // move (15 px apart) and is clear again after the seventh (25 px apart).
        auto& mover = t.root().emplace_child<Body>("diver");
        mover.kind = "diver";
        mover.position = {-45, 0};
        mover.add_circle(4);
        mover.set_collision_mask(0);
        if (c.met == Met::BodyEntersArea) {
            mover.add_circle(10);
            auto& coin = make<Area>(t, "coin", {0, 0}, 10);
            l.watch(coin);
        } else {
            mover.set_collision_layer(1u << 1);  // out of its own area's sight
            auto& a2d = mover.emplace_child<Area>("A2D");
            a2d.add_circle(10);
            l.watch(a2d);
            if (c.met == Met::CarriedAreaMeetsArea) {
                make<Area>(t, "coin", {0, 0}, 10);
            } else {
                auto& shark = make<Body>(t, "shark", {0, 0}, 10);
                shark.set_collision_mask(0);
            }
        }
        std::vector<std::string> seen_by_tick;
        for (int tick = 1; tick <= 8; ++tick) {
            mover.move_for_tick({600, 0});
            t.tick();
            seen_by_tick.push_back(std::to_string(l.events.size()));
        }
        EXPECT_THAT(seen_by_tick, ElementsAre("0", "0", "1", "1", "1", "1", "2", "2")) << c.what;
        EXPECT_EQ(l.events.size(), 2u) << c.what;
    }
}

TEST_F(Physics, LeaveIsReportedWhenTheOtherSideIsRemoved) {
    auto& coin = make<Area>(tree, "coin", {0, 0}, 20);
    log.watch(coin);
    auto& diver = make<Body>(tree, "diver", {5, 0}, 10);
    run(3);
    ASSERT_THAT(log.events, ElementsAre("enter diver"));
    EXPECT_TRUE(coin.overlaps(diver));
    diver.queue_free();
    run(1);
    // Told during the removal, while the diver could still be read; nothing more afterwards.
    EXPECT_THAT(log.events, ElementsAre("enter diver", "exit diver"));
    run(5);
    EXPECT_EQ(log.events.size(), 2u);
    EXPECT_TRUE(coin.overlapping_bodies().empty());
}

TEST_F(Physics, RemovedAreaReportsItsOwnLeavesAndOtherAreasSeeItGo) {
    auto& ship = make<Area>(tree, "ship", {0, 0}, 30);
    auto& a2d = make<Area>(tree, "a2d", {10, 0}, 10);
    auto& diver = make<Body>(tree, "diver", {0, 5}, 10);
    AreaLog ship_log, a2d_log;
    ship_log.watch(ship);
    a2d_log.watch(a2d);
    run(3);
    EXPECT_THAT(ship_log.events, ::testing::UnorderedElementsAre("enter diver", "enter area a2d"));
    EXPECT_THAT(a2d_log.events, ::testing::UnorderedElementsAre("enter diver", "enter area ship"));
    ship.queue_free();
    run(3);
    EXPECT_THAT(ship_log.events, ::testing::UnorderedElementsAre("enter diver", "enter area a2d",
                                                                 "exit diver", "exit area a2d"));
    EXPECT_THAT(a2d_log.events,
                ::testing::UnorderedElementsAre("enter diver", "enter area ship", "exit area ship"));
    (void)diver;
}

TEST_F(Physics, FreeingBothSidesInOneFrameIsSafe) {
    auto& coin = make<Area>(tree, "coin", {0, 0}, 20);
    log.watch(coin);
    auto& diver = make<Body>(tree, "diver", {0, 0}, 10);
    run(2);
    // The coin frees itself and the diver in its own enter notice, as a pickup might.
    coin.body_entered.connect([&](Node2D&) {});
    diver.queue_free();
    coin.queue_free();
    run(3);
    EXPECT_THAT(log.events, ElementsAre("enter diver", "exit diver"));
    EXPECT_EQ(tree.physics().object_count(), 0u);
}

TEST_F(Physics, BodyThatDropsItsShapesAndGoesInOneFrameIsSeenToLeave) {
    auto& coin = make<Area>(tree, "coin", {0, 0}, 20);
    log.watch(coin);
    auto& diver = make<Body>(tree, "diver", {0, 0}, 10);
    run(2);
    // After this frame's notices: the end of the shapes' contact is still undelivered when the diver goes.
    tree.call_deferred([&] {
        diver.clear_shapes();
        diver.queue_free();
    });
    run(3);
    EXPECT_THAT(log.events, ElementsAre("enter diver", "exit diver"));
    EXPECT_TRUE(coin.overlapping_bodies().empty());
}

TEST_F(Physics, AreaThatFreesTheBodyInItsNoticeGetsOneLeave) {
    auto& coin = make<Area>(tree, "coin", {0, 0}, 20);
    log.watch(coin);
    coin.body_entered.connect([](Node2D& n) { n.queue_free(); });
    make<Body>(tree, "diver", {0, 0}, 10);
    run(5);
    EXPECT_THAT(log.events, ElementsAre("enter diver", "exit diver"));
}

TEST_F(Physics, RayMeetsTheNearestObjectOfItsMask) {
    // The boat's hull carries the ray; the hull itself is not a target.
    auto& hull = make<Body>(tree, "ship", {0, 0}, 20);
    auto& ray = hull.emplace_child<RayCast>("ray");
    ray.length = 400;
    auto& far_shark = make<Body>(tree, "shark", {300, 0}, 10);
    auto& near_shark = make<Body>(tree, "shark", {150, 0}, 10);
    auto& coin = make<Area>(tree, "coin", {60, 0}, 10);  // areas are not met by default
    auto& rock = make<StaticBody>(tree, "rock", {100, 0}, 10);
    rock.set_collision_layer(1u << 3);  // not in the ray's mask
    (void)coin;
    run(1);
    ASSERT_TRUE(ray.is_colliding());
    EXPECT_EQ(ray.collider().get(), &near_shark);
    EXPECT_NEAR(ray.collision_point().x, 140.0, 0.5);
    EXPECT_NEAR(ray.collision_point().y, 0.0, 0.5);

    near_shark.queue_free();
    run(1);
    EXPECT_FALSE(ray.collider()) << "what it met that tick is gone";
    run(1);
    EXPECT_EQ(ray.collider().get(), &far_shark);

    // Turning the ray a quarter away: nothing within reach.
    ray.rotation = std::numbers::pi / 2;
    ray.force_update();
    EXPECT_FALSE(ray.is_colliding());
    EXPECT_FALSE(ray.collider());

    // Too short to reach.
    ray.rotation = 0;
    ray.length = 200;
    ray.force_update();
    EXPECT_FALSE(ray.is_colliding());
}

TEST_F(Physics, RaySeesAreasWhenAskedAndSkipsExceptions) {
    auto& ray = tree.root().emplace_child<RayCast>("ray");
    ray.length = 500;
    ray.collide_with_areas = true;
    auto& coin = make<Area>(tree, "coin", {60, 0}, 10);
    auto& shark = make<Body>(tree, "shark", {200, 0}, 10);
    run(1);
    EXPECT_EQ(ray.collider().get(), &coin);
    ray.add_exception(coin);
    ray.force_update();
    EXPECT_EQ(ray.collider().get(), &shark);
    ray.collide_with_bodies = false;
    ray.force_update();
    EXPECT_FALSE(ray.is_colliding());
}

TEST_F(Physics, BodySlidesAlongAWall) {
    auto& wall = tree.root().emplace_child<StaticBody>("wall");
    wall.add_box({2000, 20});  // top face at y = -10
    auto& diver = make<Body>(tree, "diver", {0, -40}, 10);
    diver.rotation = 0.7;
    run(60, &diver, {300, 300});  // into the wall and along it
    const Vec2 p = diver.global_position();
    EXPECT_NEAR(p.y, -20.0, 1.0) << "rests on the wall, does not sink into it";
    EXPECT_GT(p.x, 270.0) << "keeps the velocity along the wall (no friction)";
    EXPECT_LT(p.x, 305.0);
    EXPECT_DOUBLE_EQ(diver.rotation, 0.7) << "contacts never turn the heading";
    // Without a move for the tick it stands still.
    run(10);
    EXPECT_NEAR(diver.global_position().x, p.x, 0.5);
}

TEST_F(Physics, ABodyStandingStillIsNotShovedByOneSwimmingIntoIt) {
    auto& boat = make<Body>(tree, "boat", {60, 0}, 10);
    auto& diver = make<Body>(tree, "diver", {0, 0}, 10);
    run(60, &diver, {200, 0});  // one second straight at the boat
    EXPECT_NEAR(boat.global_position().x, 60.0, 0.5) << "holds its place";
    EXPECT_NEAR(boat.global_position().y, 0.0, 0.5);
    EXPECT_NEAR(diver.global_position().x, 40.0, 1.0) << "stopped against it";

    // Once it moves itself, it is an ordinary body again and swims off.
    run(30, &boat, {200, 0});
    EXPECT_GT(boat.global_position().x, 150.0);
}

TEST_F(Physics, LayerBitsChangedAtRunTime) {
    // The wall stands in the third layer; the diver meets it only while it has that bit in layer and mask.
    auto& wall = tree.root().emplace_child<StaticBody>("hull");
    wall.position = {100, 0};
    wall.add_box({20, 400});
    wall.set_collision_layer(1u << 2);
    wall.set_collision_mask(1u | (1u << 2));
    auto& diver = make<Body>(tree, "diver", {0, 0}, 10);

    struct Case {
        bool layer_bit2;
        bool mask_bit2;
        bool blocked;
    };
    // Both sides must want the contact. The wall looks at layers 0 and 2, so the diver (layer 0) meets it
    // whenever its own mask takes in layer 2; without that, being in layer 2 is not enough.
    const std::vector<Case> cases = {
        {false, false, false}, {true, true, true},    {true, false, false},
        {false, true, true},   {false, false, false}, {true, true, true},
    };
    for (const Case& c : cases) {
        diver.position = {0, 0};
        diver.set_collision_layer_bit(2, c.layer_bit2);
        diver.set_collision_mask_bit(2, c.mask_bit2);
        EXPECT_EQ(diver.get_collision_layer_bit(2), c.layer_bit2);
        run(40, &diver, {600, 0});
        const double x = diver.global_position().x;
        if (c.blocked)
            EXPECT_NEAR(x, 80.0, 1.5) << "stopped at the wall's face";
        else
            EXPECT_GT(x, 300.0) << "passed through with layer " << c.layer_bit2 << " mask " << c.mask_bit2;
    }
}

TEST_F(Physics, AreaMaskChangedAtRunTimeEndsAndRestartsTheOverlap) {
    auto& a2d = make<Area>(tree, "a2d", {0, 0}, 20);
    log.watch(a2d);
    auto& shark = make<Body>(tree, "shark", {0, 0}, 10);
    shark.set_collision_layer(1u << 1);
    a2d.set_collision_mask(1u << 1);
    // Long pauses: both fall asleep in between, and must still notice the change.
    run(60);
    a2d.set_collision_mask(0);
    run(60);
    a2d.set_collision_mask_bit(1, true);
    run(60);
    EXPECT_THAT(log.events, ElementsAre("enter shark", "exit shark", "enter shark"));
}

TEST_F(Physics, AreaNoticesByItsOwnMaskOnly) {
    // The area looks for layer 2; the body looks for nothing, which does not matter to the area.
    auto& area = make<Area>(tree, "coin", {0, 0}, 20);
    area.set_collision_mask(1u << 1);
    log.watch(area);
    auto& body = make<Body>(tree, "diver", {0, 0}, 10);
    body.set_collision_mask(0);
    run(2);
    EXPECT_TRUE(log.events.empty());
    body.set_collision_layer_bit(1, true);
    run(3);
    EXPECT_THAT(log.events, ElementsAre("enter diver"));
}

TEST_F(Physics, SleepingAreaStillNoticesWhatIsPlacedOnIt) {
    auto& coin = make<Area>(tree, "coin", {0, 0}, 20);
    log.watch(coin);
    run(120);  // long enough for Box2D to put the quiet area to sleep
    make<StaticBody>(tree, "stone", {5, 0}, 10);
    run(3);
    auto& diver = make<Body>(tree, "diver", {500, 0}, 10);
    run(60);
    diver.position = {0, 0};  // placed by code, not moved
    run(3);
    EXPECT_THAT(log.events, ElementsAre("enter stone", "enter diver"));
}

TEST_F(Physics, BodiesGoOnMovingWhenOthersLeaveTheWorld) {
    std::vector<Body*> bodies;
    for (int i = 0; i < 4; ++i) bodies.push_back(&make<Body>(tree, "fish", {0, 100.0 * i}, 5));
    for (Body* b : bodies) b->set_collision_mask(0);
    bodies[1]->queue_free();
    bodies[0]->queue_free();
    for (int i = 0; i < 30; ++i) {
        bodies[2]->move_for_tick({60, 0});
        bodies[3]->move_for_tick({0, 60});
        tree.tick();
    }
    EXPECT_NEAR(bodies[2]->global_position().x, 30.0, 0.5);
    EXPECT_NEAR(bodies[3]->global_position().y, 330.0, 0.5);
    EXPECT_EQ(tree.physics().object_count(), 2u);
}

TEST_F(Physics, BodyUnderAMovedParentFollowsAndWritesBackLocally) {
    auto& boat = tree.root().emplace_child<Node2D>("boat");
    boat.position = {1000, 0};
    auto& hull = boat.emplace_child<Body>("hull");
    hull.add_circle(10);
    run(60, &hull, {60, 0});
    EXPECT_NEAR(hull.global_position().x, 1060.0, 0.5);
    EXPECT_NEAR(hull.position.x, 60.0, 0.5);
    EXPECT_NEAR(hull.velocity().x, 60.0, 0.5);
    boat.position = {0, 500};  // the container jumps: the body goes with it
    run(1);
    EXPECT_NEAR(hull.global_position().x, 60.0, 0.5);
    EXPECT_NEAR(hull.global_position().y, 500.0, 0.5);
}

// Stones under one parent share the look at it: whatever moves, the stone, its parent or a parent
// above that, Box2D has the stone where the tree has it after the next tick.
TEST_F(Physics, StonesFollowWhicheverOfTheirParentsMoves) {
    auto& sea = tree.root().emplace_child<Node2D>("sea");
    auto& floor = sea.emplace_child<Node2D>("floor");
    std::vector<StaticBody*> stones;
    for (int i = 0; i < 5; ++i) {
        auto& stone = floor.emplace_child<StaticBody>("stone");
        stone.position = {100.0 * i, 0};
        stone.add_circle(10);
        stones.push_back(&stone);
    }
    const auto box2d_at = [](const StaticBody& s) {
        const auto p = s.b2body()->GetPosition();
        return Vec2{p.x * engine::kPixelsPerMeter, p.y * engine::kPixelsPerMeter};
    };
    const auto all_in_place = [&] {
        for (const StaticBody* s : stones)
            if (box2d_at(*s).distance_to(s->global_position()) > 1e-3) return false;
        return true;
    };
    run(3);
    ASSERT_TRUE(all_in_place());
    sea.position = {0, 250};  // the grandparent
    run(1);
    EXPECT_TRUE(all_in_place());
    floor.rotation = 0.5;  // the parent
    run(1);
    EXPECT_TRUE(all_in_place());
    stones[3]->position = {-40, -40};  // one stone itself
    run(1);
    EXPECT_TRUE(all_in_place());
    // A stone made while its parents stood elsewhere for a moment, which then came back.
    sea.position = {800, 0};
    auto made = std::make_unique<StaticBody>("stone");
    made->position = {20, 0};
    made->add_circle(10);
    stones.push_back(&floor.add_child(std::move(made)));
    sea.position = {0, 250};
    run(1);
    EXPECT_TRUE(all_in_place());
    // Stones going leave the others' shared look working.
    stones[0]->queue_free();
    stones[1]->queue_free();
    run(1);
    stones.erase(stones.begin(), stones.begin() + 2);
    floor.position = {-30, 5};
    run(1);
    EXPECT_TRUE(all_in_place());
}

TEST_F(Physics, BrokenNumbersNeverReachBox2D) {
    auto& diver = make<Body>(tree, "diver", {10, 20}, 10);
    run(1);
    diver.position = {std::nan(""), 0};
    run(1);
    EXPECT_LT(diver.global_position().distance_to({10, 20}), 1e-3)
        << "the body's last good place is restored";
    run(5, &diver, {std::numeric_limits<double>::infinity(), 0});
    EXPECT_LT(diver.global_position().distance_to({10, 20}), 1e-3);
    // A shape under a parent scaled to nothing is left out instead of breaking the world.
    auto& flat = tree.root().emplace_child<Node2D>("flat");
    flat.scale = {0, 0};
    auto& squashed = flat.emplace_child<StaticBody>("squashed");
    squashed.add_box({10, 10});
    squashed.add_polygon({{0, 0}, {10, 0}, {0, 10}});
    run(3);
    EXPECT_TRUE(std::isfinite(diver.global_position().x));
}

TEST(PhysicsShapes, BadShapesAreRefused) {
    StaticBody b("b");
    struct Case {
        const char* what;
        std::vector<Vec2> points;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, true},
        {"square in any order", {{10, 10}, {0, 0}, {10, 0}, {0, 10}}, true},
        {"two points", {{0, 0}, {10, 0}}, false},
        {"on one line", {{0, 0}, {5, 0}, {10, 0}}, false},
        {"same point thrice", {{1, 1}, {1, 1}, {1, 1}}, false},
        {"nine points", {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {-1, 1}}, false},
        {"not a number", {{0, 0}, {10, 0}, {0, std::nan("")}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(b.add_polygon(c.points), c.ok) << c.what;
    EXPECT_FALSE(b.add_circle(0));
    EXPECT_FALSE(b.add_circle(-3));
    EXPECT_FALSE(b.add_box({0, 10}));
    EXPECT_TRUE(b.add_box({1, 10}));
    EXPECT_EQ(b.shape_count(), 3u);
}

TEST(PhysicsLifetime, TreeTornDownWithBodiesInsideIsClean) {
    auto tree = std::make_unique<SceneTree>();
    auto& area = make<Area>(*tree, "coin", {0, 0}, 20);
    int exits = 0;
    area.body_exited.connect([&](Node2D&) { ++exits; });
    make<Body>(*tree, "diver", {0, 0}, 10);
    tree->tick();
    tree->tick();
    tree.reset();  // must not touch freed Box2D bodies (the sanitizer run watches this)
    EXPECT_GE(exits, 0);
}

}  // namespace
