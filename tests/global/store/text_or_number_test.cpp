// The settings' version reads as text before the settings are loaded and as a real after.
#include <gtest/gtest.h>

#include <sstream>

#include "global/global.h"

TEST(TextOrNumber, StartsAsTheEmptyText) {
    const Global g{};
    EXPECT_TRUE(g.set_version.is_text());
    EXPECT_EQ(g.set_version, "");
    EXPECT_FALSE(g.set_version == 0.0);  // the empty text is no number, not even 0
    EXPECT_FALSE(g.set_version.number().has_value());
}

TEST(TextOrNumber, HoldsARealOnceSet) {
    TextOrNumber v = 1.05;
    EXPECT_TRUE(v.is_number());
    EXPECT_EQ(v, 1.05);
    EXPECT_DOUBLE_EQ(v, 1.05);
    EXPECT_FALSE(v == "1.05");
    std::ostringstream os;
    os << v << ' ' << TextOrNumber("x");
    EXPECT_EQ(os.str(), "1.05 \"x\"");
}

TEST(TextOrNumber, TextSpellingANumberGivesIt) {
    struct Case {
        const char* text;
        std::optional<double> number;
    };
    for (const Case& c :
         {Case{"2", 2.0}, Case{"1.05", 1.05}, Case{"", std::nullopt}, Case{"1.05x", std::nullopt},
          Case{"inf", std::nullopt}, Case{"nan", std::nullopt}}) {
        EXPECT_EQ(TextOrNumber(c.text).number(), c.number) << c.text;
    }
}
