#pragma once
// The game's two shared random streams: one for the rules (sharks, coins, chests, the boat's wander,
// bites, the sea's layout) and one for the looks (particles, wave crests, clouds, the seaweed's look,
// sound choices: anything only seen or heard), so a setting that changes what is drawn never changes
// what happens. One seed fixes both.
#include <cstdint>
#include <random>

namespace engine {

// A clock-seeded generator; DEEPHAUL_SEED fixes the seed so a run can be repeated.
class Random {
  public:
    // A stream whose seeds are all mixed with `stream` (0 for the rules), so two streams given the same
    // seed still draw apart.
    explicit Random(uint64_t stream = 0) : stream_(stream) {}

    void seed(uint64_t value);
    // Seeds from the session's seed stream when one is set (below), else from DEEPHAUL_SEED when it is
    // set to a number, else from the clock.
    void seed_from_clock();
    // Makes every later seed_from_clock draw its seed from a stream made from `value`: the reseeds of
    // a session then differ from each other, as clock readings would, yet repeat in a run with the same
    // session seed. Also seeds the generator with `value` now.
    void set_session_seed(uint64_t value);
    // A real drawn uniformly from [lo, hi] (the bounds may come in either order).
    double uniform(double lo, double hi);
    // A whole number drawn uniformly from [lo, hi] (the bounds may come in either order).
    int uniform_int(int lo, int hi);

  private:
    void ensure_seeded();

    uint64_t stream_ = 0;
    std::mt19937_64 engine_;
    bool seeded_ = false;
    bool session_ = false;
    uint64_t session_seed_ = 0;
    uint64_t session_reseeds_ = 0;
};

// The rules' stream.
Random& rng();
// The looks' stream.
Random& looks_rng();
// Seeds both streams with `value` now (each mixes in its own stream number).
void seed_streams(uint64_t value);
// Gives both streams their session seed (see Random::set_session_seed).
void set_session_seed(uint64_t value);

}  // namespace engine
