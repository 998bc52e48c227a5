// The scene tree: update order, queued removal, handles, deferred calls, scene changes, the fixed step.
#include "engine/scene_tree.h"

#include <SDL_keycode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefab.h"
#include "engine/timer.h"
#include "probe.h"

using engine::Node;
using engine::SceneTree;
using probe::Log;
using probe::only;
using probe::Probe;
using ::testing::ElementsAre;

namespace {

// root -> a -> (a1, a2), b -> b1
struct SmallTree : ::testing::Test {
    // Declared before the tree so that it outlives it. Members are destroyed in reverse order, and
    // the Probes still in the tree write their "~" entries from their destructors.
    Log log;
    SceneTree tree;
    // Plain pointers into nodes the tree owns. Once a test has removed a node, its pointer here
    // dangles and must not be followed.
    Probe* a = nullptr;
    Probe* a1 = nullptr;
    Probe* a2 = nullptr;
    Probe* b = nullptr;
    Probe* b1 = nullptr;

    // Builds a with its children while still detached and adds the whole subtree at once, but
    // grows b inside the tree. Both ways log ready calls, so the log is cleared last and a test
    // sees just what it causes itself.
    void SetUp() override {
        auto ua = std::make_unique<Probe>("a", log);
        a1 = &ua->emplace_child<Probe>("a1", log);
        a2 = &ua->emplace_child<Probe>("a2", log);
        a = &tree.root().add_child(std::move(ua));
        b = &tree.root().emplace_child<Probe>("b", log);
        b1 = &b->emplace_child<Probe>("b1", log);
        log.clear();
    }
};

TEST_F(SmallTree, ReadyOnceChildrenFirstWhenASubtreeEnters) {
    Log& fresh = log;
    auto p = std::make_unique<Probe>("p", fresh);
    p->emplace_child<Probe>("c", fresh);
    // Nothing is ready while p is detached. add_child makes the subtree ready before it returns,
    // child first, since the check below needs no tick.
    Probe& added = tree.root().add_child(std::move(p));
    EXPECT_THAT(only(fresh, "ready"), ElementsAre("ready c", "ready p"));
    // Moving it elsewhere in the tree does not make it ready again.
    std::unique_ptr<Node> taken = tree.root().take_child(added);
    // take_child has handed over ownership and logged the exits of c and p. Adding them under b
    // gives no second ready, so one-time set-up in ready() survives a move.
    b->add_child(std::move(taken));
    EXPECT_THAT(only(fresh, "ready"), ElementsAre("ready c", "ready p"));
    EXPECT_THAT(only(fresh, "exit"), ElementsAre("exit c", "exit p"));
}

// The walk is depth first: a, then its children a1 and a2, then b and b1. Matching the whole log
// also shows that a plain tick writes nothing else.
TEST_F(SmallTree, ProcessRunsParentsBeforeChildrenInChildOrder) {
    tree.tick();
    EXPECT_THAT(log, ElementsAre("process a", "process a1", "process a2", "process b", "process b1"));
}

TEST_F(SmallTree, NodeCreatedDuringTheUpdateStartsNextTick) {
    // a creates a sibling beside itself, as actors add what they drop to their parent.
    int made = 0;
    // The counter lets the hook add a node on the first tick alone. Without it the second tick
    // would add another "dropped".
    a->on_process = [&](Probe& self) {
        if (made++ == 0) self.parent()->emplace_child<Probe>("dropped", log);
    };
    tree.tick();
    // The new node is the last child of root, still ahead of the running walk, yet this tick
    // passes it over. Its ready call does come at once, inside emplace_child.
    EXPECT_THAT(only(log, "process dropped"), ::testing::IsEmpty());
    EXPECT_THAT(only(log, "ready dropped"), ElementsAre("ready dropped"));
    log.clear();
    tree.tick();
    EXPECT_EQ(log.back(), "process dropped");
}

TEST_F(SmallTree, QueueFreeRemovesAtTheEndOfTheFrameWithChildren) {
    // Handles are taken while the nodes live, because after the tick they are the way left to ask
    // about a and a1.
    engine::Handle<Node> ha = a->handle();
    engine::Handle<Node> ha1 = a1->handle();
    b->on_process = [&](Probe&) {
        a->queue_free();
        // Still there for the rest of the frame.
        EXPECT_TRUE(ha);
        EXPECT_EQ(tree.root().find_child("a"), a);
    };
    tree.tick();
    EXPECT_FALSE(ha);
    EXPECT_FALSE(ha1);
    EXPECT_EQ(tree.root().find_child("a"), nullptr);
    EXPECT_THAT(only(log, "exit"), ElementsAre("exit a2", "exit a1", "exit a"));  // undone in reverse
    // The order of the destructors is left open here; what counts is that the children went along
    // with a.
    EXPECT_THAT(only(log, "~"), ::testing::UnorderedElementsAre("~a", "~a1", "~a2"));
    // A node freed twice, or a child freed with its parent, is removed once.
    log.clear();
    // Three requests for two nodes, with the child queued both before and after its parent. b also
    // frees itself from inside its own hook, so destroying it on the spot would destroy the
    // function that is still running.
    b->on_process = [&](Probe&) {
        b1->queue_free();
        b->queue_free();
        b1->queue_free();
    };
    tree.tick();
    EXPECT_THAT(only(log, "~"), ::testing::UnorderedElementsAre("~b", "~b1"));
    EXPECT_EQ(tree.root().child_count(), 0u);
}

TEST_F(SmallTree, HandlesSeeTheRemovalAndAreNotFooledByANewNode) {
    // Handles to one node compare equal whatever their type, and a request for a type the node
    // doesn't have gives an empty handle rather than a bad cast.
    engine::Handle<Probe> h = a1->handle<Probe>();
    engine::Handle<engine::Node2D> as2d = h;  // converts to a base handle
    ASSERT_EQ(h.get(), a1);
    EXPECT_EQ(as2d.get(), a1);
    EXPECT_TRUE(h == as2d);
    EXPECT_FALSE(h == b->handle());
    EXPECT_FALSE(a->handle<engine::Timer>()) << "a handle of the wrong type is empty";
    a1->queue_free();
    tree.tick();
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(as2d.get(), nullptr);
    // New nodes reuse freed slots; the old handle must still be empty.
    for (int i = 0; i < 50; ++i) tree.root().emplace_child<Node>("n");
    EXPECT_EQ(h.get(), nullptr);
}

// The end of a frame has a fixed order: update, deferred calls, removals. Here b queues two calls
// and two removals in one update. Both calls still find a and a2 in place, and the call queued
// from within a call is held over to the next tick.
TEST_F(SmallTree, DeferredCallsRunAfterTheUpdateAndBeforeRemovals) {
    b->on_process = [&](Probe&) {
        tree.call_deferred([&] {
            log.push_back("deferred");
            EXPECT_NE(tree.root().find_child("a"), nullptr) << "removal comes after deferred calls";
            tree.call_deferred([&] { log.push_back("deferred again"); });
        });
        // A call tied to a receiver runs if that node still exists when its turn comes. a2 is
        // queued for removal but not yet gone, so this one runs.
        tree.call_deferred(*a2, [&] { log.push_back("to a2"); });
        a2->queue_free();
        a->queue_free();
    };
    tree.tick();
    // The prefix "deferred" would match "deferred again" too, so a single entry also proves that
    // the nested call has not run yet.
    EXPECT_THAT(only(log, "deferred"), ElementsAre("deferred"));
    EXPECT_THAT(only(log, "to a2"), ElementsAre("to a2"));
    // Index of the first entry equal to s, or the size of the log if there is none.
    auto at = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    EXPECT_LT(at("process b1"), at("deferred"));
    EXPECT_LT(at("to a2"), at("exit a2"));
    log.clear();
    // The hook has to go before the next tick, since it uses a and a2, which have been destroyed.
    b->on_process = nullptr;
    tree.tick();
    // A call made while deferred calls run waits for the next frame.
    EXPECT_THAT(log, ElementsAre("process b", "process b1", "deferred again"));
}

// An exception ends just the hook or deferred call it came from. a throws, yet its children and b
// are processed, the later deferred call runs and the removal queued before the throw is carried
// out.
TEST_F(SmallTree, AThrowingUpdateDoesNotStopTheFrame) {
    a->on_process = [&](Probe&) {
        a2->queue_free();
        throw std::runtime_error("bad");
    };
    a1->on_process = [&](Probe&) { tree.tick(); };  // a tick inside a tick is refused
    // Throws an int, so catching std::exception alone would not be enough to keep the frame going.
    tree.call_deferred([] { throw 1; });
    tree.call_deferred([&] { log.push_back("second deferred"); });
    tree.tick();
    EXPECT_THAT(only(log, "process"),
                ElementsAre("process a", "process a1", "process a2", "process b", "process b1"));
    EXPECT_THAT(only(log, "second deferred"), ElementsAre("second deferred"));
    EXPECT_EQ(a->find_child("a2"), nullptr);
    // The nested tick from a1 is not counted, and the process entries above show that it started
    // no second walk.
    EXPECT_EQ(tree.ticks(), 1u);
}

TEST_F(SmallTree, DeferredCallToARemovedReceiverIsDropped) {
    bool called = false;
    tree.call_deferred(*a, [&] { called = true; });
    // Dropping the returned pointer destroys a at once, without the queue. The receiver is gone
    // before the call's turn, so the call is dropped, not run with a dangling capture.
    tree.root().take_child(*a).reset();
    tree.tick();
    EXPECT_FALSE(called);
}

// change_scene just stores the request, and the swap comes at the end of the tick. Code that asks
// for a change can therefore go on using the old scene until the tick is over.
TEST_F(SmallTree, SceneChangeHappensAtTheEndOfTheTick) {
    auto first = std::make_unique<Probe>("first", log);
    tree.change_scene(std::move(first));
    EXPECT_EQ(tree.current_scene(), nullptr);
    tree.tick();
    ASSERT_NE(tree.current_scene(), nullptr);
    Probe* first_scene = static_cast<Probe*>(tree.current_scene());
    engine::Handle<Node> h = first_scene->handle();

    log.clear();
    // The scene replaces itself from its own hook. The entry written after the request shows that
    // the scene is still running then.
    first_scene->on_process = [&](Probe&) {
        tree.change_scene(std::make_unique<Probe>("second", log));
        log.push_back("still first");
    };
    // The order of the last three entries matters: the old scene exits and is destroyed before the
    // new one becomes ready, so the two are not in the tree together.
    tree.tick();
    // The old scene ran its whole tick, then went; the new one is ready but not yet processed.
    EXPECT_THAT(log, ElementsAre("process a", "process a1", "process a2", "process b", "process b1",
                                 "process first", "still first", "exit first", "~first", "ready second"));
    EXPECT_FALSE(h);
    EXPECT_EQ(tree.current_scene()->name(), "second");
}

TEST(SceneTreePrefabs, InstanceByNameAndSceneChangeToPrefab) {
    // The registry is shared by the whole process, so names added here stay visible to later tests
    // unless removed.
    auto& reg = engine::PrefabRegistry::shared();
    reg.add("object/item/meat", [] {
        auto n = std::make_unique<engine::Node2D>("meat");
        n->emplace_child<engine::Node>("bite");
        return n;
    });
    // The return type is written out because the body just throws, and the lambda would otherwise
    // return void.
    reg.add("test/broken", []() -> std::unique_ptr<Node> { throw std::runtime_error("bad data"); });

    ASSERT_TRUE(reg.has("object/item/meat"));
    auto a = reg.instance("object/item/meat");
    auto b = reg.instance("object/item/meat");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get()) << "every instance is a fresh subtree";
    EXPECT_NE(a->find_child("bite"), nullptr);
    EXPECT_NE(reg.instance_as<engine::Node2D>("object/item/meat"), nullptr);
    // An unknown name, a root of the wrong type and a factory that throws all end in a null
    // pointer, so callers have one failure to check for.
    EXPECT_EQ(reg.instance_as<engine::Timer>("object/item/meat"), nullptr);
    EXPECT_EQ(reg.instance("object/item/none"), nullptr);
    EXPECT_EQ(reg.instance("test/broken"), nullptr);

