// Options of the real binary that mean something only beside others: each works where it is
// accepted, or the run is refused at once with exit code 2 and a message, before anything runs.
#include <vector>

#include "run_fixture.h"

namespace runtest {
namespace {

class OptionsRunTest : public RunTest {};

TEST_F(OptionsRunTest, OptionsThatWouldBeIgnoredAreRefusedAtOnceWithCode2) {
    write("s.txt", "5 quit\n");
    struct Case {
        const char* args;
        const char* message;
    };
    // The tick counts are far beyond any test's patience: a run that is not refused at once hangs
    // (the timeout ends it with 124).
    const std::vector<Case> cases = {
        {"--sandbox --dump-state out.json --ticks 100000000",
         "--sandbox opens a showcase of its own: it takes no --dump-state"},
        {"--sandbox --record out.txt --ticks 100000000", "it takes no --record"},
        {"--actors --dump-state out.json --ticks 100000000", "--actors opens a showcase of its own"},
        {"--actors --script s.txt", "it takes no --script"},
        {"--lineup --script s.txt", "--lineup opens a showcase of its own: it takes no --script"},
        {"--sandbox --script s.txt", "it takes no --script"},
        {"--sandbox --player a@b.org --ticks 100000000", "it takes no --player"},
        {"--actors --screen menu --ticks 100000000", "it takes no --screen"},
        {"--sandbox --actors --ticks 100000000", "choose one"},
        {"--skin 3 --ticks 100000000",
         "--skin is the diver's look in the actors' scene: it goes with --actors"},
        {"--sandbox --skin 3 --ticks 100000000", "it goes with --actors"},
        {"--lineup --skin 3 --ticks 100000000", "--lineup shows every look under water: it takes no --skin"},
        {"--zoom 2 --day 1 --ticks 100000000", "--zoom is the view scale of the actors' scene"},
        {"--under-water --ticks 100000000", "--under-water starts the actors' scene under water"},
        {"--ticks 100000000 --screenshot no/such/folder/shot.png", "no folder no/such/folder"},
        {"--day 2 --ticks 100000000 --screenshot no/such/folder/shot.png", "no folder no/such/folder"},
        {"--actors --ticks 100000000 --screenshot no/such/folder/shot.png", "no folder no/such/folder"},
        {"--check-data --screenshot out.json", "--check-data checks the assets and ends"},
        {"--check-data --day 3 --dump-state out.json", "--check-data checks the assets and ends"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = run(c.args, "data", 30);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(file("out.json")));
        EXPECT_FALSE(std::filesystem::exists(file("out.txt")));
    }
}

TEST_F(OptionsRunTest, ADumpARecordingAndAScreenshotWorkOnEveryRunThatTakesThem) {
    // Asked only for a dump and a recording, a run is a session of the game's first screen.
    Result r = run("--ticks 5 --seed 3 --dump-state first.json --record first.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump("first.json")["scene"], "front/sign_in");
    EXPECT_EQ(dump("first.json")["tick"], 5);
    EXPECT_NE(read("first.txt").find("0 seed 3\n"), std::string::npos);
    EXPECT_NE(read("first.txt").find("5 quit\n"), std::string::npos);
    // The showcases take a screenshot and a seed.
    for (const char* scene : {"--sandbox", "--actors --skin 4 --zoom 0.5", "--lineup --zoom 2"}) {
        SCOPED_TRACE(scene);
        std::error_code ignored;
        std::filesystem::remove(file("shot.png"), ignored);
        r = run(std::string(scene) + " --seed 2 --ticks 3 --screenshot shot.png");
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_TRUE(std::filesystem::exists(file("shot.png")));
    }
}

TEST_F(OptionsRunTest, APlayerNamedWithAScreenIsSignedInOnIt) {
    // A first run makes the profile; the next opens the shop with that diver signed in, so a script's
    // profile fields reach it, and the pause screen opens over that diver's dive.
    ASSERT_EQ(run("--player ann@sea.org --day 0 --ticks 2").code, 0);
    write("s.txt", "0 set profile.bankscore 321\n4 dump shop.json\n5 quit\n");
    Result r = run("--player ann@sea.org --screen shop --script s.txt --record rec.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto shop = dump("shop.json");
    EXPECT_EQ(shop["scene"], "front/shop");
    EXPECT_EQ(shop["global"]["player_mail"], "ann@sea.org");
    EXPECT_EQ(shop["profile"]["mail"], "ann@sea.org");
    EXPECT_EQ(shop["profile"]["bankscore"], 321);
    // The recording signs the same player in when it is replayed.
    EXPECT_NE(read("rec.txt").find("0 player ann@sea.org\n"), std::string::npos) << read("rec.txt");
    r = run("--screen shop --script rec.txt --dump-state replay.json", "data_b");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump("replay.json")["profile"]["mail"], "ann@sea.org");

    r = run("--player ann@sea.org --screen menu --ticks 3 --dump-state menu.json");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump("menu.json")["scene"], "front/menu");
    EXPECT_EQ(dump("menu.json")["profile"]["mail"], "ann@sea.org");

    r = run("--player ann@sea.org --screen pause --ticks 3 --dump-state pause.json");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump("pause.json")["scene"], "game/game");
    EXPECT_EQ(dump("pause.json")["profile"]["mail"], "ann@sea.org");
}

}  // namespace
}  // namespace runtest
