/*
 * Seeds and draws from a 64-bit Mersenne Twister held by each Random object. Drawing goes through
 * ensure_seeded, so a generator nobody seeded picks its own seed on first use. That seed comes
 * from the session if one is set, then from the environment, then from the clock. The two shared
 * generators differ only in their stream number, which seed mixes into the value it is given.
 */
#include "engine/random.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace engine {

namespace {

std::optional<uint64_t> seed_from_env() {
    const char* env = std::getenv("DEEPHAUL_SEED");
    if (!env || !*env) return std::nullopt;
    uint64_t value = 0;
    const char* end = env + std::strlen(env);
    auto [ptr, ec] = std::from_chars(env, end, value);
    // The whole text must be a decimal number that fits 64 bits: "12x" or "-1" counts as unset.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Spreads the bits of nearby seeds (successive clock readings) over the whole word.
uint64_t mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(uint64_t value) {
    // Stream 0 uses the value unchanged; another stream scrambles it, so one value starts the two
    // at unrelated points.
    engine_.seed(stream_ == 0 ? value : mix(value ^ stream_));
    seeded_ = true;
}

void Random::set_session_seed(uint64_t value) {
    session_ = true;
    session_seed_ = value;
    session_reseeds_ = 0;
    seed(value);
}

void Random::seed_from_clock() {
    if (session_) {
        // The count starts at 0 with each session seed, so setting the same seed again replays the
        // same reseeds.
        seed(mix(session_seed_ ^ mix(++session_reseeds_)));
        return;
    }
    if (auto fixed = seed_from_env()) {
        seed(*fixed);
        return;
    }
    // Two reseeds within one tick of a coarse clock must still differ, so a call count is mixed in.
    static uint64_t calls = 0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    seed(mix(ns ^ mix(++calls)));
}

void Random::ensure_seeded() {
    if (!seeded_) seed_from_clock();
}

double Random::uniform(double lo, double hi) {
    ensure_seeded();
    if (hi < lo) std::swap(lo, hi);
    if (!(lo < hi)) return lo;  // equal bounds, or a NaN
    // The distribution leaves out its upper bound, so it is given the next double above hi to let
    // hi itself be drawn.
    std::uniform_real_distribution<double> dist(lo,
                                                std::nextafter(hi, std::numeric_limits<double>::infinity()));
    const double v = dist(engine_);
    return v > hi ? hi : v;
}

int Random::uniform_int(int lo, int hi) {
    ensure_seeded();
    if (hi < lo) std::swap(lo, hi);
    // Both bounds can be drawn, and the distribution requires lo <= hi, hence the swap.
    std::uniform_int_distribution<int> dist(lo, hi);
    return dist(engine_);
}

Random& rng() {
    static Random shared;
    return shared;
}

Random& looks_rng() {
    static Random shared(0x6c6f6f6b73ULL);  // "looks"
    return shared;
}

void seed_streams(uint64_t value) {
    rng().seed(value);
    looks_rng().seed(value);
}

void set_session_seed(uint64_t value) {
    rng().set_session_seed(value);
    looks_rng().set_session_seed(value);
}

}  // namespace engine
