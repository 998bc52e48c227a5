// On the endless day a picked coin comes back after a while, out of sight; on the story days it does not.
#include "finds_fixture.h"

namespace findstest {
namespace {

class ComingBack : public FindsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ComingBack, PickedCoinsComeBackOnlyOnTheEndlessDay) {
    const int day = GetParam();
    open(day, true);
    const bool endless = global.ob_coin_gen;
    EXPECT_EQ(endless, day == 9);
    put_diver({-1200, 1600});
    tick();
    // The three coins lie 0, 20 and 40 px below the diver, close enough to be picked within three
    // ticks.
    for (int i = 0; i < 3; ++i) finds().add_coin(body().global_position() + Vec2{0, 20.0 * i}, 9);
    tick(3);
    sea::Finds::Counts c = finds().counts();
    ASSERT_EQ(c.coins_picked, 3);
    EXPECT_EQ(c.coins_left, 0);
    EXPECT_EQ(c.coins_coming_back, endless ? 3 : 0);

    seconds(find_tuning::kRegrowMin - 1);
    EXPECT_EQ(finds().counts().coins_left, 0) << "not before their time";
    // Together with the wait before it this makes kRegrowMax + 1 seconds, so every coin is due
    // wherever in the range its time fell.
    seconds(find_tuning::kRegrowMax - find_tuning::kRegrowMin + 2);
    c = finds().counts();
    EXPECT_EQ(c.coins_left, endless ? 3 : 0);
    EXPECT_EQ(c.coins_coming_back, 0);
    EXPECT_EQ(c.coins_picked, 3) << "none picked again where nobody can see them come";
    long worth = 0;
    for (const sea::Finds::CoinState& coin : finds().coins()) {
        // The diver has stayed put, so its present position is also the one the coins had to keep
        // away from when they returned.
        EXPECT_GE((coin.position - body().global_position()).length(), find_tuning::kRegrowAway);
        EXPECT_LE(coin.position.length(), find_tuning::kFieldRadius + 1);
        worth += coin.worth;
    }
    // On day 0 no coin is left, so the loop adds nothing and both sides are 0.
    EXPECT_EQ(c.worth_lying, worth);
}

INSTANTIATE_TEST_SUITE_P(Days, ComingBack, ::testing::Values(0, 9),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each must be unique: Day0 and Day9.
                             return "Day" + std::to_string(i.param);
                         });

}  // namespace
}  // namespace findstest
