#pragma once
// The one shared random source of the game.
#include <cstdint>
#include <random>

namespace engine {

// A clock-seeded generator; DEEPHAUL_SEED fixes the seed so a run can be repeated.
class Random {
  public:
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

    std::mt19937_64 engine_;
    bool seeded_ = false;
    bool session_ = false;
    uint64_t session_seed_ = 0;
    uint64_t session_reseeds_ = 0;
};

Random& rng();

}  // namespace engine
