// The sea is fair to a diver at the surface: the real binary, a crowded day-4 sea, and a diver swimming
// along at the surface through it. Sharks not hunting keep out of its way; a touch all the same is brief
// and comes only after the shark badge showed it.
#include <algorithm>
#include <string>

#include "run_fixture.h"

namespace runtest {
namespace {

class FairSeaRun : public RunTest {};

TEST_F(FairSeaRun, SharksNotHuntingDoNotDrainASurfacedDiver) {
    // Crowded on purpose: every shark the store allows, seeing far. The diver swims east under water
    // for a while, then comes up and swims on at the surface for half a minute.
    std::string script =
        "0 set profile.rules 1\n0 set game_first_start false\n0 set shark_max 45\n0 set debag_dont_kill "
        "true\n"
        "1 set shark_find_radius 700\n1 set shark_find_radius_max 700\n5 press ui_right\n"
        "400 click GUI/but_panel/diving\n";
    constexpr int kFirst = 420, kLast = 2400, kStep = 20;
    for (int t = kFirst; t <= kLast; t += kStep)
        script += std::to_string(t) + " dump d" + std::to_string(t) + ".json\n";
    write("s.txt", script);
    const Result r = run("--day 4 --seed 1 --script s.txt");
    ASSERT_EQ(r.code, 0) << r.out;

    double lost = 0;  // health lost at the surface, bleeding aside
    int previous_badge = 0, surface_dumps = 0;
    double previous_health = -1;
    for (int t = kFirst; t <= kLast; t += kStep) {
        const auto d = dump("d" + std::to_string(t) + ".json");
        const auto& p = d["profile"];
        const double health = p["heath"].get<double>();
        const int badge = d["global"]["shark_indication"].get<int>();
        if (!p["under_water"].get<bool>() && previous_health >= 0) {
            ++surface_dumps;
            const double bleed = p["bleeding"].get<int>() == 1 ? 0.05 * kStep : 0.0;
            const double drop = previous_health - health - bleed;
            if (drop > 0.01) {
                lost += drop;
                EXPECT_TRUE(previous_badge > 0 || badge > 0)
                    << "health lost at tick " << t << " with the badge calm";
            }
        }
        previous_health = health;
        previous_badge = badge;
    }
    EXPECT_GT(surface_dumps, 80) << "the diver was at the surface";
    // A brush against a shark the diver ran into costs a few points; a shark swimming through it for
    // half a second cost 30.
    EXPECT_LT(lost, 15);
}

}  // namespace
}  // namespace runtest