    SceneTree tree;
    // The unknown name is reported at once. For a known one, true means that the change was
    // accepted; the scene itself arrives with the tick.
    EXPECT_FALSE(tree.change_scene_to_prefab("object/item/none"));
    EXPECT_TRUE(tree.change_scene_to_prefab("object/item/meat"));
    tree.tick();
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "meat");
    reg.remove("test/broken");
}

// The cases run in order on one tree, because time left over from one call counts in the next. Two
// halves of 1/60 s give 0 and then 1 tick. Ten seconds would be 600 ticks but gives 4, and the
// following 0.0 gives none, so the backlog was dropped. Negative and NaN times add nothing and
// don't spoil the last case.
TEST(SceneTreeStep, AdvanceRunsDueTicksAndCapsTheBacklog) {
    SceneTree tree;
    tree.max_catch_up_ticks = 4;
    struct Case {
        double seconds;
        int ticks;
    };
    // Fractions carry over; a long stall runs at most the cap and forgets the rest.
    const std::vector<Case> cases = {
        {1.0 / 60.0, 1}, {0.5 / 60.0, 0}, {0.5 / 60.0, 1}, {3.0 / 60.0, 3},
        {10.0, 4},       {0.0, 0},        {-1.0, 0},       {std::numeric_limits<double>::quiet_NaN(), 0},
        {1.0 / 60.0, 1},
    };
    uint64_t total = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(tree.advance(c.seconds), c.ticks) << "advance(" << c.seconds << ")";
        total += c.ticks;
    }
    // The returned counts add up to 10, and the tree's own counter must agree.
    EXPECT_EQ(tree.ticks(), total);
}

