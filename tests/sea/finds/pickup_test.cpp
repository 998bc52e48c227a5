// Coins and chests near the diver: they are found only under water, coins drift to the diver within its
// find radius, chests show within theirs and open when found.
#include <gmock/gmock.h>

#include "finds_fixture.h"
#include "tools/state_dump.h"

namespace findstest {
namespace {

// Far from the boat, so that the diver can surface there.
constexpr Vec2 kSpot{1500, 1500};

// The coin is added 10 px from a diver that is already at the surface, so it has never been within
// reach under water. Half a second then passes to show that contact alone changes neither the
// score, the coin's place nor the number of areas.
TEST_F(FindsTest, CoinsArePickedUpUnderWaterOnlyEvenWhenAlreadyTouched) {
    open(0, true);
    put_diver(kSpot);
    set_under_water(false);
    tick();
    const std::size_t coin = finds().add_coin(kSpot + Vec2{10, 0}, 7);
    const double before = profile().selfscore;
    tick(30);
    EXPECT_EQ(profile().selfscore, before);
    ASSERT_TRUE(finds().coin(coin)) << "a surfaced diver picks nothing up";
    EXPECT_EQ(finds().coin(coin)->position, (kSpot + Vec2{10, 0})) << "nor draws a coin to itself";
    EXPECT_EQ(finds().counts().coin_areas, 0) << "nor meets one";

    // Diving where it floats over the coin finds it.
    set_under_water(true);
    // The diver has not moved since the coin was laid, so diving is the one thing that changed. A
    // pickup that needed the diver to enter the coin's area by moving would fail here.
    tick(3);
    EXPECT_FALSE(finds().coin(coin));
    EXPECT_EQ(profile().selfscore, before + 7);
    const sea::Finds::Counts c = finds().counts();
    EXPECT_EQ(c.coins_left, 0);
    EXPECT_EQ(c.coins_picked, 1);
    EXPECT_EQ(c.worth_lying, 0);
}

// The day is opened bare, so no coin of its own can add to the score or to the count of picked
// coins.
TEST_F(FindsTest, EachCoinAddsItsWorth) {
    open(0, true);
    put_diver(kSpot);
    tick();
    for (int worth : {1, 4, 9}) {
        const double before = profile().selfscore;
        // The coin goes 30 px below wherever the body is now, and the score is read anew each
        // round, so every round measures its own gain: 1, then 4, then 9.
        finds().add_coin(body().global_position() + Vec2{0, 30}, worth);
        tick(3);
        EXPECT_EQ(profile().selfscore, before + worth) << worth;
    }
    EXPECT_EQ(finds().counts().coins_picked, 3);
}

TEST_F(FindsTest, CoinsDriftToADiverUnderWaterWithinItsFindRadius) {
    struct Case {
        const char* what;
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
    // A fixed radius gives the cases known distances: 0.8 is 240 px, inside it, and 1.2 is 360 px,
    // outside it.
    profile().coin_find_radius = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_diver(kSpot);
        set_under_water(c.under_water);
        tick();
        const Vec2 diver = body().global_position();
        const Vec2 at = diver + Vec2{0, -300 * c.distance};
        const std::size_t coin = finds().add_coin(at, 3);
        // The first gap is the starting distance, and each tick the coin survives adds one more,
        // so eight ticks give nine gaps. The loop stops early if the coin is gone, since it would
        // then have no position to read.
        std::vector<double> gaps{(at - diver).length()};
        for (int i = 0; i < 8 && finds().coin(coin); ++i) {
            tick();
            if (auto s = finds().coin(coin))
                gaps.push_back((s->position - body().global_position()).length());
        }
        const std::optional<sea::Finds::CoinState> s = finds().coin(coin);
        ASSERT_TRUE(s) << "still there after 8 ticks";
        if (!c.drifts) {
            // Exact equality is meant: a coin at rest must not creep by even a fraction of a
            // pixel.
            EXPECT_EQ(s->position, at);
            EXPECT_FALSE(s->drifting);
            EXPECT_EQ(finds().counts().coins_drifting, 0);
            put_diver(kSpot + Vec2{1000, 0});  // out of its reach for the next case
            tick();
            continue;
        }
        EXPECT_TRUE(s->drifting);
        ASSERT_NE(s->node, nullptr) << "an area while it drifts";
        EXPECT_TRUE(s->node->glinting());
        // Closer each tick, and faster each tick.
        for (std::size_t i = 2; i < gaps.size(); ++i) {
            EXPECT_LT(gaps[i], gaps[i - 1]);
            // Comparing two steps takes three gaps, which is why the loop starts at 2. Gaps of
            // 240, 238 and 234 give steps of 2 and 4 and pass, while a coin moving at constant
            // speed fails.
            EXPECT_GT(gaps[i - 1] - gaps[i], gaps[i - 2] - gaps[i - 1]) << "tick " << i;
        }
        const double before = profile().selfscore;
        seconds(1);
        EXPECT_FALSE(finds().coin(coin)) << "caught up with the diver";
        EXPECT_EQ(profile().selfscore, before + 3);
    }
}

TEST_F(FindsTest, ACoinLetsGoOfADiverThatSurfacesAndRestsWhereItWas) {
    open(0, true);
    profile().coin_find_radius = 300;
    put_diver(kSpot);
    tick();
    // At 280 px the coin is just inside the radius of 300, which leaves it room to drift for five
    // ticks without reaching the diver.
    const std::size_t coin = finds().add_coin(kSpot + Vec2{0, -280}, 5);
    tick(5);
    ASSERT_TRUE(finds().coin(coin));
    ASSERT_TRUE(finds().coin(coin)->drifting);
    set_under_water(false);
    tick();
    ASSERT_TRUE(finds().coin(coin));
    // The resting place is read one tick after surfacing, once the finds have seen the change.
    // Reading it before that tick could take a last bit of drift for a coin that fails to rest.
    const Vec2 rested = finds().coin(coin)->position;
    EXPECT_NE(rested, (kSpot + Vec2{0, -280})) << "it had come some way";
    tick(10);
    const sea::Finds::CoinState s = *finds().coin(coin);
    EXPECT_FALSE(s.drifting);
    EXPECT_EQ(s.position, rested);
    EXPECT_EQ(s.node, nullptr) << "no area beside a surfaced diver";
    // Under water again it comes on from where it rests.
    set_under_water(true);
    seconds(1);
    EXPECT_FALSE(finds().coin(coin));
    EXPECT_EQ(finds().counts().coins_picked, 1);
}

// This dive keeps the day's full layout, because the limits on areas and ticking nodes mean
// something only with many coins lying about.
TEST_F(FindsTest, OnlyCoinsNearADiverUnderWaterAreAreas) {
    open(5);
    put_diver(kSpot);
    tick();
    const Vec2 diver = body().global_position();
    // The cells around the diver and, beyond, coins drifting to it from within its find radius.
    const double reach =
        std::max(sea::Finds::kLiveReach + sea::CoinGrid::kCell, profile().coin_find_radius * 1.5);
    int areas = 0;
    for (const auto& child : finds().children()) {
        const auto* c = dynamic_cast<const Coin*>(child.get());
        // A coin queued for deletion can still be among the children, so it is skipped to keep
        // this tally equal to the one in counts().
        if (c == nullptr || c->is_queued_for_deletion()) continue;
        ++areas;
        EXPECT_LT((c->global_position() - diver).length(), reach) << "a far coin made an area";
    }
    EXPECT_EQ(areas, finds().counts().coin_areas);
    EXPECT_LT(areas, global.ob_coin_max / 10);
    // Resting coins are out of the tick walk: the finds alone tick (and whatever drifts or shines).
    if (finds().counts().coins_drifting == 0) {
        EXPECT_EQ(finds().ticking_nodes(), 1u);
    }

    set_under_water(false);
    tick();
    EXPECT_EQ(finds().counts().coin_areas, 0);
    for (const Chest* chest : finds().chests()) EXPECT_FALSE(chest->live());
}

TEST_F(FindsTest, TheFieldDrawsOnlyTheCoinsNearTheView) {
    open(9);
    const engine::Rect view{-2000, -1000, 1280, 720};
    // The view spans x from -2000 to -720 and y from -1000 to -280. The first coin lies inside it,
    // so there is something to draw, and the second lies far outside.
    finds().add_coin({-1500, -700}, 3);
    finds().add_coin({3000, 3000}, 3);
    tree_.prepare_frame(view);
    // Coins a little off screen may be drawn too: the margin allows one grid cell plus a coin's
    // full width on each side.
    const engine::Rect near = view.grown(sea::CoinGrid::kCell + Coin::kRadius * 2);
    int drawn = 0, in_view = 0;
    finds().for_each_drawn([&](Vec2 at, int) {
        ++drawn;
        EXPECT_TRUE(near.contains(at)) << "a far coin drawn at " << at;
    });
    // Coins that have a node are left out, so the lower bound on what the field draws covers only
    // those kept as records.
    for (const sea::Finds::CoinState& c : finds().coins())
        if (view.contains(c.position) && c.node == nullptr) ++in_view;
    EXPECT_GE(drawn, in_view);
    EXPECT_GE(in_view, 1);
    EXPECT_LT(drawn, global.ob_coin_max / 5);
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
    // A handle is kept rather than a reference because the chest is deleted once opened, and the
    // handle then tests false.
    engine::Handle<Chest> h = finds().add_chest(at, contents).handle<Chest>();
    tick(30);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->shown(), 0.0) << "beyond its find radius";
    EXPECT_FALSE(h->visible);

