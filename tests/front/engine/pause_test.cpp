// A paused tree: nodes that stop on pause hold still (their timers and coroutines too), nodes marked to
// run on keep running and taking input, physics stands, and the tree resumes where it stood.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics.h"
#include "engine/scene_tree.h"
#include "engine/timer.h"
#include "front/front_fixtures.h"

using namespace engine;

namespace {

// Counts its ticks and its input events.
class Counter : public Node {
  public:
    using Node::Node;
    int ticks = 0;
    int events = 0;
    void process(double) override { ++ticks; }
    void input(const InputEvent&) override { ++events; }
};

// The references are initialised in declaration order, so the tree has to come first and world
// before its two children. Both children hang under world, but only menu gets a pause mode of its
// own; inside keeps the default and so shows what a node takes from its parent.
struct Tree {
    SceneTree tree;
    Counter& world = tree.root().emplace_child<Counter>("world");
    Counter& inside = world.emplace_child<Counter>("inside");
    Counter& menu = world.emplace_child<Counter>("menu");
    Tree() { menu.pause_mode = PauseMode::process; }
};

TEST(PausedTree, StoppingNodesHoldWhileThoseMarkedToRunGoOn) {
    Tree t;
    // One running tick before the pause gives every counter a 1 to hold. Menu then adds the five
    // paused ticks, 1 + 5 = 6, while the other two stay at 1.
    t.tree.tick();
    t.tree.set_paused(true);
    for (int i = 0; i < 5; ++i) {
        t.tree.push_input(InputEvent::key_press(SDLK_ESCAPE));
        t.tree.tick();
    }
    EXPECT_EQ(t.world.ticks, 1);
    EXPECT_EQ(t.inside.ticks, 1) << "a child inherits its parent's stop";
    EXPECT_EQ(t.menu.ticks, 6) << "a node marked to run runs under a stopped parent";
    EXPECT_EQ(t.world.events, 0);
    EXPECT_EQ(t.menu.events, 5);

    t.tree.set_paused(false);
    t.tree.tick();
    // 2 and not 7: the five ticks missed during the pause are not made up afterwards.
    EXPECT_EQ(t.world.ticks, 2);
    EXPECT_EQ(t.inside.ticks, 2);
}

TEST(PausedTree, ANodeMarkedToStopStopsUnderARunningParent) {
    Tree t;
    auto& held = t.menu.emplace_child<Counter>("held");
    held.pause_mode = PauseMode::stop;
    t.tree.set_paused(true);
    t.tree.tick();
    EXPECT_EQ(t.menu.ticks, 1);
    EXPECT_EQ(held.ticks, 0);
}

TEST(PausedTree, TimersAndCoroutinesWaitAndDeferredCallsStillRun) {
    SceneTree tree;
    auto& timer = tree.root().emplace_child<Timer>("t");
    timer.one_shot = true;
    // Two ticks long, so the ten paused ticks below would run it out five times over if it counted
    // during the pause.
    timer.start(2 * kTickSeconds);
    int timeouts = 0;
    timer.timeout.connect([&] { ++timeouts; });
    int steps = 0;
    struct Holder : Node {
        Task task;
    };
    auto& holder = tree.root().emplace_child<Holder>();
    // The lambda captures nothing on purpose: captures would live in the temporary lambda, gone
    // after this statement, while parameters are kept in the coroutine's own frame. The tree and
    // the counter are references and must outlive the task.
    holder.task = [](SceneTree& t, int& n) -> Task {
        for (;;) {
            ++n;
            co_await next_tick(t);
        }
    }(tree, steps);
    // The body runs up to its first co_await within the call itself, before any tick. With the two
    // ticks after the pause that makes 1 + 2 = 3 steps.
    EXPECT_EQ(steps, 1);
    tree.set_paused(true);
    int deferred = 0;
    tree.call_deferred([&] { ++deferred; });
    for (int i = 0; i < 10; ++i) tree.tick();
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(steps, 1) << "a coroutine waiting for a tick waits out the pause";
    EXPECT_EQ(deferred, 1);
    tree.set_paused(false);
    tree.tick();
    tree.tick();
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(steps, 3);
}

// Pushes a body every tick, even while paused: only the physics step can hold it then.
class Pusher : public Node {
  public:
    explicit Pusher(Body& b) : Node("pusher"), body(b) { pause_mode = PauseMode::process; }
    Body& body;
    void process(double) override { body.move_for_tick({120, 0}); }
};

TEST(PausedTree, BodiesStandStillWhilePaused) {
    SceneTree tree;
    auto& body = tree.root().emplace_child<Body>("b");
    body.add_circle(10);
    tree.root().emplace_child<Pusher>(body);
    tree.tick();
    tree.tick();
    const Vec2 before = body.global_position();
    tree.set_paused(true);
    for (int i = 0; i < 30; ++i) tree.tick();
    EXPECT_EQ(body.global_position(), before);
    tree.set_paused(false);
    tree.tick();
    // Shows that the pusher does move the body, so the equality above comes from the pause and not
    // from a body that never moves.
    EXPECT_GT(body.global_position().x, before.x);
}

}  // namespace
