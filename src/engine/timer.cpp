#include "engine/timer.h"

#include <string>

#include "engine/report.h"
#include "engine/scene_tree.h"

namespace engine {

namespace {
// Ticks add up 1/60 s in floating point; a countdown that lands a hair above zero is done all the same.
constexpr double kEpsilon = 1e-9;
}  // namespace

void Timer::start(double seconds) {
    if (seconds > 0.0) wait_time = seconds;
    time_left_ = wait_time > 0.0 ? wait_time : 0.0;
    stopped_ = false;
}

void Timer::stop() {
    stopped_ = true;
    time_left_ = 0.0;
}

void Timer::ready() {
    if (autostart) start();
}

void Timer::process(double delta) {
    if (stopped_) return;
    time_left_ -= delta;
    if (time_left_ > kEpsilon) return;
    if (one_shot || wait_time <= 0.0) {
        stopped_ = true;
        time_left_ = 0.0;
    } else {
        time_left_ += wait_time;
    }
    timeout.emit();
}

void Task::resume(const std::weak_ptr<State>& weak) {
    std::shared_ptr<State> s = weak.lock();
    if (!s || !s->alive || s->done || !s->handle) return;
    s->handle.resume();
}

void Task::report_failed_step() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        try {
            report_once(std::string("a timed step failed: ") + e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            report_once("a timed step failed with an exception of unknown type");
        } catch (...) {
        }
    }
}

void Task::destroy() {
    if (!state_) return;
    std::shared_ptr<State> s = std::move(state_);
    s->alive = false;
    if (s->handle) {
        coro::coroutine_handle<> h = s->handle;
        s->handle = {};
        h.destroy();  // the promise's own reference to the state goes with it
    }
}

void TimerAwaiter::await_suspend(coro::coroutine_handle<Task::promise_type> h) {
    std::weak_ptr<Task::State> weak = h.promise().state;
    Timer* t = timer;
    auto conn = std::make_shared<Connection>();
    *conn = t->timeout.connect(*t, [weak, conn, t]() {
        conn->disconnect();
        SceneTree* tree = t->tree();
        if (tree) {
            tree->call_deferred([weak] { Task::resume(weak); });
        } else {
            Task::resume(weak);
        }
    });
}

namespace {
// A paused tree holds its coroutines too: the resume waits for the first frame that runs.
void resume_after_running_frame(SceneTree* tree, const std::weak_ptr<Task::State>& weak) {
    tree->call_deferred([tree, weak] {
        if (tree->paused()) {
            resume_after_running_frame(tree, weak);
        } else {
            Task::resume(weak);
        }
    });
}
}  // namespace

void TickAwaiter::await_suspend(coro::coroutine_handle<Task::promise_type> h) {
    resume_after_running_frame(tree, h.promise().state);
}

}  // namespace engine
