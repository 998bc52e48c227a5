#include "engine/compat.h"

#if DEEPHAUL_OWN_FLOAT_CHARS || __has_include(<fast_float/fast_float.h>)
#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace engine::float_chars {

namespace {

// A number too large or too small for T is out of range, as std::from_chars has it (fast_float gives
// infinity or zero), and `value` is then left as it was.
template <class T>
std::from_chars_result parse_real(const char* first, const char* last, T& value) {
    T read{};
    const auto r = fast_float::from_chars(first, last, read);
    if (r.ec != std::errc{}) return {r.ptr, r.ec};
    bool nonzero_digit = false, spelled = false;
    for (const char* p = first; p != r.ptr && *p != 'e' && *p != 'E'; ++p) {
        nonzero_digit = nonzero_digit || (*p >= '1' && *p <= '9');
        spelled = spelled || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N';
    }
    if (!spelled && (std::isinf(read) || (read == 0 && nonzero_digit)))
        return {r.ptr, std::errc::result_out_of_range};
    value = read;
    return {r.ptr, r.ec};
}

// The fewest significant digits that read back as the same value: tried from one digit up, as the
// general format prints them (fixed or with an exponent, whichever it picks).
template <class T>
std::to_chars_result shortest_real(char* first, char* last, T value) {
    char text[64];
    int n = 0;
    for (int digits = 1; digits <= std::numeric_limits<T>::max_digits10; ++digits) {
        n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (!std::isfinite(value)) break;
        T back{};
        const auto r = parse_real(text, text + n, back);
        if (r.ec == std::errc{} && back == value) break;
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(n));
    return {first + n, std::errc{}};
}

}  // namespace

std::from_chars_result parse(const char* first, const char* last, double& value) {
    return parse_real(first, last, value);
}
std::from_chars_result parse(const char* first, const char* last, float& value) {
    return parse_real(first, last, value);
}
std::to_chars_result shortest(char* first, char* last, double value) {
    return shortest_real(first, last, value);
}
std::to_chars_result shortest(char* first, char* last, float value) {
    return shortest_real(first, last, value);
}

}  // namespace engine::float_chars
#endif
