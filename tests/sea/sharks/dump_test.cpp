// The sharks in a scripted run's state dump: what the bot's and outside checks read, the same for the
// same seed.
#include <cmath>
#include <set>

#include "game/dive_run/run_fixture.h"
#include "sea/shark_tuning.h"

namespace {

// Runs the game twice from a script with the same arguments and compares the JSON dumps. The first
// dump is also checked on its own: the group's totals against the global state, and each shark's
// state and home.
class SharkDump : public runtest::RunTest {};

TEST_F(SharkDump, TheDumpShowsTheSharksAndRepeatsForTheSameSeed) {
    write("script.txt",
          "0 set profile.rules 1\n"
          "0 set game_first_start false\n"
          "5 press ui_down\n"
          "120 dump first.json\n"
          "120 quit\n");
    const std::string args = "--player shark@example.org --day 3 --seed 21 --script script.txt";
    ASSERT_EQ(run(args).code, 0);
    const nlohmann::json d = dump("first.json");
    const nlohmann::json& nodes = d["nodes"];
    ASSERT_TRUE(nodes.contains("Game/sea/sharks"));
    const nlohmann::json& f = nodes["Game/sea/sharks"]["fields"];
    EXPECT_EQ(f["count"], 16) << "day 3's sharks";
    EXPECT_EQ(f["hunting"], true);
    // The same number is kept in two places, the sharks' node and the global state, and they must
    // agree.
    EXPECT_EQ(f["chasing"], d["global"]["shark_indication"]);
    EXPECT_EQ(d["global"]["shark_i"], 16);

    // A state that turns up in this run but is not listed here fails the test.
    const std::set<std::string> states{"rest", "patrol", "home", "chase", "recoil", "bait"};
    int sharks = 0;
    for (const auto& [path, node] : nodes.items()) {
        // The sharks themselves, not their pictures.
        const std::string prefix = "Game/sea/sharks/";
        // A path such as Game/sea/sharks/shark1 is kept, while one with a further slash after the
        // prefix is a child node and is skipped.
        if (path.rfind(prefix + "shark", 0) != 0 || path.find('/', prefix.size()) != std::string::npos)
            continue;
        ++sharks;
        EXPECT_EQ(node["kind"], "shark");
        EXPECT_TRUE(states.count(node["fields"]["state"].get<std::string>())) << path;
        const double hx = node["fields"]["home"][0], hy = node["fields"]["home"][1];
        // Homes keep clear of the sea's centre at {0, 0}, with 1 px of slack.
        EXPECT_GE(std::hypot(hx, hy), shark_tuning::kClearingRadius - 1) << path;
    }
    // Ties the walk to the count field; a path filter that matched nothing would otherwise pass.
    EXPECT_EQ(sharks, 16);

    // The same seed, the same sea.
    write("script.txt",
          "0 set profile.rules 1\n"
          "0 set game_first_start false\n"
          "5 press ui_down\n"
          "120 dump second.json\n"
          "120 quit\n");
    ASSERT_EQ(run(args, "data2").code, 0);
    // All nodes are compared, not just the sharks, so anything in the scene that does not follow
    // from the seed breaks this.
    EXPECT_EQ(dump("second.json")["nodes"], nodes);
}

}  // namespace
