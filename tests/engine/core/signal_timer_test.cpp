// Signals, timers and tasks that wait on them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene_tree.h"
#include "engine/signal.h"
#include "engine/timer.h"

using engine::Node;
using engine::SceneTree;
using engine::Signal;
using engine::Timer;
using ::testing::ElementsAre;

namespace {

TEST(Signals, ConnectionToARemovedReceiverEnds) {
    SceneTree tree;
    Signal<int> hit;
    std::vector<int> got;
    auto& receiver = tree.root().emplace_child<Node>("receiver");
    // Tied to receiver, so the connection ends with that node. The one below has no receiver and
    // lasts as long as the signal.
    auto conn = hit.connect(receiver, [&](int v) { got.push_back(v); });
    hit.connect([&](int v) { got.push_back(-v); });
    hit.emit(1);
    EXPECT_TRUE(conn.connected());
    receiver.queue_free();
    tree.tick();
    hit.emit(2);
    // The first emit calls both slots in the order they were connected; the second finds just the
    // untied one. The ended connection is no longer counted either.
    EXPECT_THAT(got, ElementsAre(1, -1, -2));
    EXPECT_FALSE(conn.connected());
    EXPECT_EQ(hit.connection_count(), 1u);
}

// The second emit runs the first slot again, which disconnects an already ended connection and
// adds another "late". That one has to wait as well, so "late" appears once.
TEST(Signals, ChangesDuringAnEmitTakeEffectSafely) {
    Signal<> s;
    std::vector<std::string> got;
    // Declared ahead of the first slot, which captures it by reference, and filled in after that
    // slot is connected.
    engine::Connection second;
    s.connect([&] {
        got.push_back("first");
        second.disconnect();                        // ended before its turn: not called
        s.connect([&] { got.push_back("late"); });  // made now: first called by the next emit
    });
    second = s.connect([&] { got.push_back("second"); });
    s.emit();
    EXPECT_THAT(got, ElementsAre("first"));
    got.clear();
    s.emit();
    EXPECT_THAT(got, ElementsAre("first", "late"));
}

TEST(Signals, ConnectionOutlivingItsSignalIsHarmless) {
    engine::Connection c;
    {
        Signal<> s;
        c = s.connect([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    // Disconnecting after the signal has gone does nothing, so an owner need not know which of the
    // two ends first.
    c.disconnect();
}

TEST(Signals, ASlotMayDestroyTheSignalsOwner) {
    struct Holder {
        Signal<> s;
    };
    auto holder = std::make_unique<Holder>();
    bool after = false;
    // Destroys the signal while its emit is still on the stack. After this slot returns, emit must
    // not touch the Signal object again.
    holder->s.connect([&] { holder.reset(); });
    holder->s.connect([&] { after = true; });  // its signal is gone; this may or may not run, but not crash
    holder->s.emit();
    EXPECT_EQ(holder, nullptr);
    (void)after;
}

TEST(Signals, ScopedConnectionEndsWithItsScope) {
    Signal<> s;
    int n = 0;
    {
        engine::ScopedConnection sc = s.connect([&] { ++n; });
        s.emit();
    }
    s.emit();
    // The emit inside the block counts and the one after it doesn't.
    EXPECT_EQ(n, 1);
}

struct TimerTest : ::testing::Test {
    SceneTree tree;
    Timer* timer = nullptr;
    std::vector<uint64_t> fired_at;  // tick numbers of the timeouts
    void SetUp() override {
        timer = &tree.root().emplace_child<Timer>("timer");
        // ticks() goes up after the nodes have been updated, so a timeout in the very first tick
        // records 0, and one in the n-th tick records n - 1.
        timer->timeout.connect([this] { fired_at.push_back(tree.ticks()); });
    }
    void run(int ticks) {
        for (int i = 0; i < ticks; ++i) tree.tick();
    }
};

// Half a second at 60 ticks a second is 30 ticks. After 29 there is one tick, 1/60 s, left; the
// thirtieth fires and is recorded as 29. The hundred ticks after that show that a one-shot timer
// stays stopped.
TEST_F(TimerTest, OneShotFiresOnceAfterItsTimeInTicks) {
    timer->start(0.5);  // 30 ticks
    run(29);
    EXPECT_TRUE(fired_at.empty());
    EXPECT_NEAR(timer->time_left(), 1.0 / 60.0, 1e-9);
    run(1);
    EXPECT_THAT(fired_at, ElementsAre(29u));
    EXPECT_TRUE(timer->is_stopped());
    EXPECT_EQ(timer->time_left(), 0.0);
    run(100);
    EXPECT_EQ(fired_at.size(), 1u);
}

TEST_F(TimerTest, RestartBeforeTheEndStartsTheCountAgain) {
    timer->start(1.5);  // 90 ticks
    run(60);
    // The 30 ticks still left are forgotten. A full 90 follow the first 60, so the timeout falls
    // in tick 150, recorded as 149.
    timer->start();  // same wait_time, from now
    run(89);
    EXPECT_TRUE(fired_at.empty());
    run(1);
    EXPECT_THAT(fired_at, ElementsAre(149u));
}

TEST_F(TimerTest, StopCancelsAndRepeatingTimerKeepsItsRhythm) {
    timer->start(0.25);
    run(10);
    timer->stop();
    run(30);
    EXPECT_TRUE(fired_at.empty());
    // 40 ticks have passed by now. With a period of 6 the first timeout is recorded as 40 + 5 =
    // 45, then 51 and 57, without a lost tick between rounds.
    timer->one_shot = false;
    timer->start(0.1);  // 6 ticks
    run(18);
    EXPECT_THAT(fired_at, ElementsAre(45u, 51u, 57u));
    EXPECT_FALSE(timer->is_stopped());
}

// A timer counts in its own update, and the tree updates just the nodes it holds. This one is
// started but keeps its full 0.1 s.
TEST_F(TimerTest, TimerOutsideATreeDoesNotCount) {
    Timer loose("loose");
    loose.start(0.1);
    run(20);
    EXPECT_FALSE(loose.is_stopped());
    EXPECT_DOUBLE_EQ(loose.time_left(), 0.1);
}

// A step that types one character per tick, then waits on a timer, like a dialog typewriter.
struct Typist : Node {
    std::string shown;
    std::vector<uint64_t> resumed_at;
    Timer* pause = nullptr;
    // The node owns its task, so destroying the node ends the coroutine wherever it is waiting.
    engine::Task task;

    Typist() : Node("typist") {}
    // The task starts here and not in the constructor because it needs tree(). The timer comes
    // first, since the task uses it later.
    void ready() override {
        pause = &emplace_child<Timer>("pause");
        task = type("ab", "cd");
    }
    // The strings are taken by value so that the coroutine keeps its own copies. References to the
    // caller's temporaries would dangle after the first wait.
    engine::Task type(std::string first, std::string second) {
        for (char c : first) {
            shown += c;
            co_await engine::next_tick(*tree());
            resumed_at.push_back(tree()->ticks());
        }
        // Started at the end of a tick, so the timer's 6 ticks begin with the next one.
        pause->start(0.1);
        co_await engine::wait_for(*pause);
        resumed_at.push_back(tree()->ticks());
        for (char c : second) {
            shown += c;
            co_await engine::next_tick(*tree());
        }
    }
};

// Ticks 0 and 1 end the two waits after "a" and "b", and the second starts the pause. The six
// ticks 2 to 7 run it out, and "c" is typed at the end of tick 7. Tick 8 brings "d", and tick 9
// ends the last wait and with it the task.
TEST(Tasks, StepWaitsOnTicksAndTimersAndResumesBetweenTicks) {
    SceneTree tree;
    auto& t = tree.root().emplace_child<Typist>();
    EXPECT_EQ(t.shown, "a") << "a task runs at once until its first wait";
    tree.tick();
    EXPECT_EQ(t.shown, "ab");
    tree.tick();
    EXPECT_EQ(t.shown, "ab");
    for (int i = 0; i < 6; ++i) tree.tick();
    EXPECT_EQ(t.shown, "abc");
    tree.tick();
    EXPECT_EQ(t.shown, "abcd");
    tree.tick();
    EXPECT_TRUE(t.task.done());
    // Resumed at the end of ticks 0, 1 and (after six ticks of 0.1 s) 7.
    EXPECT_THAT(t.resumed_at, ElementsAre(0u, 1u, 7u));
}

// Besides the handle, passing means getting through the later ticks without resuming a destroyed
// coroutine.
TEST(Tasks, RemovingTheOwnerEndsAPendingTask) {
    SceneTree tree;
    auto& t = tree.root().emplace_child<Typist>();
    engine::Handle<Node> h = t.handle();
    t.queue_free();  // its task is waiting for the next tick's end
    tree.tick();
    EXPECT_FALSE(h);
    for (int i = 0; i < 10; ++i) tree.tick();  // the pending resume finds the task gone
}

}  // namespace
