// The command line: options understood or refused with a reason, values landing in their places.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "case_names.h"

namespace {

// ---------------------------------------------------------------- options

struct OptionCase {
    // The words after the program name; the test puts "deephaul" in front of them itself.
    std::vector<const char*> args;
    bool ok;
    // gtest prints a case through this, and CaseName makes the test's name from that text, as the
    // struct has neither `name` nor `what`: {"--ticks", "-3"} prints as "--ticks -3 refused" and
    // is named "ticks_minus3_refused".
    friend std::ostream& operator<<(std::ostream& os, const OptionCase& c) {
        for (const char* a : c.args) os << a << ' ';
        return os << (c.ok ? "understood" : "refused");
    }
};

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreUnderstoodOrRefused) {
    std::vector<const char*> argv{"deephaul"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    const CommandLine cl = parse_command_line(static_cast<int>(argv.size()), argv.data());
    // An empty error is the sign of success; on a mismatch its text shows which reason was given.
    EXPECT_EQ(cl.error.empty(), GetParam().ok) << cl.error;
}

// The lone "--screenshot" and the one with an empty path both come out as "screenshot_refused", so
// the later one gets "_2" and the names stay unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, Options,
    ::testing::Values(OptionCase{{"--headless", "--ticks", "10", "--screenshot", "a.png"}, true},
                      OptionCase{{"--ticks", "0"}, true}, OptionCase{{"--bogus"}, false},
                      OptionCase{{"--ticks"}, false}, OptionCase{{"--ticks", "ten"}, false},
                      OptionCase{{"--ticks", "-3"}, false}, OptionCase{{"--ticks", "5x"}, false},
                      OptionCase{{"--screenshot"}, false}, OptionCase{{"--screenshot", ""}, false}),
    case_names::CaseName{});

TEST(Options, ValuesLandInTheirPlaces) {
    const char* argv[] = {"deephaul",     "--headless", "--ticks",   "120",
                          "--screenshot", "s.png",      "--sandbox", "--windowed"};
    // 8 is the number of entries above, program name included. The array has no closing null, so
    // the count must change along with the entries.
    const CommandLine cl = parse_command_line(8, argv);
    ASSERT_TRUE(cl.error.empty());
    EXPECT_TRUE(cl.app.headless);
    EXPECT_EQ(cl.app.ticks, 120u);
    EXPECT_EQ(cl.app.screenshot, "s.png");
    EXPECT_EQ(cl.scene, "sandbox");
    EXPECT_EQ(cl.fullscreen, false);
    EXPECT_FALSE(cl.check_data);
}

TEST(Options, HelpListsEveryOptionWithItsValue) {
    const std::string help = usage_text();
    for (const char* s : {"--headless", "--ticks N", "--screenshot PATH", "--sandbox", "--check-data"}) {
        EXPECT_NE(help.find(s), std::string::npos) << s;
    }
}

}  // namespace