    // Within the radius it fades in, without being touched yet.
    put_diver(at - Vec2{radius * 0.8, 0});
    // Six ticks are a tenth of a second, short enough to catch the fade partway. The full second
    // after it must end at exactly 1.
    tick(6);
    ASSERT_TRUE(h);
    EXPECT_GT(h->shown(), 0.0);
    EXPECT_LT(h->shown(), 1.0);
    seconds(1);
    EXPECT_EQ(h->shown(), 1.0);

    profile().rec_shest = 2;  // the ladder's first rung is 3 chests
    // This copies the whole profile, since a reference would change along with the gains. It is
    // taken after rec_shest is set, just before the diver reaches the chest.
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
    // The extra 0.1 s is six ticks of margin for the burst to be removed after its life ends.
    seconds(ChestBurst::kLife + 0.1);
    EXPECT_EQ(finds().find_child("shest_open"), nullptr);
}

TEST_F(FindsTest, AChestIsNotOpenedAtTheSurface) {
    open(4, true);
    put_diver(kSpot);
    set_under_water(false);
    tick();
    // The chest lies right on the diver with default contents, so only being at the surface can
    // keep it shut. Diving without moving must then open it.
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

TEST_F(FindsTest, AStateDumpTellsWhatLiesAndWhatWasFound) {
    open(3);
    put_diver(kSpot);
    tick();
    finds().add_coin(body().global_position(), 6);
    tick(3);
    // The counts and the dump are taken with no tick between them, so both describe the same
    // moment and can be compared exactly.
    const sea::Finds::Counts c = finds().counts();
    ASSERT_GE(c.coins_picked, 1);
    const auto nodes = state_dump::nodes(*game_);
    ASSERT_TRUE(nodes.contains("Game/sea/finds"));
    const auto& f = nodes["Game/sea/finds"]["fields"];
    // The added coin counts on top of the day's own. With one picked, the number left is again
    // ob_coin_max; a day's coin picked near the diver lowers it further.
    EXPECT_EQ(f["coins_left"], global.ob_coin_max + 1 - c.coins_picked);
    EXPECT_EQ(f["coins_picked"], c.coins_picked);
    EXPECT_EQ(f["coins_drifting"], c.coins_drifting);
    EXPECT_EQ(f["coin_areas"], c.coin_areas);
    EXPECT_EQ(f["worth_lying"], c.worth_lying);
    EXPECT_EQ(f["chests_left"], global.chest_max);
    EXPECT_EQ(f["chests_picked"], 0);
    // Coins that are records only are no nodes of the dump.
    int coin_nodes = 0;
    // Nodes without a kind read as an empty string here and are not counted.
    for (const auto& [path, node] : nodes.items())
        if (node.value("kind", "") == "coin") ++coin_nodes;
    EXPECT_EQ(coin_nodes, c.coin_areas);
}

}  // namespace
}  // namespace findstest
