#pragma once
// Timer: a restartable countdown in game time, and Task: a step that can wait on timers and ticks.
#include <exception>
#include <memory>

#include "engine/compat.h"
#include "engine/node.h"
#include "engine/signal.h"

namespace engine {

/// Counts game ticks (never wall-clock time), so a paused or slowed game pauses its timers.
/// Must be in a tree to count.
class Timer : public Node {
  public:
    using Node::Node;

    double wait_time = 1.0;  // seconds
    bool one_shot = true;
    bool autostart = false;  // start on ready()
    Signal<> timeout;

    /// (Re)starts the countdown; a positive `seconds` becomes the new wait_time.
    void start(double seconds = -1.0);
    void stop();
    bool is_stopped() const { return stopped_; }
    /// Seconds until timeout; 0 when stopped.
    double time_left() const { return stopped_ ? 0.0 : time_left_; }

    void ready() override;
    void process(double delta) override;

  private:
    double time_left_ = 0.0;
    bool stopped_ = true;
};

/// A coroutine run on the game thread. It starts at once and runs until its first co_await; it resumes
/// between ticks (at the end of the frame), never inside another node's update. Destroying the Task
/// (e.g. with the node that holds it) ends the coroutine; a resume pending for it is then dropped.
///
///     engine::Task type_text() {
///         for (char c : text) { label += c; co_await engine::next_tick(*tree()); }
///         co_await engine::wait_for(timer);   // timer started beforehand
///     }
class Task {
  public:
    struct State {
        coro::coroutine_handle<> handle;
        bool alive = true;
        bool done = false;
    };
    struct promise_type {
        std::shared_ptr<State> state = std::make_shared<State>();
        Task get_return_object() {
            state->handle = coro::coroutine_handle<promise_type>::from_promise(*this);
            return Task(state);
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() noexcept {  // a failed step ends, and says so once
            state->done = true;
            report_failed_step();
        }
    };

    Task() = default;
    Task(Task&& o) noexcept : state_(std::move(o.state_)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            destroy();
            state_ = std::move(o.state_);
        }
        return *this;
    }
    ~Task() { destroy(); }

    bool valid() const { return state_ != nullptr; }
    bool done() const { return !state_ || state_->done; }
    /// Ends the coroutine now (must not be called from inside it).
    void cancel() { destroy(); }

    /// Resumes a suspended task if it still exists (used by the awaitables).
    static void resume(const std::weak_ptr<State>& weak);
    /// Reports the exception that ended a task (from its promise).
    static void report_failed_step() noexcept;

  private:
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}
    void destroy();
    std::shared_ptr<State> state_;
};

class SceneTree;

/// Awaitable: resumes at the end of the frame in which the timer times out.
struct TimerAwaiter {
    Timer* timer;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};
/// Awaitable: resumes at the end of the next frame of the tree (one tick later), or of the first frame
/// after a pause.
struct TickAwaiter {
    SceneTree* tree;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
};

inline TimerAwaiter wait_for(Timer& timer) {
    return TimerAwaiter{&timer};
}
inline TickAwaiter next_tick(SceneTree& tree) {
    return TickAwaiter{&tree};
}

}  // namespace engine
