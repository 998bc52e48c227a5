#include "engine/frame_pacer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_tree.h"

namespace engine {

namespace {

// A display within this share of the tick rate shows one tick per refresh (59.94 Hz and 61 Hz too).
constexpr double kSameRate = 0.03;
// A frame interval within this share of a period from a whole number of periods was paced by the display.
constexpr double kOnBeat = 0.2;
// So many frames in a row off the display's beat: presenting does not wait for it.
constexpr int kOffBeatRun = 6;
// How the drift from the display's beat is kept from frame to frame, and how much of a period it may
// reach: a display whose rate is known to a few tenths of a percent drifts a small part of that.
constexpr double kDriftKeep = 0.95;
constexpr double kMaxDrift = 0.5;
// A deadline met this early still counts (a sleep never wakes much before its time, a coarse one may).
constexpr double kEarly = 2e-4;

double period_of(double refresh_hz) {
    return refresh_hz > 0 && std::isfinite(refresh_hz) ? 1.0 / refresh_hz : kTickSeconds;
}

}  // namespace

void FramePacer::start(double now, double refresh_hz, bool vsync) {
    vsync_wanted_ = vsync;
    period_ = period_of(refresh_hz);
    set_mode(vsync ? Mode::vsync : Mode::deadline, now);
}

void FramePacer::reprobe(double now, double refresh_hz) {
    period_ = period_of(refresh_hz);
    if (vsync_wanted_) set_mode(Mode::vsync, now);
}

void FramePacer::set_mode(Mode m, double now) {
    mode_ = m;
    off_beat_ = 0;
    drift_ = 0.0;
    hold(now);
}

void FramePacer::hold(double now) {
    last_begin_ = now;
    accumulator_ = 0.0;
    next_deadline_ = now + kTickSeconds;
    last_present_ = -1.0;
}

FramePacer::Plan FramePacer::begin_frame(double now) {
    const int cap = std::max(1, max_catch_up_ticks);
    Plan plan;
    if (mode_ == Mode::deadline) {
        while (now + kEarly >= next_deadline_ && plan.ticks < cap) {
            ++plan.ticks;
            next_deadline_ += kTickSeconds;
        }
        if (now >= next_deadline_) next_deadline_ = now + kTickSeconds;  // behind: the backlog is dropped
        return plan;
    }
    double dt = now - last_begin_;
    last_begin_ = now;
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    // The display's beat: an interval near a whole number of refreshes is that many refreshes, and a
    // refresh at about the tick rate is one tick, so a 60 Hz display runs one tick every frame.
    const bool same_rate = std::abs(period_ - kTickSeconds) < kSameRate * kTickSeconds;
    const double beat = same_rate ? kTickSeconds : period_;
    const double refreshes = std::round(dt / period_);
    if (refreshes >= 1 && std::abs(dt - refreshes * period_) < kOnBeat * period_) dt = refreshes * beat;
    accumulator_ += dt;
    while (accumulator_ + 1e-9 >= kTickSeconds && plan.ticks < cap) {
        accumulator_ -= kTickSeconds;
        ++plan.ticks;
    }
    if (accumulator_ + 1e-9 >= kTickSeconds) accumulator_ = 0.0;  // behind: the backlog is dropped
    accumulator_ = std::max(0.0, accumulator_);
    // On a faster display the frames between two ticks show the way between them (a tick behind).
    if (blends()) plan.blend = std::clamp(accumulator_ / kTickSeconds, 0.0, 1.0);
    return plan;
}

bool FramePacer::blends() const {
    return mode_ == Mode::vsync && period_ < kTickSeconds * (1.0 - kSameRate);
}

void FramePacer::presented(double done) {
    if (mode_ == Mode::vsync && last_present_ >= 0) {
        const double interval = done - last_present_;
        const double refreshes = std::round(interval / period_);
        const double off = interval - refreshes * period_;
        const bool on_beat = refreshes >= 1 && std::abs(off) < kOnBeat * period_;
        off_beat_ = on_beat ? 0 : off_beat_ + 1;
        // Presents that come back near the beat but steadily early or late (frames that happen to take
        // about a refresh while nothing waits) drift from it; a display's own beat does not.
        drift_ = drift_ * kDriftKeep + (on_beat ? off : 0.0);
        if (off_beat_ >= kOffBeatRun || std::abs(drift_) > kMaxDrift * period_) {
            set_mode(Mode::deadline, done);
            return;
        }
    }
    last_present_ = done;
}

double FramePacer::wait_seconds(double now) const {
    if (mode_ == Mode::vsync) return 0.0;
    return std::max(0.0, next_deadline_ - now);
}

}  // namespace engine
