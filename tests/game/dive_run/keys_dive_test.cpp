// Keys alone play a dive: diving and surfacing has a key of its own beside the right mouse button.
#include "run_fixture.h"

namespace runtest {
namespace {

class KeysDiveTest : public RunTest {};

TEST_F(KeysDiveTest, TheDiveKeySurfacesAndDivesAgain) {
    // Play begins under water at once (no intro, the rules read); the dive button rests a while after
    // each change, so the presses come well apart.
    write("s.txt",
          "0 set profile.rules 1\n0 set game_first_start false\n0 set debag_dont_kill true\n"
          "30 dump down.json\n"
          "40 press ui_right\n400 release ui_right\n"  // away from the boat, beneath which diving is locked
          "700 key_press 99\n701 key_release 99\n"
          "760 dump up.json\n"
          "900 key_press 99\n901 key_release 99\n"
          "960 dump down_again.json\n"
          "970 quit\n");
    const Result r = run("--day 1 --seed 3 --script s.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump("down.json")["profile"]["under_water"], true);
    EXPECT_EQ(dump("up.json")["profile"]["under_water"], false);
    EXPECT_EQ(dump("down_again.json")["profile"]["under_water"], true);
}

TEST_F(KeysDiveTest, EnterSkipsTheIntro) {
    write("s.txt",
          "0 set profile.rules 1\n"
          "100 press ui_accept\n101 release ui_accept\n"
          "400 dump skipped.json\n"
          "410 quit\n");
    const Result r = run("--day 1 --seed 3 --script s.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    // Without the skip the boat is still far out at tick 400, and the intro runs on.
    EXPECT_EQ(dump("skipped.json")["global"]["singleplayer"], 1);
}

}  // namespace
}  // namespace runtest
