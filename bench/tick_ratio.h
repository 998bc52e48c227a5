#pragma once
// The tick benchmarks' report: single ticks of a scene and raw Box2D steps of its bodies, timed in turn.
#include <benchmark/benchmark.h>

#include <vector>

#include "sea_bench.h"

namespace bench {

/// The medians of the ticks and of the raw steps, the tick's 95th percentile and the ratio of the
/// medians as counters (`raw_key` names the raw step's median).
inline void report_tick_over_raw(benchmark::State& state, const std::vector<double>& tick_us,
                                 const std::vector<double>& raw_us, const char* raw_key) {
    const double t = seabench::quantile(tick_us, 0.5), r = seabench::quantile(raw_us, 0.5);
    state.counters["tick_us"] = t;
    state.counters["tick_p95_us"] = seabench::quantile(tick_us, 0.95);
    state.counters[raw_key] = r;
    state.counters["ratio"] = r > 0 ? t / r : 0.0;
}

}  // namespace bench
