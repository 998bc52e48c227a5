// Frame pacing: one tick a frame at 60 Hz whatever the presents' jitter, in-between frames on faster
// displays, deadlines where presenting does not wait, and the change from one to the other.
#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "case_names.h"
#include "engine/scene_tree.h"

using engine::FramePacer;
using engine::kTickSeconds;

namespace {

// A small fixed-seed generator for the jitter.
struct Lcg {
    unsigned long long s = 7;
    double next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) / double(1ull << 53);
    }
};

struct Frames {
    std::vector<int> ticks;
    std::vector<double> blends;
    std::vector<FramePacer::Mode> modes;
    int total() const {
        int n = 0;
        for (int t : ticks) n += t;
        return n;
    }
};

// A display that refreshes at `hz` and whose presents wait for it: each frame begins `jitter_ms` at
// most after the refresh that ended the last present (the wake-up of the thread, the events).
Frames vsync_display(double hz, double jitter_ms, int frames, int slow_frame = -1, double reported_hz = 0) {
    FramePacer pacer;
    pacer.start(0.0, reported_hz > 0 ? reported_hz : hz, true);
    Lcg rng;
    const double period = 1.0 / hz;
    double vblank = 0.0;
    Frames out;
    for (int i = 0; i < frames; ++i) {
        const double begin = vblank + rng.next() * jitter_ms * 1e-3;
        const FramePacer::Plan plan = pacer.begin_frame(begin);
        out.ticks.push_back(plan.ticks);
        out.blends.push_back(plan.blend);
        // The work of the frame, then the present waits for the next refresh (two for a slow frame).
        vblank += i == slow_frame ? 2 * period : period;
        pacer.presented(vblank + 0.0001);
        out.modes.push_back(pacer.mode());
    }
    return out;
}

struct RateCase {
    std::string name;
    double hz;
    double jitter_ms;
};

class VsyncAtTheTickRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(VsyncAtTheTickRate, EveryFrameRunsExactlyOneTick) {
    const Frames f = vsync_display(GetParam().hz, GetParam().jitter_ms, 1200);
    for (std::size_t i = 1; i < f.ticks.size(); ++i) {
        ASSERT_EQ(f.ticks[i], 1) << "frame " << i;
        ASSERT_EQ(f.blends[i], 1.0) << "frame " << i;
        ASSERT_EQ(f.modes[i], FramePacer::Mode::vsync);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, VsyncAtTheTickRate,
                         ::testing::Values(RateCase{"at60HzSteady", 60.0, 0.0},
                                           RateCase{"at60HzJittery", 60.0, 3.0},
                                           RateCase{"at59_94Hz", 59.94, 2.0}, RateCase{"at61Hz", 61.0, 2.0}),
                         case_names::CaseName{});

TEST(FramePacer, ADisplayOfNearlyTheRateItReportsStaysInVsync) {
    // SDL reports whole hertz: a 59.94 Hz display says 60, a 143.98 Hz one 144.
    for (const auto& [real, reported] :
         {std::pair{59.94, 60.0}, std::pair{143.98, 144.0}, std::pair{60.3, 60.0}}) {
        const Frames f = vsync_display(real, 1.0, 3600, -1, reported);
        EXPECT_EQ(f.modes.back(), FramePacer::Mode::vsync) << real;
    }
}

TEST(FramePacer, AFrameThatTakesTwoRefreshesRunsTwoTicks) {
    const Frames f = vsync_display(60.0, 1.0, 20, 10);
    EXPECT_EQ(f.ticks[11], 2);  // the frame after the slow one makes up for it
    EXPECT_EQ(f.total(), 20);   // the game keeps to real time (the first frame runs none)
    EXPECT_EQ(f.modes.back(), FramePacer::Mode::vsync);
}

class FasterDisplay : public ::testing::TestWithParam<RateCase> {};

TEST_P(FasterDisplay, FramesBetweenTicksShowTheWayEvenly) {
    const double hz = GetParam().hz;
    const Frames f = vsync_display(hz, GetParam().jitter_ms, 1440);
    // The drawn moment, in ticks: the previous tick and the blend of the way to the last.
    int ran = 0;
    std::vector<double> drawn;
    for (std::size_t i = 0; i < f.ticks.size(); ++i) {
        ran += f.ticks[i];
        ASSERT_GE(f.blends[i], 0.0);
        ASSERT_LE(f.blends[i], 1.0);
        drawn.push_back(ran - 1 + f.blends[i]);
    }
    const double step = 60.0 / hz;
    for (std::size_t i = 10; i < drawn.size(); ++i)
        ASSERT_NEAR(drawn[i] - drawn[i - 1], step, 1e-6) << "frame " << i;
    // Real time is kept: 1440 frames at `hz` are 1440 * 60 / hz ticks.
    EXPECT_NEAR(ran, 1440 * step, 1.0);
    EXPECT_EQ(f.modes.back(), FramePacer::Mode::vsync);
}

INSTANTIATE_TEST_SUITE_P(Displays, FasterDisplay,
                         ::testing::Values(RateCase{"at120Hz", 120.0, 1.0}, RateCase{"at144Hz", 144.0, 1.0},
                                           RateCase{"at240Hz", 240.0, 0.5}),
                         case_names::CaseName{});

// The loop as the app runs it where nothing waits for the display: the frame's work, the present,
// then the wait the pacer asks for, which wakes up to `late_ms` late.
Frames deadline_loop(FramePacer& pacer, double& now, int frames, double work_ms, double late_ms,
                     int stall_frame = -1) {
    Lcg rng;
    Frames out;
    for (int i = 0; i < frames; ++i) {
        const FramePacer::Plan plan = pacer.begin_frame(now);
        out.ticks.push_back(plan.ticks);
        out.blends.push_back(plan.blend);
        now += work_ms * 1e-3 * (0.5 + rng.next());
        if (i == stall_frame) now += 0.2;  // the machine was busy elsewhere
        pacer.presented(now);
        out.modes.push_back(pacer.mode());
        now += pacer.wait_seconds(now) + rng.next() * late_ms * 1e-3;
    }
    return out;
}

struct NoWaitCase {
    std::string name;
    double frame_ms;  // what a frame takes, presents coming back at once
    int within;       // frames before the pacer gives up on vsync
};

class PresentsThatDoNotWait : public ::testing::TestWithParam<NoWaitCase> {};

TEST_P(PresentsThatDoNotWait, FallBackToADeadlineEveryTick) {
    // A renderer asked for vsync on a display that does not give it (a virtual one, a hidden window).
    FramePacer pacer;
    pacer.start(0.0, 60.0, true);
    double now = 0.0;
    int frames_in_vsync = 0;
    for (; frames_in_vsync < 200 && pacer.mode() == FramePacer::Mode::vsync; ++frames_in_vsync) {
        pacer.begin_frame(now);
        now += GetParam().frame_ms * 1e-3;
        pacer.presented(now);
    }
    EXPECT_EQ(pacer.mode(), FramePacer::Mode::deadline);
    EXPECT_LE(frames_in_vsync, GetParam().within);
    const Frames f = deadline_loop(pacer, now, 600, 4.0, 0.5);
    for (std::size_t i = 1; i < f.ticks.size(); ++i) ASSERT_EQ(f.ticks[i], 1) << "frame " << i;
    EXPECT_EQ(f.modes.back(), FramePacer::Mode::deadline);
}

// Frames of about a refresh would pass for the display's beat, and ran the game 5 % fast on it.
INSTANTIATE_TEST_SUITE_P(Frames, PresentsThatDoNotWait,
                         ::testing::Values(NoWaitCase{"atOnce", 0.8, 8}, NoWaitCase{"inHalfARefresh", 8.0, 8},
                                           NoWaitCase{"inALittleLessThanARefresh", 15.9, 40},
                                           NoWaitCase{"inALittleMoreThanARefresh", 17.5, 40}),
                         case_names::CaseName{});

TEST(FramePacer, DeadlinesRunOneTickAFrameAndDropWhatAStallLeftBehind) {
    FramePacer pacer;
    pacer.start(0.0, 0.0, false);
    double now = 0.0;
    const Frames f = deadline_loop(pacer, now, 300, 9.0, 1.5, 100);
    EXPECT_EQ(f.ticks[0], 0);  // at the start nothing is due yet
    for (std::size_t i = 1; i < f.ticks.size(); ++i) {
        if (i == 101) {
            EXPECT_EQ(f.ticks[i], pacer.max_catch_up_ticks) << "after the stall, so many and no more";
            continue;
        }
        ASSERT_EQ(f.ticks[i], 1) << "frame " << i;
    }
    EXPECT_NEAR(now, 300 * kTickSeconds + 0.2, 0.01);
}

TEST(FramePacer, ReprobeTriesVsyncAgainAndHoldForgetsTheTimeAway) {
    FramePacer pacer;
    pacer.start(0.0, 60.0, true);
    double now = 0.0;
    for (int i = 0; i < 10; ++i) {
        pacer.begin_frame(now);
        now += 0.001;
        pacer.presented(now);
    }
    ASSERT_EQ(pacer.mode(), FramePacer::Mode::deadline);
    pacer.reprobe(now, 144.0);
    EXPECT_EQ(pacer.mode(), FramePacer::Mode::vsync);
    EXPECT_NEAR(pacer.refresh_period(), 1.0 / 144.0, 1e-12);
    pacer.hold(now + 5.0);  // five seconds paused
    EXPECT_EQ(pacer.begin_frame(now + 5.0 + 1.0 / 144.0).ticks, 0);

    FramePacer without;
    without.start(0.0, 60.0, false);
    without.reprobe(1.0, 60.0);
    EXPECT_EQ(without.mode(), FramePacer::Mode::deadline) << "no vsync asked of the renderer";
}

}  // namespace
