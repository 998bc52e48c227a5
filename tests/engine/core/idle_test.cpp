// Idle objects cost nothing on a tick: nodes without a process() of their own leave the tick walk,
// while every node that overrides process() is still called on every tick, and input reaches all.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "case_names.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"
#include "engine/timer.h"

using namespace engine;

namespace {

// Counts its ticks and input events.
class Counter : public Node2D {
  public:
    using Node2D::Node2D;
    // Does not call the base, so `ticks` is exactly the number of times the tick walk reached this
    // node.
    void process(double) override { ++ticks; }
    void input(const InputEvent&) override { ++events; }
    int ticks = 0;
    int events = 0;
};

// Only listens: no process() of its own.
class Listener : public Node2D {
  public:
    using Node2D::Node2D;
    // Overriding input() alone must not keep a node in the tick walk; this class is what shows the
    // two are told apart.
    void input(const InputEvent&) override { ++events; }
    int events = 0;
};

// A timer of the game's own, calling its base's process as such nodes do.
class GameTimer : public Timer {
  public:
    void process(double delta) override {
        ++ticks;
        Timer::process(delta);
    }
    int ticks = 0;
};

// A sea floor of things that never act on a tick: pictures, stones, coin areas, plain groups.
void add_idle_sea(Node& parent, int count) {
    // Each round adds five nodes: the group and its four children. Stones lie 50 apart with a
    // radius of 10, and coins 100 away from them, so within one sea nothing touches.
    for (int i = 0; i < count; ++i) {
        auto& group = parent.emplace_child<Node2D>("group");
        group.emplace_child<Sprite>("picture", "sandbox/stone1.png");
        auto& stone = group.emplace_child<StaticBody>("stone");
        stone.position = {i * 50.0, 0};
        stone.add_circle(10);
        auto& coin = group.emplace_child<Area>("coin");
        coin.position = {i * 50.0, 100};
        coin.add_circle(5);
        group.emplace_child<Listener>("listener");
    }
}

TEST(IdleNodes, LeaveTheWalkAfterTheirFirstTick) {
    SceneTree tree;
    auto& sea = tree.root().emplace_child<Node2D>("sea");
    add_idle_sea(sea, 200);
    auto& diver = sea.emplace_child<Counter>("diver");
    // 200 groups of five make 1000 nodes, and the sea and the diver come on top. Before the first
    // tick every node still counts as ticking, because whether it has a process() of its own is
    // only found out by calling it.
    EXPECT_GT(tree.root().ticking_nodes(), 1000u);  // not yet known
    tree.tick();
    EXPECT_EQ(tree.root().ticking_nodes(), 1u);  // the diver alone
    EXPECT_EQ(sea.ticking_nodes(), 1u);
    // A count of 0 covers the whole group with its children, so the walk can pass over it without
    // going in.
    EXPECT_EQ(sea.child(0)->ticking_nodes(), 0u);
    // Nine more after the first tick make the ten expected below.
    for (int i = 0; i < 9; ++i) tree.tick();
    EXPECT_EQ(diver.ticks, 10);
}

struct TickCase {
    const char* name;
    // Builds the scene and returns the counter to watch; `after_first` runs after the first tick.
    std::function<Counter&(SceneTree&)> build;
    // May be null, in which case nothing happens between the first tick and the other nine.
    std::function<void(SceneTree&, Counter&)> after_first;
    // Usually 1 + 9 = 10. Ticks run by after_first while the counter is paused add nothing to it.
    int expected_ticks;  // the first tick, what after_first runs, then nine more
};

class OverridersKeepTicking : public ::testing::TestWithParam<TickCase> {};

TEST_P(OverridersKeepTicking, EveryTick) {
    SceneTree tree;
    // The counter is owned by the tree and the reference is kept to the end, so after_first may
    // move the node but must not free it.
    Counter& c = GetParam().build(tree);
    tree.tick();
    if (GetParam().after_first) GetParam().after_first(tree, c);
    for (int i = 0; i < 9; ++i) tree.tick();
    EXPECT_EQ(c.ticks, GetParam().expected_ticks);
}

// Hides one counter six levels down, with 20 idle groups beside the path at each level. The
// "deeper" nodes do nothing on a tick themselves, yet the walk must still go through them to reach
// the counter.
Counter& deep_counter(SceneTree& tree) {
    Node* at = &tree.root();
    for (int depth = 0; depth < 6; ++depth) {
        add_idle_sea(*at, 20);
        at = &at->emplace_child<Node2D>("deeper");
    }
    return at->emplace_child<Counter>("deep");
}

INSTANTIATE_TEST_SUITE_P(Cases, OverridersKeepTicking,
                         ::testing::Values(TickCase{"deep_under_idle_siblings", deep_counter, nullptr, 10},
                                           TickCase{"moved_into_a_subtree_found_idle",
                                                    [](SceneTree& tree) -> Counter& {
                                                        // The sea goes in before the counter, so that
                                                        // child(0) of the root is an idle group when
                                                        // after_first looks for one.
                                                        add_idle_sea(tree.root(), 5);
                                                        return tree.root().emplace_child<Counter>("mover");
                                                    },
                                                    [](SceneTree&, Counter& c) {
                                                        Node& idle_group = *c.parent()->child(0);
                                                        // Makes sure the target has really left the walk;
                                                        // otherwise the move would prove nothing. A failed
                                                        // ASSERT returns from this lambda only, and the test
                                                        // body goes on.
                                                        ASSERT_EQ(idle_group.ticking_nodes(), 0u);
                                                        // The same object changes parents, so its count
                                                        // carries on. Its arrival must bring the idle group
                                                        // back into the walk, or it would stop at 1.
                                                        idle_group.add_child(c.parent()->take_child(c));
                                                    },
                                                    10},
                                           TickCase{"paused_and_resumed",
                                                    [](SceneTree& tree) -> Counter& {
                                                        return tree.root().emplace_child<Counter>("c");
                                                    },
                                                    [](SceneTree& tree, Counter& c) {
                                                        // One tick has run by now; two pass unseen while
                                                        // paused, then nine more count: 1 + 0 + 9 = 10.
                                                        c.set_process(false);
                                                        tree.tick();
                                                        tree.tick();
                                                        c.set_process(true);
                                                    },
                                                    10},  // of 12 ticks, two paused
                                           TickCase{"idle_parent_paused_child_still_runs",
                                                    [](SceneTree& tree) -> Counter& {
                                                        auto& parent =
                                                            tree.root().emplace_child<Node2D>("parent");
                                                        // Pausing is for this node alone and does not reach
                                                        // down to its children. It is done before the first
                                                        // tick, so the parent is never called while the
                                                        // child must be.
                                                        parent.set_process(false);
                                                        return parent.emplace_child<Counter>("child");
                                                    },
                                                    nullptr, 10}),
                         case_names::CaseName{});

TEST(IdleNodes, AGameSubclassOfAnEngineTickerTicksAndItsBaseWorks) {
    SceneTree tree;
    auto& timer = tree.root().emplace_child<GameTimer>();
    int timeouts = 0;
    timer.timeout.connect(timer, [&] { ++timeouts; });
    // At 60 ticks a second 0.1 s is about six ticks, so the twelve below leave ample room for the
    // timeout. It is the base's process() that gets there, so a timeout also shows that the call
    // was passed on.
    timer.start(0.1);
    for (int i = 0; i < 12; ++i) tree.tick();
    EXPECT_EQ(timer.ticks, 12);
    EXPECT_EQ(timeouts, 1);
}

TEST(IdleNodes, InputStillReachesEveryNode) {
    SceneTree tree;
    auto& listener = tree.root().emplace_child<Listener>("listener");
    auto& counter = listener.emplace_child<Counter>("counter");
    tree.tick();
    // Only the counter is left ticking. The listener above it is out of the count but must still
    // get the event, so input cannot follow the tick walk's shortcuts.
    EXPECT_EQ(tree.root().ticking_nodes(), 1u);
    tree.push_input(InputEvent::key_press(SDLK_LEFT, false));
    tree.tick();
    EXPECT_EQ(listener.events, 1);
    EXPECT_EQ(counter.events, 1);
}

TEST(IdleNodes, RemovedAndMovedSubtreesKeepTheCountsRight) {
    SceneTree tree;
    auto& a = tree.root().emplace_child<Node2D>("a");
    auto& b = tree.root().emplace_child<Node2D>("b");
    auto& c = a.emplace_child<Counter>("c");
    a.emplace_child<Counter>("gone");
    tree.tick();
    EXPECT_EQ(tree.root().ticking_nodes(), 2u);
    // The node is only queued here; the tick after it carries out the removal, and the count is
    // read after that.
    a.find_child("gone")->queue_free();
    tree.tick();
    EXPECT_EQ(tree.root().ticking_nodes(), 1u);
    // No tick runs between the move and the three checks, so both the old and the new ancestors
    // must have their counts put right by the move itself.
    b.add_child(a.take_child(c));
    EXPECT_EQ(a.ticking_nodes(), 0u);
    EXPECT_EQ(b.ticking_nodes(), 1u);
    EXPECT_EQ(tree.root().ticking_nodes(), 1u);
    const int before = c.ticks;
    tree.tick();
    EXPECT_EQ(c.ticks, before + 1);
}

}  // namespace

