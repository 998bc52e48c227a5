// Angle arithmetic of the store: headings are never wrapped, only compared through cycle.
#include <cmath>
#include <numbers>

#include "global/global.h"

double Global::cycle(double value, double ang_min, double ang_max) const {
    const double d = ang_max - ang_min;
    if (!(d > 0)) return ang_min;  // an empty or reversed range has only its lower end
    double r = std::fmod(value - ang_min, d);
    if (r < 0) r += d;
    const double result = ang_min + r;
    // Rounding can land a value a hair below ang_min on ang_max itself, which the range excludes.
    return result < ang_max ? result : ang_min;
}

double Global::angleRotate(double angle, double target, double speed) const {
    const double diff = cycle(target - angle, -std::numbers::pi, std::numbers::pi);
    if (diff < -speed) return angle - speed;
    if (diff > speed) return angle + speed;
    // Landing on the target's own value keeps a settled heading from drifting by rounding.
    return target;
}
