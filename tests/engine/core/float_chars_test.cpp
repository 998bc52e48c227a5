// The floating-point <charconv> of our own that the browser build uses (its libc++ has none): it reads
// what std::from_chars reads, stopping at the same place with the same errors, and writes the
// shortest text that reads back as the same number. Checked against the desktop library's own.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "engine/compat.h"

#if __has_include(<fast_float/fast_float.h>) && defined(__cpp_lib_to_chars)
namespace {

template <class T>
std::string ours(T v) {
    char text[64];
    const auto r = engine::float_chars::shortest(text, text + sizeof text, v);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(text, r.ptr);
}

template <class T>
std::string library(T v) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

template <class T>
T read(std::string_view s) {
    T v{};
    const auto r = engine::float_chars::parse(s.data(), s.data() + s.size(), v);
    EXPECT_EQ(r.ec, std::errc{}) << s;
    EXPECT_EQ(r.ptr, s.data() + s.size()) << s;
    return v;
}

TEST(FloatChars, ShortestTextReadsBackAsTheSameNumber) {
    const double doubles[] = {0.0,
                              -0.0,
                              0.1,
                              0.3,
                              1.0 / 3.0,
                              2.5,
                              -17.125,
                              100000.0,
                              123456.789,
                              1e21,
                              1e-7,
                              6.02214076e23,
                              4900.5,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min()};
    for (double v : doubles) {
        const std::string text = ours(v);
        EXPECT_EQ(std::signbit(read<double>(text)), std::signbit(v)) << text;
        EXPECT_EQ(read<double>(text), v) << text;
        // As short as the library's shortest (give or take the C way of writing an exponent, "1e+21").
        EXPECT_LE(text.size(), library(v).size() + 1) << text << " / " << library(v);
    }
    const float floats[] = {0.1f, 0.2f, 1.0f / 3.0f, 255.0f / 256.0f, 0.7f, 3.4e38f, 1e-40f};
    for (float v : floats) {
        const std::string text = ours(v);
        EXPECT_EQ(read<float>(text), v) << text;
        EXPECT_LE(text.size(), library(v).size() + 1) << text << " / " << library(v);
    }
    // Colour channels in the state dump: 0.1f is "0.1", not 0.10000000149.
    EXPECT_EQ(ours(0.1f), "0.1");
    EXPECT_EQ(ours(0.5), "0.5");
    EXPECT_EQ(ours(3.0), "3");
}

TEST(FloatChars, ATextTooLongForTheRoomIsRefused) {
    char text[4];
    const auto r = engine::float_chars::shortest(text, text + sizeof text, 1.0 / 3.0);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, text + sizeof text);
}

TEST(FloatChars, ReadsAndStopsWhereTheLibraryDoes) {
    struct Case {
        const char* text;
    };
    const Case cases[] = {
        {"1.5"},  {"-2"},  {"1e3"},  {"1.5x"},   {"1e"},     {"1e+"},    {".5"},
        {"5."},   {"abc"}, {""},     {"+1"},     {" 1"},     {"-"},      {"inf"},
        {"-nan"}, {"1,5"}, {"0x10"}, {"1e-400"}, {"-1e999"}, {"0e-999"}, {"12345678901234567890123"}};
    for (const Case& c : cases) {
        const char* first = c.text;
        const char* last = c.text + std::strlen(c.text);
        double mine = 42, theirs = 42;
        const auto a = engine::float_chars::parse(first, last, mine);
        const auto b = std::from_chars(first, last, theirs);
        EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << c.text << '"';
        EXPECT_EQ(a.ec == std::errc{}, b.ec == std::errc{}) << '"' << c.text << '"';
        if (a.ec == std::errc{} && b.ec == std::errc{} && !std::isnan(theirs)) {
            EXPECT_EQ(mine, theirs) << c.text;
        }
    }
}

}  // namespace
#endif
