// The bot in the real binary: its one line of JSON, its faults, and a recording of its dive that
// replays to the same end.
#include <sstream>
#include <vector>

#include "game/dive_run/run_fixture.h"

namespace runtest {
namespace {

// Tests that read the report go through run_apart, so that Result::out holds standard output alone
// and a log line on the error stream cannot upset the check for a single line.
class BotRunTest : public RunTest {
  protected:
    /// Runs the binary with its standard output and its standard error kept apart.
    Result run_apart(const std::string& args, std::string& err) const {
        // The redirection rides on the end of the arguments, its path quoted in case it holds
        // spaces. Each call overwrites err.txt, so the text is read back at once.
        const Result r = run(args + " 2>'" + path("err.txt") + "'");
        err = read("err.txt");
        return r;
    }
};

// A closing newline adds no line, but a blank line counts: "a\n" gives one, "a\n\n" two and empty
// text none.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST_F(BotRunTest, ADiveEndsWithOneLineOfJsonOnStandardOutput) {
    std::string err;
    const Result r =
        run_apart("--autoplay --day 0 --seed 1 --autoplay-ticks 2400 --dump-state end.json", err);
    ASSERT_EQ(r.code, 0) << r.out << err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    const auto j = nlohmann::json::parse(lines[0]);
    // The six are day, seed, ending, coins, play_time and ticks; a field added to the report has
    // to be counted here too.
    EXPECT_EQ(j.size(), 6u) << lines[0];
    EXPECT_EQ(j["day"], 0);
    EXPECT_EQ(j["seed"], 1);
    const std::string ending = j["ending"];
    EXPECT_TRUE(ending == "win" || ending == "dead" || ending == "exit") << ending;
    EXPECT_GE(j["coins"].get<double>(), 0);
    EXPECT_GE(j["play_time"].get<double>(), 0);
    // One over the cap of 2400, because the tick in which the bot finds the cap reached is still
    // run.
    EXPECT_LE(j["ticks"].get<int>(), 2401);
    EXPECT_EQ(j["ticks"], dump("end.json")["tick"]);
    const auto end = dump("end.json");
    EXPECT_EQ(end["profile"]["rules"], 1) << "it closed the rules panel";
    EXPECT_NE(end["global"]["singleplayer"], 0) << "it skipped the intro";
}

// Each message is only a fragment looked for in the output, so the wording around it may change.
// The --sandbox case is answered with the text about --screen.
TEST_F(BotRunTest, BadOptionsExitWith2AndAMessage) {
    // The script is really there, so the refusal of --script cannot come from a missing file.
    write("s.txt", "10 quit\n");
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--autoplay --day 10", "--day wants a day from 0 to 9"},
        {"--autoplay --day x", "--day wants a day from 0 to 9"},
        {"--autoplay --autoplay-ticks 0", "--autoplay-ticks wants"},
        {"--autoplay-ticks 50", "go with --autoplay"},
        {"--autoplay-surfacing", "go with --autoplay"},
        {"--autoplay --script s.txt", "takes no --script"},
        {"--autoplay --sandbox", "takes no --screen"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
}

TEST_F(BotRunTest, ARecordingOfTheBotsDiveReplaysToTheSameEnd) {
    std::string err;
    const Result a = run_apart(
        "--autoplay --day 1 --seed 5 --autoplay-ticks 1500 --record rec.txt --dump-state a.json", err);
    ASSERT_EQ(a.code, 0) << a.out << err;
    const std::string recording = read("rec.txt");
    EXPECT_NE(recording.find("touch_down 0"), std::string::npos) << "it steers by a finger";
    // Neither --autoplay nor the day and seed are given again: the replay has only rec.txt to take
    // them and the steering from.
    const Result b = run("--script rec.txt --dump-state b.json", "replay_data");
    ASSERT_EQ(b.code, 0) << b.out;
    const auto da = dump("a.json"), db = dump("b.json");
    // Equal ticks come first, since positions and nodes compare meaningfully only at the same
    // moment. All three are matched exactly, with no tolerance for drift.
    EXPECT_EQ(da["tick"], db["tick"]);
    EXPECT_EQ(da["profile"]["position"], db["profile"]["position"]);
    EXPECT_EQ(da["nodes"], db["nodes"]);
}

}  // namespace
}  // namespace runtest