// z joins first but y is listed first, because the order comes from the tree: x's subtree is
// walked before z. Joining twice lists y once, and one removal takes it out.
TEST(SceneTreeGroups, NodesInGroupInTreeOrder) {
    SceneTree tree;
    auto& x = tree.root().emplace_child<Node>("x");
    auto& y = x.emplace_child<Node>("y");
    auto& z = tree.root().emplace_child<Node>("z");
    z.add_to_group("shark");
    y.add_to_group("shark");
    y.add_to_group("shark");
    EXPECT_THAT(tree.nodes_in_group("shark"), ElementsAre(&y, &z));
    y.remove_from_group("shark");
    EXPECT_THAT(tree.nodes_in_group("shark"), ElementsAre(&z));
}

// These nodes belong to no SceneTree; paths need parent and child links alone. ".." climbs one
// level, so "../.." from b passes a and reaches root. Climbing above root, a missing name or a
// wrong type gives null.
TEST(NodePaths, GetNodeFollowsRelativePaths) {
    Node root("root");
    auto& a = root.emplace_child<Node>("a");
    auto& b = a.emplace_child<engine::Node2D>("b");
    EXPECT_EQ(root.get_node("a/b"), &b);
    EXPECT_EQ(b.get_node("../.."), &root);
    EXPECT_EQ(b.get_node(".."), &a);
    EXPECT_EQ(root.get_node("a/missing"), nullptr);
    EXPECT_EQ(root.get_node(".."), nullptr);
    EXPECT_EQ(root.get_node_as<engine::Node2D>("a/b"), &b);
    EXPECT_EQ(root.get_node_as<engine::Node2D>("a"), nullptr);
    EXPECT_TRUE(b.is_descendant_of(root));
    EXPECT_FALSE(root.is_descendant_of(b));
}

}  // namespace

