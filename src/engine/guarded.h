#pragma once
// Game code that throws must not take the frame down with it: the failing call is dropped and the rest runs.
namespace engine {

template <class F>
void guarded(F&& f) noexcept {
    try {
        f();
    } catch (...) {
    }
}

}  // namespace engine
