// Coins and chests near the diver: they are found only under water, coins drift to the diver within its
// find radius, chests show within theirs and open when found.
#include <gmock/gmock.h>

#include "finds_fixture.h"

namespace findstest {
namespace {

// Far from the boat, so that the diver can surface there.
constexpr Vec2 kSpot{1500, 1500};

TEST_F(FindsTest, CoinsArePickedUpUnderWaterOnlyEvenWhenAlreadyTouched) {
    open(0, true);
    put_diver(kSpot);
    set_under_water(false);
    tick();
    // A handle is kept instead of a reference because it tests false once its node is freed, which
    // is how these tests see a pick-up.
    engine::Handle<Coin> coin = finds().add_coin(kSpot + Vec2{10, 0}, 7).handle<Coin>();
    const double before = profile().selfscore;
    tick(30);
    EXPECT_TRUE(coin) << "a surfaced diver picks nothing up";
    EXPECT_EQ(profile().selfscore, before);
    // The inner parentheses are needed: the preprocessor would otherwise split the macro argument
    // at the comma inside the braces.
    EXPECT_EQ(coin->position, (kSpot + Vec2{10, 0})) << "nor draws a coin to itself";

    // Diving where it floats over the coin finds it.
    set_under_water(true);
    // Diver and coin already touch, so diving brings no new contact; the pick-up must come from
    // the change of state alone.
    tick(3);
    EXPECT_FALSE(coin);
    EXPECT_EQ(profile().selfscore, before + 7);
    const sea::Finds::Counts c = finds().counts();
    EXPECT_EQ(c.coins_left, 0);
    EXPECT_EQ(c.coins_picked, 1);
    EXPECT_EQ(c.worth_lying, 0);
}

TEST_F(FindsTest, EachCoinAddsItsWorth) {
    open(0, true);
    put_diver(kSpot);
    tick();
    for (int worth : {1, 4, 9}) {
        // Read afresh for every coin, because each pick-up raises selfscore. The worths 1, 4 and 9
        // are checked one by one, while coins_picked adds up to 3 over the loop.
        const double before = profile().selfscore;
        finds().add_coin(body().global_position() + Vec2{0, 30}, worth);
        tick(3);
        EXPECT_EQ(profile().selfscore, before + worth) << worth;
    }
    EXPECT_EQ(finds().counts().coins_picked, 3);
}

TEST_F(FindsTest, CoinsDriftToADiverUnderWaterWithinItsFindRadius) {
    struct Case {
        const char* what;
        // With the radius set to 300, 0.8 puts the coin 240 px away and 1.2 puts it 360 px away.
        double distance;  // in find radii
        bool under_water;
        bool drifts;
    };
    const Case cases[] = {
        {"near, under water", 0.8, true, true},
        {"beyond the radius", 1.2, true, false},
        {"near, at the surface", 0.8, false, false},
    };
    open(0, true);
    profile().coin_find_radius = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_diver(kSpot);
        set_under_water(c.under_water);
        tick();
        const Vec2 diver = body().global_position();
        const Vec2 at = diver + Vec2{0, -300 * c.distance};
        Coin& coin = finds().add_coin(at, 3);
        engine::Handle<Coin> h = coin.handle<Coin>();
        std::vector<double> gaps{(at - diver).length()};
        // A caught coin is freed, so the handle is checked before each tick and again before the
        // gap is measured.
        for (int i = 0; i < 8 && h; ++i) {
            tick();
            if (h) gaps.push_back((h->global_position() - body().global_position()).length());
        }
        if (!c.drifts) {
            ASSERT_TRUE(h);
            EXPECT_EQ(h->global_position(), at);
            EXPECT_FALSE(h->glinting());
            EXPECT_EQ(finds().counts().coins_drifting, 0);
            // The resting coin is removed here, or the next case would start with it still lying
            // near the same spot.
            h->queue_free();
            tick();
            continue;
        }
        ASSERT_TRUE(h) << "still on its way after 8 ticks";
        EXPECT_TRUE(h->glinting());
        EXPECT_EQ(finds().counts().coins_drifting, 1);
        // Closer each tick, and faster each tick.
        for (std::size_t i = 2; i < gaps.size(); ++i) {
            EXPECT_LT(gaps[i], gaps[i - 1]);
            // Each step must be longer than the one before: gaps of 240, 238 and 234 pass, as the
            // steps are 2 and then 4. Two steps need three gaps, hence the start at index 2.
            EXPECT_GT(gaps[i - 1] - gaps[i], gaps[i - 2] - gaps[i - 1]) << "tick " << i;
        }
        const double before = profile().selfscore;
        seconds(1);
        EXPECT_FALSE(h) << "caught up with the diver";
        EXPECT_EQ(profile().selfscore, before + 3);
    }
}

TEST_F(FindsTest, ACoinLetsGoOfADiverThatSurfacesAndRestsWhereItWas) {
    open(0, true);
    profile().coin_find_radius = 300;
    put_diver(kSpot);
    tick();
    engine::Handle<Coin> h = finds().add_coin(kSpot + Vec2{0, -280}, 5).handle<Coin>();
    tick(5);
    ASSERT_TRUE(h);
    ASSERT_EQ(finds().counts().coins_drifting, 1);
    set_under_water(false);
    tick();
    ASSERT_TRUE(h);
    // Taken after the first tick at the surface, by which the drift must have stopped; the exact
    // comparison ten ticks later then shows that no speed is left over.
    const Vec2 rested = h->global_position();
    EXPECT_EQ(finds().counts().coins_drifting, 0);
    tick(10);
    EXPECT_FALSE(h->glinting());
    EXPECT_EQ(h->global_position(), rested);
    EXPECT_FALSE(h->live()) << "out of the find layer beside a surfaced diver";
    // Under water again it comes on from where it rests.
    set_under_water(true);
    seconds(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(finds().counts().coins_picked, 1);
}

TEST_F(FindsTest, OnlyCoinsNearADiverUnderWaterAreLiveAndNoneTicks) {
    // Opened without the second argument the other tests pass, so that the day's own coins are
    // looked at and not just ones added by the test.
    open(5);
    put_diver(kSpot);
    tick();
    const Vec2 diver = body().global_position();
    // Two grid cells of margin are granted beyond kLiveReach, so coins are not required to go live
    // at an exact distance.
    const double reach = sea::Finds::kLiveReach + sea::CoinGrid::kCell * 2;
    int live = 0;
    for (const Coin* c : finds().coins()) {
        if (!c->live()) continue;
        ++live;
        EXPECT_LT((c->global_position() - diver).length(), reach) << "a far coin in the find layer";
    }
    EXPECT_LT(live, global.ob_coin_max / 10);
    // Resting coins are out of the tick walk: the finds alone tick (and whatever drifts or shines).
    const sea::Finds::Counts c = finds().counts();
    // A drifting coin ticks too, so exactly one ticking node can be demanded only while none is
    // drifting.
    if (c.coins_drifting == 0) {
        EXPECT_EQ(finds().ticking_nodes(), 1u);
    }

    set_under_water(false);
    tick();
    for (const Coin* coin : finds().coins()) EXPECT_FALSE(coin->live());
    for (const Chest* chest : finds().chests()) EXPECT_FALSE(chest->live());
}

TEST_F(FindsTest, AChestShowsNearTheDiverAndGivesItsFindsAndCountsForTheLadder) {
    open(4, true);
    const double radius = global.chest_find_radius;
    put_diver(kSpot);
    tick();
    Chest::Contents contents;
    contents.coins = 14;
    contents.star_fish = 2;
    contents.shell = 1;
    contents.pearl = 1;
    const Vec2 at = body().global_position() + Vec2{radius * 1.5, 0};
    engine::Handle<Chest> h = finds().add_chest(at, contents).handle<Chest>();
    tick(30);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->shown(), 0.0) << "beyond its find radius";
    EXPECT_FALSE(h->visible);

    // Within the radius it fades in, without being touched yet.
    put_diver(at - Vec2{radius * 0.8, 0});
    // Six ticks must catch the fade part way: shown() has to lie between 0 and 1 here and reach
    // exactly 1 after another second.
    tick(6);
    ASSERT_TRUE(h);
    EXPECT_GT(h->shown(), 0.0);
    EXPECT_LT(h->shown(), 1.0);
    seconds(1);
    EXPECT_EQ(h->shown(), 1.0);

    profile().rec_shest = 2;  // the ladder's first rung is 3 chests
    // A copy by value, since the pick-up changes the very profile that profile() refers to.
    const Profile before = profile();
    put_diver(at);
    tick(3);
    EXPECT_FALSE(h);
    EXPECT_EQ(profile().selfscore, before.selfscore + 14);
    EXPECT_EQ(profile().self_star_fish, before.self_star_fish + 2);
    EXPECT_EQ(profile().self_shell, before.self_shell + 1);
    EXPECT_EQ(profile().self_pearl, before.self_pearl + 1);
    EXPECT_EQ(profile().rec_shest, 3);
    EXPECT_THAT(profile().rec_data, ::testing::Contains("achiv22"));
    EXPECT_EQ(profile().item6, 1) << "the boat shows the chest from the next dive on";
    EXPECT_EQ(finds().counts().chests_left, 0);
    EXPECT_EQ(finds().counts().chests_picked, 1);

    // It opens in a short burst that goes by itself.
    engine::Node* burst = finds().find_child("shest_open");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Node2D*>(burst)->position, at);
    // The extra 0.1 s lets the burst's life run out and its node be removed before the search by
    // name.
    seconds(ChestBurst::kLife + 0.1);
    EXPECT_EQ(finds().find_child("shest_open"), nullptr);
}

TEST_F(FindsTest, AChestIsNotOpenedAtTheSurface) {
    open(4, true);
    put_diver(kSpot);
    set_under_water(false);
    tick();
    // The chest lies on the diver from the start, so only the dive can open it. Its contents are
    // left at their defaults, as the test looks just at the chest count and item6.
    engine::Handle<Chest> h = finds().add_chest(body().global_position(), {}).handle<Chest>();
    tick(30);
    EXPECT_TRUE(h);
    EXPECT_EQ(profile().rec_shest, 0);
    EXPECT_EQ(profile().item6, 0);
    set_under_water(true);
    tick(3);
    EXPECT_FALSE(h);
    EXPECT_EQ(profile().rec_shest, 1);
}

}  // namespace
}  // namespace findstest