// Frames between two ticks: the world drawn on its way, and left as the ticks made it.
namespace {

struct BlendScene {
    engine::SceneTree tree;
    // The references are set from tree, so tree has to stay the first member.
    engine::Node2D& swimmer = tree.root().emplace_child<engine::Node2D>("swimmer");
    engine::Node2D& fin = swimmer.emplace_child<engine::Node2D>("fin");
    engine::Node2D& still = tree.root().emplace_child<engine::Node2D>("still");
    engine::Node2D& jumper = tree.root().emplace_child<engine::Node2D>("jumper");
    // Where the tests' next tick finds them.
    BlendScene() {
        tree.set_blending(true);
        still.position = {7, 7};
        fin.position = {1, 1};
        swimmer.position = {10, 0};
        // Close to -pi, so that a turn to 3.0 is short across pi and long through 0.
        swimmer.rotation = -3.0;
        jumper.position = {1000, 0};
    }
};

}  // namespace

// A quarter of the way from x = 10 to x = 20 is 12.5, and a quarter of the 0.1 turn is 0.025. The
// jumper moves 1000 in one tick, which is too far to be drawn as a glide, so it shows at its new
// place.
TEST(SceneTreeBlending, AFrameBetweenTicksDrawsTheWayAndPutsItBack) {
    BlendScene s;
    s.tree.tick();  // notes where everything stood, then (nothing ticks here) keeps the moves above
    s.swimmer.position = {20, 0};
    s.swimmer.rotation = -2.9;
    s.jumper.position = {2000, 0};
    s.tree.begin_blended_frame(0.25);
    EXPECT_EQ(s.swimmer.position, engine::Vec2(12.5, 0));
    EXPECT_NEAR(s.swimmer.rotation, -3.0 + 0.25 * 0.1, 1e-12);
    EXPECT_EQ(s.still.position, engine::Vec2(7, 7));
    EXPECT_EQ(s.jumper.position, engine::Vec2(2000, 0)) << "a jump is drawn where it landed";
    // fin has not moved since the tick, so putting the blended places back must not return it to
    // (1, 1).
    s.fin.position = {5, 5};  // what the frame itself moves stays moved
    s.tree.end_blended_frame();
    EXPECT_EQ(s.swimmer.position, engine::Vec2(20, 0));
    // Compared exactly, as the true value has to come back unchanged. A value worked out again
    // could drift a little with each frame drawn.
    EXPECT_EQ(s.swimmer.rotation, -2.9);
    EXPECT_EQ(s.fin.position, engine::Vec2(5, 5));
}

