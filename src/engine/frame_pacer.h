#pragma once
// FramePacer: when a window's frames begin and how many ticks each one runs.
#include <cstdint>

namespace engine {

/// Times the frames of a window. While presenting waits for the display's vertical sync, the display
/// sets the pace and nothing sleeps; a frame runs the ticks that the refresh periods since the last
/// frame hold (at 60 Hz exactly one, whatever the jitter of the presents), and on a faster display the
/// frames between two ticks are told how far they lie between them (`blend`). Where presenting does not
/// wait (no vsync, a virtual display, a hidden window), the pacer sets a deadline every tick and a frame
/// runs one tick per deadline passed.
///
/// The pacer watches the presents: in vsync mode a run of frames off the display's beat (presents that
/// come back at once, or at no whole number of refreshes), or presents that drift from it (frames that
/// happen to take about a refresh while nothing waits), move it to deadlines, until reprobe() (the
/// window shown again, moved to another display) gives vsync another try. Times are seconds on any
/// steady clock. No SDL inside.
class FramePacer {
  public:
    enum class Mode { vsync, deadline };

    /// `refresh_hz`: the display's refresh rate (0 or less: not known, taken as 60); `vsync`: the renderer
    /// was made to wait for it. Starts the clock at `now`.
    void start(double now, double refresh_hz, bool vsync);
    /// The display may have changed (another monitor, shown again): look again whether presents wait.
    void reprobe(double now, double refresh_hz);
    /// Time stood still (a pause): the next frame runs no ticks for the time that went by.
    void hold(double now);

    struct Plan {
        int ticks = 0;
        /// How far the drawn state lies from the previous tick to the last one, 0 to 1 (1: the last tick
        /// as it stands).
        double blend = 1.0;
    };
    /// The start of a frame at `now`: the ticks it runs.
    Plan begin_frame(double now);
    /// The frame's present came back at `done`.
    void presented(double done);
    /// How long to wait before the next frame begins (0 in vsync mode).
    double wait_seconds(double now) const;

    Mode mode() const { return mode_; }
    /// True while frames come faster than ticks (vsync on a faster display): frames then want the
    /// state between two ticks, and the tree should note where things stood (SceneTree::set_blending).
    bool blends() const;
    /// Seconds between two refreshes of the display.
    double refresh_period() const { return period_; }
    int max_catch_up_ticks = 4;

  private:
    void set_mode(Mode m, double now);

    Mode mode_ = Mode::deadline;
    bool vsync_wanted_ = false;
    double period_ = 1.0 / 60.0;
    double last_begin_ = 0.0;
    double accumulator_ = 0.0;
    double next_deadline_ = 0.0;
    double last_present_ = -1.0;
    int off_beat_ = 0;    // frames in a row off the display's beat, in vsync mode
    double drift_ = 0.0;  // how far the presents ran ahead of the beat or behind it, lately
};

}  // namespace engine
