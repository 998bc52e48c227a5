#pragma once
// What the standard libraries we build with do not all have yet. GCC's libstdc++ has everything here;
// LLVM's libc++ 14 (clang with -stdlib=libc++, and emscripten's, which the browser build uses) lacks
// floating-point <charconv>, a constexpr std::vector, and (emscripten's) the <coroutine> header, where
// <experimental/coroutine> holds the same names.
#include <charconv>
#include <cstddef>
#include <system_error>
#include <type_traits>
#include <vector>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

// `constinit` on an object holding a std::vector, where the vector can be constant-initialised.
#if defined(__cpp_lib_constexpr_vector)
#define DEEPHAUL_CONSTINIT constinit
#else
#define DEEPHAUL_CONSTINIT
#endif

#if !defined(__cpp_lib_to_chars)
#define DEEPHAUL_OWN_FLOAT_CHARS 1
#endif

namespace engine {

// The floating-point half of <charconv>, of our own: fast_float parses, the shortest round trip through
// printf formats. Used where the library lacks it; built wherever fast_float's header is (its tests run
// on the desktop too).
namespace float_chars {
std::from_chars_result parse(const char* first, const char* last, double& value);
std::from_chars_result parse(const char* first, const char* last, float& value);
std::to_chars_result shortest(char* first, char* last, double value);
std::to_chars_result shortest(char* first, char* last, float value);
}  // namespace float_chars

/// std::from_chars for every arithmetic type: integers in base 10, reals in the general format
/// (no leading '+' or space; "inf" and "nan" read as such), the same result and errors.
template <class T>
std::from_chars_result from_chars(const char* first, const char* last, T& value) {
#if DEEPHAUL_OWN_FLOAT_CHARS
    if constexpr (std::is_floating_point_v<T>)
        return float_chars::parse(first, last, value);
    else
#endif
        return std::from_chars(first, last, value);
}

/// std::to_chars for every arithmetic type: a real as the shortest text that reads back as the same
/// value, an integer in base 10.
template <class T>
std::to_chars_result to_chars(char* first, char* last, T value) {
#if DEEPHAUL_OWN_FLOAT_CHARS
    if constexpr (std::is_floating_point_v<T>)
        return float_chars::shortest(first, last, value);
    else
#endif
        return std::to_chars(first, last, value);
}

}  // namespace engine