TEST(SceneTreeBlending, TheTurnGoesTheShortWayRound) {
    BlendScene s;
    s.tree.tick();
    s.swimmer.rotation = 3.0;  // from -3.0 across pi, not back through 0
    s.tree.begin_blended_frame(0.5);
    // The short way from -3.0 to 3.0 is about -0.283, so halfway lies at about -3.1416. That is
    // the same angle as pi, hence the comparison modulo a full turn.
    EXPECT_NEAR(std::remainder(s.swimmer.rotation - M_PI, 2 * M_PI), 0.0, 1e-9);
    s.tree.end_blended_frame();
    // The rotation returns as 3.0 itself, not as an equal angle one turn away.
    EXPECT_EQ(s.swimmer.rotation, 3.0);
}

TEST(SceneTreeBlending, OffOrWholeNothingMovesAndGoneNodesAreSkipped) {
    BlendScene s;
    s.tree.tick();
    s.swimmer.position = {30, 0};
    // A fraction of 1 means the whole way, so the nodes show where they now stand.
    s.tree.begin_blended_frame(1.0);
    EXPECT_EQ(s.swimmer.position, engine::Vec2(30, 0));
    s.tree.end_blended_frame();
    s.jumper.queue_free();
    s.tree.tick();  // the jumper goes at the end of this tick, after its place was noted
    // One of the noted places belongs to a destroyed node. Both calls have to pass it over; there
    // is nothing to compare afterwards.
    s.tree.begin_blended_frame(0.5);
    s.tree.end_blended_frame();
    s.tree.set_blending(false);
    s.swimmer.position = {40, 0};
    // With blending on, this would draw x = 35, halfway from the 30 noted by the last tick.
    s.tree.begin_blended_frame(0.5);
    EXPECT_EQ(s.swimmer.position, engine::Vec2(40, 0));
    s.tree.end_blended_frame();
}
