#pragma once
// The one shared random source of the game.
#include <cstdint>
#include <random>

namespace engine {

// A clock-seeded generator; DEEPHAUL_SEED fixes the seed so a run can be repeated.
class Random {
  public:
    void seed(uint64_t value);
    // Seeds from DEEPHAUL_SEED when it is set to a number, else from the clock.
    void seed_from_clock();
    // A real drawn uniformly from [lo, hi] (the bounds may come in either order).
    double uniform(double lo, double hi);
    // A whole number drawn uniformly from [lo, hi] (the bounds may come in either order).
    int uniform_int(int lo, int hi);

  private:
    void ensure_seeded();

    std::mt19937_64 engine_;
    bool seeded_ = false;
};

Random& rng();

}  // namespace engine