namespace {

// A resting stone costs next to nothing, but wherever it is moved from (itself, a parent, a
// grandparent; its place, turn or scale), the next step finds it there.
struct MoveCase {
    const char* name;
    // Picks which node is moved; the stone is the only one with a shape, so for 1 and 2 the change
    // has to reach it through its ancestors.
    int level;  // 0 the stone, 1 its parent, 2 its grandparent
    bool turn;  // turned half round about the grandparent's origin instead of shifted
};

class RestingStone : public ::testing::TestWithParam<MoveCase> {};

TEST_P(RestingStone, IsFoundWhereverItWasMovedFrom) {
    SceneTree tree;
    auto& grand = tree.root().emplace_child<Node2D>("sea");
    auto& parent = grand.emplace_child<Node2D>("stones");
    auto& stone = parent.emplace_child<StaticBody>("stone");
    stone.position = {200, 0};
    stone.add_circle(20);
    // A few ticks at rest first, so that the move is made on a stone already settled in the
    // physics world.
    for (int i = 0; i < 5; ++i) tree.tick();
    // Gives the x where a ray along y = 0 first meets something on layer 1, or 0 on a miss, which
    // is far from each of the places expected below.
    const auto hit_x = [&](double from_x, double to_x) -> double {
        auto hit = tree.physics().cast_ray({from_x, 0}, {to_x, 0}, 1u);
        return hit ? hit->point.x : 0.0;
    };
    // The stone's near edge: centre 200 less radius 20.
    ASSERT_NEAR(hit_x(0, 400), 180, 0.5);

    Node2D* moved = GetParam().level == 0   ? static_cast<Node2D*>(&stone)
                    : GetParam().level == 1 ? &parent
                                            : &grand;
    if (GetParam().turn) {
        moved->rotation = 3.14159265358979;  // (200, 0) goes to (-200, 0)
    } else {
        moved->position += Vec2{100, 0};
    }
    // A single tick has to be enough for the physics to catch up with the move.
    tree.tick();
    // Parent and grandparent both sit at the origin, so turning either puts the centre at -200 and
    // the near edge at -180; the ray is cast the other way to meet it. A circle turned about its
    // own centre stays where it was, so level 0 has no new place to check. A shift gives 300 - 20
    // = 280.
    if (GetParam().turn && GetParam().level > 0) {
        EXPECT_NEAR(hit_x(0, -400), -180, 0.5);
    } else if (!GetParam().turn) {
        EXPECT_NEAR(hit_x(0, 400), 280, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, RestingStone,
                         ::testing::Values(MoveCase{"the_stone_itself", 0, false},
                                           MoveCase{"its_parent", 1, false},
                                           MoveCase{"its_grandparent", 2, false},
                                           MoveCase{"its_parent_turned", 1, true},
                                           MoveCase{"its_grandparent_turned", 2, true}),
                         case_names::CaseName{});

TEST(RestingStone, AnAreaCarriedByABodyFollowsItAndSleepersStayPut) {
    SceneTree tree;
    auto& body = tree.root().emplace_child<Body>("diver");
    body.add_circle(10);
    auto& area = body.emplace_child<Area>("A2D");
    area.add_circle(30);
    // The area looks for bit 2 and the coin is put on that same bit below; without the match they
    // would pass each other unnoticed.
    area.set_collision_mask(1u << 2);
    auto& coin = tree.root().emplace_child<Area>("coin");
    coin.position = {300, 0};
    coin.add_circle(5);
    coin.set_collision_layer(1u << 2);
    int entered = 0;
    area.area_entered.connect(area, [&](Area&) { ++entered; });
    // Box2D lets a body sleep after half a second at rest, which is 30 ticks, so 90 are plenty.
    for (int i = 0; i < 90; ++i) tree.tick();  // everything falls asleep
    EXPECT_EQ(entered, 0);
    // The area's rim meets the coin's when the diver is at 300 - 30 - 5 = 265. At 300 a second, 5
    // a tick, that takes about 53 ticks, so 120 is a limit that ends the loop if the coin is never
    // noticed.
    for (int i = 0; i < 120 && entered == 0; ++i) {
        body.move_for_tick({300, 0});
        tree.tick();
    }
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(coin.position, Vec2(300, 0));
}

}  // namespace

namespace {

// A world where everything sleeps takes no Box2D step at all, and wakes for whatever changes.
TEST(RestingWorld, TakesNoStepsUntilSomethingChanges) {
    SceneTree tree;
    auto& body = tree.root().emplace_child<Body>("diver");
    body.add_circle(10);
    auto& area = body.emplace_child<Area>("A2D");
    area.add_circle(30);
    area.set_collision_mask(1u << 2);
    int entered = 0;
    area.area_entered.connect(area, [&](Area&) { ++entered; });
    for (int i = 0; i < 120; ++i) tree.tick();  // all asleep by now
    // Taken only once all is asleep; the 60 ticks that follow must leave this number unchanged.
    const std::uint64_t resting = tree.physics().box2d_steps();
    for (int i = 0; i < 60; ++i) tree.tick();
    EXPECT_EQ(tree.physics().box2d_steps(), resting);

    // A coin laid beside the sleeping diver is noticed: the new body makes the step happen.
    auto& coin = tree.root().emplace_child<Area>("coin");
    // With a radius of 5 it spans 15 to 25, clear of the diver's own circle of 10 but well inside
    // the area's 30, so it overlaps from the start without anything moving.
    coin.position = {20, 0};
    coin.add_circle(5);
    coin.set_collision_layer(1u << 2);
    tree.tick();
    tree.tick();
    EXPECT_EQ(entered, 1);
    EXPECT_GT(tree.physics().box2d_steps(), resting);

    // Swimming steps every tick.
    for (int i = 0; i < 120; ++i) tree.tick();
    // Counted afresh after another rest. The diver starts out asleep, so the exact + 10 below also
    // shows that the very first move wakes the world within its own tick.
    const std::uint64_t before = tree.physics().box2d_steps();
    for (int i = 0; i < 10; ++i) {
        body.move_for_tick({100, 0});
        tree.tick();
    }
    EXPECT_EQ(tree.physics().box2d_steps(), before + 10);
    // Ten ticks at 100 a second come to about 16.7, so passing 10 shows that the steps really
    // carried the diver.
    EXPECT_GT(body.position.x, 10.0);
}

}  // namespace
