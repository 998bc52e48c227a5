#pragma once
// What the processor the game runs on can do beyond the baseline it was built for.

namespace engine {

/// Whether the processor has AVX2 (always false off x86-64): asked once, then remembered.
inline bool cpu_has_avx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

}  // namespace engine
