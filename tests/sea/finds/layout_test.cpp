// Where the day's coins and chests lie and what they are worth.
#include <gmock/gmock.h>

#include <cmath>

#include "finds_fixture.h"
#include "sea/coin_field.h"

namespace findstest {
namespace {

namespace t = find_tuning;

TEST(CoinField, CoinsFarOutAreRicher) {
    engine::Random rng;
    rng.seed(5);
    const std::vector<sea::CoinSpot> spots = sea::lay_out_coins(3000, rng);
    ASSERT_EQ(spots.size(), 3000u);
    double inner = 0, outer = 0;
    int n_inner = 0, n_outer = 0;
    for (const sea::CoinSpot& s : spots) {
        const double d = s.position.length();
        ASSERT_GE(s.worth, 1);
        ASSERT_LE(s.worth, 9);
        if (d < 1500) {
            inner += s.worth;
            ++n_inner;
        } else if (d > 3000) {
            outer += s.worth;
            ++n_outer;
        }
    }
    ASSERT_GT(n_inner, 100);
    ASSERT_GT(n_outer, 100);
    EXPECT_GT(outer / n_outer, inner / n_inner + 2.0) << "mean worth of the outer ring against the inner";
    // The poorest coins lie near the boat, the richest far out.
    EXPECT_EQ(sea::scattered_worth(t::kClearing, -1), 1);
    EXPECT_EQ(sea::scattered_worth(t::kFieldRadius, 1), 9);
    EXPECT_LT(sea::scattered_worth(1000, 0), sea::scattered_worth(4000, 0));
}

// A plain field holds as many coins in each ring out from the clearing, so it is densest near the boat;
// an even one spreads them evenly over its area.
TEST(CoinField, AnEvenFieldSpreadsItsCoinsOverTheArea) {
    struct Case {
        bool even;
        double inner_share_min, inner_share_max;  // of the coins, within the circle halving the area
    };
    const double clearing = 1000;
    const double halving = std::sqrt((clearing * clearing + t::kFieldRadius * t::kFieldRadius) / 2);
    const double ring_middle = (clearing + t::kFieldRadius) / 2;  // halves the plain field's coins
    // The plain field's share within the halving circle: as far out as that circle lies in distance.
    const double plain_share = (halving - clearing) / (t::kFieldRadius - clearing);
    for (const Case c : {Case{true, 0.47, 0.53}, Case{false, plain_share - 0.03, plain_share + 0.03}}) {
        engine::Random rng;
        rng.seed(11);
        const sea::CoinLayout layout{clearing, 1.0, 0.0, t::kClusterCount, c.even};
        const std::vector<sea::CoinSpot> spots = sea::lay_out_coins(4000, rng, layout);
        int inner = 0, below_middle = 0;
        for (const sea::CoinSpot& s : spots) {
            const double d = s.position.length();
            ASSERT_GE(d, clearing - 1);
            ASSERT_LE(d, t::kFieldRadius + 1);
            inner += d < halving;
            below_middle += d < ring_middle;
        }
        const double share = inner / 4000.0;
        EXPECT_GE(share, c.inner_share_min) << (c.even ? "even" : "plain");
        EXPECT_LE(share, c.inner_share_max) << (c.even ? "even" : "plain");
        if (!c.even) {
            EXPECT_NEAR(below_middle / 4000.0, 0.5, 0.03) << "as many in each ring";
        }
    }
}

TEST(CoinField, ACoinShowsItsWorthByMetalAndSize) {
    struct Case {
        int worth;
        int shown_worth;
        const char* texture;
    };
    const Case cases[] = {{0, 1, Coin::kCopper}, {1, 1, Coin::kCopper}, {3, 3, Coin::kCopper},
                          {4, 4, Coin::kSilver}, {6, 6, Coin::kSilver}, {7, 7, Coin::kGold},
                          {9, 9, Coin::kGold},   {25, 9, Coin::kGold}};
    double last_size = 0;
    for (const Case& c : cases) {
        const Coin coin(c.worth);
        EXPECT_EQ(coin.worth(), c.shown_worth) << c.worth;
        EXPECT_STREQ(coin.texture(), c.texture) << c.worth;
        EXPECT_GE(coin.diameter(), last_size) << "a richer coin is not smaller";
        last_size = coin.diameter();
    }
}

// Each day lays out its own number of coins and chests, outside the start clearing and within the sea.
class DayLayout : public FindsTest, public ::testing::WithParamInterface<int> {};

TEST_P(DayLayout, PlacesTheDaysCoinsAndChests) {
    const int day = GetParam();
    open(day);
    const int coins = global.ob_coin_max, chests = global.chest_max;
    const sea::Finds::Counts c = finds().counts();
    EXPECT_EQ(c.coins_left, coins);
    EXPECT_EQ(c.chests_left, chests);
    long worth = 0;
    for (const sea::Finds::CoinState& coin : finds().coins()) {
        const double d = coin.position.length();
        EXPECT_GE(d, t::kClearing - 1) << "in the start clearing";
        EXPECT_GE(d, sea::day_layout(day).clearing - 1) << "nearer than the day's coins begin";
        EXPECT_LE(d, t::kFieldRadius + t::kClusterRadius + 1) << "beyond the floor";
        EXPECT_GE(coin.worth, 1);
        EXPECT_LE(coin.worth, 9);
        worth += coin.worth;
    }
    EXPECT_EQ(finds().coins().size(), static_cast<std::size_t>(coins));
    EXPECT_EQ(c.worth_lying, worth);
    // Poorer days are slower, never out of reach: the sea holds well over the coins the day asks for
    // (half as much again, and more).
    long in_chests = 0;
    for (const Chest* chest : finds().chests()) in_chests += chest->contents().coins;
    if (day < global.sp_day_max) {
        EXPECT_GE(2 * (worth + in_chests), 3 * global.sp_coin_target);
    }
    ASSERT_EQ(finds().chests().size(), static_cast<std::size_t>(chests));
    for (const Chest* chest : finds().chests()) {
        const double d = chest->global_position().length();
        EXPECT_GE(d, t::kChestNear - 1);
        EXPECT_LE(d, t::kChestFar + 1);
        EXPECT_GE(chest->contents().coins, 10);
        EXPECT_GE(chest->contents().star_fish, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Days, DayLayout, ::testing::Range(0, 10),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Day" + std::to_string(i.param);
                         });

}  // namespace
}  // namespace findstest
