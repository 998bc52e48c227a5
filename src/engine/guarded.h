#pragma once
// Game code that throws must not take the frame down with it: the failing call is dropped, the fault is
// reported once on standard error (engine/report.h), and the rest runs.
#include <exception>
#include <string>
#include <utility>

#include "engine/report.h"

namespace engine {

/// Runs `f`; an exception is reported as "<describe()> failed: <what>". `describe` is only called
/// then, so naming the culprit costs nothing on the good path.
template <class F, class D>
void guarded(F&& f, D&& describe) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        try {
            report_once(std::string(describe()) + " failed: " + e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            report_once(std::string(describe()) + " failed with an exception of unknown type");
        } catch (...) {
        }
    }
}

template <class F>
void guarded(F&& f) noexcept {
    guarded(std::forward<F>(f), [] { return "a deferred call"; });
}

}  // namespace engine
