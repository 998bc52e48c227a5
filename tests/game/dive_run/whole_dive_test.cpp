// Whole dives of the real binary: a story day from its intro to the result screen and the next run,
// a death on the endless day (one during a chase too), and an exit at the boat.
#include <cmath>

#include "run_fixture.h"

namespace runtest {
namespace {

class WholeDiveTest : public RunTest {};

TEST_F(WholeDiveTest, ADay0DiveFromTheIntroToTheResultScreenAdvancesTheSavedDay) {
    // The boat sails in for 3743 moves; play begins on the tick after (3744). The diver goes down at
    // once, swims away from the boat, picks up its coins and comes back up under the boat to hand
    // them over.
    write("s.txt",
          "0 set profile.rules 1\n"
          "0 set ob_coin_max 0\n"  // only the coins the script gives
          "1200 dump intro.json\n"
          "3745 dump play.json\n"
          "3760 press ui_down\n"
          "3880 release ui_down\n"
          "3890 set profile.selfscore 50\n"
          "3900 press ui_up\n"
          "4200 release ui_up\n"
          "4300 dump outro.json\n"
          "9000 quit\n");
    Result r = run("--day 0 --seed 4 --script s.txt --dump-state end.json");
    ASSERT_EQ(r.code, 0) << r.out;

    const auto intro = dump("intro.json");
    EXPECT_EQ(intro["global"]["singleplayer"], 0);
    EXPECT_EQ(intro["nodes"]["Game/GUI/infotext/foto"]["shown"], true);
    EXPECT_EQ(intro["nodes"]["Game/GUI/skip"]["shown"], true);
    EXPECT_EQ(intro["nodes"]["Game/GUI/lifeando2"]["shown"], false);
    EXPECT_NE(intro["nodes"]["Game/GUI/infotext/info"]["text"].get<std::string>().find("Skipper"),
              std::string::npos);

    const auto play = dump("play.json");
    EXPECT_EQ(play["global"]["singleplayer"], 1);
    EXPECT_EQ(play["profile"]["under_water"], true) << "the diver goes down at play entry";
    EXPECT_EQ(play["nodes"]["Game/GUI/lifeando2"]["shown"], true);
    EXPECT_EQ(play["nodes"]["Game/GUI/infotext/info"]["text"], "Coins to go: 50 DIVE!");

    const auto outro = dump("outro.json");
    EXPECT_EQ(outro["global"]["singleplayer"], 2) << "the target delivered";
    EXPECT_EQ(outro["profile"]["shipscore"], 50);
    EXPECT_EQ(outro["profile"]["selfscore"], 0);
    EXPECT_FALSE(outro["nodes"].contains("Game/divers/diver")) << "the diver left";
    EXPECT_EQ(outro["nodes"]["Game/GUI/skip"]["shown"], true);

    const auto end = dump("end.json");
    EXPECT_EQ(end["scene"], "game/game_over");
    EXPECT_EQ(end["global"]["game_over_status"], "win");
    EXPECT_EQ(end["global"]["sp_day_change"], 1);
    EXPECT_EQ(end["profile"]["day"], 1);
    EXPECT_EQ(end["profile"]["bankscore"], end["global"]["sp_dive_result"]);
    EXPECT_GE(end["global"]["sp_dive_result"].get<int>(), 50);
    EXPECT_EQ(end["nodes"]["game_over/layer/ui/actions/row/next"]["text"], "Next day");

    // The next run loads the saved profile and opens the day it reached.
    write("t.txt", "10 quit\n");
    r = run("--seed 4 --script t.txt --dump-state next.json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto next = dump("next.json");
    EXPECT_EQ(next["profile"]["day"], 1);
    EXPECT_EQ(next["global"]["sp_day_change"], 1);
    EXPECT_EQ(next["profile"]["bankscore"], end["profile"]["bankscore"]);
    EXPECT_EQ(next["global"]["sp_coin_target"], 100);
}

TEST_F(WholeDiveTest, ADay9DiveEndsInDeathWhenTheOxygenRunsOut) {
    write("s.txt",
          "0 set profile.rules 1\n"
          "30 set profile.oxy 0.5\n"
          "30 set profile.heath 0.6\n"
          "200 quit\n");
    const Result r = run("--day 9 --seed 2 --script s.txt --dump-state end.json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto end = dump("end.json");
    EXPECT_EQ(end["scene"], "game/game_over");
    EXPECT_EQ(end["global"]["game_over_status"], "dead");
    const std::string info = end["global"]["game_over_info"];
    EXPECT_EQ(info.rfind("You ran out of air and strength.\nThe sea has taken you this time.", 0), 0u)
        << info;
    EXPECT_GT(end["profile"]["rec_day9_time"].get<double>(), 0) << "every day-9 ending books its time";
    EXPECT_EQ(end["nodes"]["game_over/layer/ui/top/bar/title"]["text"], "Lost at sea");
}

TEST_F(WholeDiveTest, ADeathDuringAChaseEndsTheDiveWithoutCountingTheChaseAsSurvived) {
    // The diver swims at the nearest shark, which gives chase; the diver dies in the middle of it. The
    // ending surfaces the diver, but only once the tick is done: no shark sees a diver lost at the
    // surface. Where the sharks lie is the seed's (and the compiler's) to say, so the swim is aimed
    // from a first look at the sea and the death comes at the first tick seen with a chase on.
    const std::string start = "0 set profile.rules 1\n0 set game_first_start false\n";
    write("look.txt", start + "60 dump look.json\n61 quit\n");
    ASSERT_EQ(run("--day 9 --seed 7 --script look.txt", "data_look").code, 0);
    const auto look = dump("look.json");
    const auto& at = look["profile"]["position"];
    double best = 1e18, dx = 0, dy = 0;
    for (const auto& [path, node] : look["nodes"].items()) {
        if (node["type"] != "Shark") continue;
        const double x = node["position"][0].get<double>() - at[0].get<double>();
        const double y = node["position"][1].get<double>() - at[1].get<double>();
        if (x * x + y * y < best) best = x * x + y * y, dx = x, dy = y;
    }
    ASSERT_LT(best, 1e18) << "sharks in the sea";
    std::string swim = start + "0 set shark_find_radius 700\n";
    if (std::abs(dx) > 0.4 * std::abs(dy))
        swim += std::string("61 press ") + (dx > 0 ? "ui_right" : "ui_left") + "\n";
    if (std::abs(dy) > 0.4 * std::abs(dx))
        swim += std::string("61 press ") + (dy > 0 ? "ui_down" : "ui_up") + "\n";

    std::string watch = swim;
    for (int t = 100; t <= 1500; t += 10)
        watch += std::to_string(t) + " dump w" + std::to_string(t) + ".json\n";
    write("watch.txt", watch + "1501 quit\n");
    ASSERT_EQ(run("--day 9 --seed 7 --script watch.txt", "data_watch").code, 0);
    int chase_tick = -1;
    for (int t = 100; t <= 1500 && chase_tick < 0; t += 10) {
        const auto w = dump("w" + std::to_string(t) + ".json");
        if (w["global"]["shark_indication"].get<int>() >= 1 && w["profile"]["under_water"] == true)
            chase_tick = t;
    }
    ASSERT_GE(chase_tick, 0) << "a shark gave chase";

    const std::string t = std::to_string(chase_tick);
    write("s.txt", swim + t + " dump chase.json\n" + t + " set profile.heath -1\n" +
                       std::to_string(chase_tick + 10) + " quit\n");
    const Result r = run("--day 9 --seed 7 --script s.txt --dump-state end.json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto chase = dump("chase.json");
    ASSERT_GE(chase["global"]["shark_indication"].get<int>(), 1) << "the same run, the same chase";
    const auto end = dump("end.json");
    EXPECT_EQ(end["scene"], "game/game_over");
    EXPECT_EQ(end["global"]["game_over_status"], "dead");
    EXPECT_EQ(end["profile"]["rec_dead"], chase["profile"]["rec_dead"]) << "the death is no survived chase";
}

TEST_F(WholeDiveTest, AnExitBesideTheBoatEndsTheDiveAndTheNextStartsWithoutTheIntro) {
    write("s.txt",
          "0 set profile.rules 1\n"
          "0 set game_first_start false\n"
          "20 dump near.json\n"
          "30 press ui_cancel\n"
          "31 release ui_cancel\n"
          "40 dump result.json\n"
          "41 click game_over/layer/ui/actions/row/again\n"
          "43 quit\n");
    const Result r = run("--day 3 --seed 2 --script s.txt --dump-state end.json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto near = dump("near.json");
    EXPECT_LT(near["nodes"]["Game/GUI"]["fields"]["distantion_to_ship"].get<int>(), 400);
    EXPECT_EQ(near["nodes"]["Game/GUI/lifeando2/o2life"]["face"], "GUI/resourse/exit.png");
    const auto result = dump("result.json");
    EXPECT_EQ(result["scene"], "game/game_over");
    EXPECT_EQ(result["global"]["game_over_status"], "exit");
    EXPECT_EQ(result["global"]["game_first_start"], false);
    const auto end = dump("end.json");
    EXPECT_EQ(end["scene"], "game/game");
    EXPECT_EQ(end["global"]["sp_day_change"], 3) << "the same day again";
    EXPECT_EQ(end["global"]["singleplayer"], 1) << "straight into play";
}

}  // namespace
}  // namespace runtest
