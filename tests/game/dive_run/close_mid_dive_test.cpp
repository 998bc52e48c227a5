// The game closed in the middle of a dive, as a player meets it in the real binary: the rules panel once
// closed stays closed on the next start, while the quit dive's own doings (a health box used) are not kept,
// since a dive is booked and saved only when it ends.
#include <string>

#include "run_fixture.h"

namespace runtest {
namespace {

class CloseMidDive : public RunTest {};

TEST_F(CloseMidDive, TheRulesReadAreKeptButNotTheQuitDive) {
    // A new player's first dive: the rules panel shows as play begins; its button closes it, the diver,
    // bitten beside the boat, takes a health box, and the game is closed with the dive still running.
    write("first.txt",
          "1 dump opened.json\n30 click GUI/skip\n300 click GUI/rules/ok\n310 set profile.heath 50\n"
          "320 click GUI/but_panel/bandage\n330 dump used.json\n331 quit\n");
    Result r = run("--day 0 --seed 2 --script first.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto opened = dump("opened.json");
    ASSERT_EQ(opened["profile"]["rules"], 0) << "a new player";
    const double boxes = opened["profile"]["heath_box"].get<double>();
    const auto used = dump("used.json");
    ASSERT_EQ(used["scene"], "game/game") << "still diving when the game closes";
    ASSERT_EQ(used["profile"]["rules"], 1);
    ASSERT_EQ(used["profile"]["heath_box"].get<double>(), boxes - 1) << "the health box was used";

    write("again.txt", "30 click GUI/skip\n200 dump again.json\n201 quit\n");
    r = run("--day 0 --seed 2 --script again.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto again = dump("again.json");
    EXPECT_EQ(again["profile"]["rules"], 1) << "the rules were read";
    EXPECT_EQ(again["global"]["singleplayer"], 1);
    EXPECT_EQ(again["nodes"]["Game/GUI/rules"]["shown"], false) << "and do not show again";
    EXPECT_EQ(again["profile"]["heath_box"].get<double>(), boxes) << "the quit dive was never booked";
}

}  // namespace
}  // namespace runtest
