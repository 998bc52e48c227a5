// What the diver's drops and the boat's harpoons do to sharks, and the anchor's hold on the boat.
#include <algorithm>

#include "case_names.h"
#include "object/ship/bullet/bullet.h"
#include "sea/anchor.h"
#include "sea/meat.h"
#include "sea/net.h"
#include "sea/shark_tuning.h"
#include "sharks_fixture.h"

namespace sharktest {
namespace {

namespace tune = shark_tuning;

// ---------------------------------------------------------------- meat

TEST_F(SharksTest, MeatDrawsAChasingSharkAwayUntilItIsEaten) {
    // This shark is 200 px from the diver and 400 px from where the meat will fall; the far one is
    // 1900 px from the meat.
    Shark& shark = add_shark({2000, 0});
    Shark& far = add_shark({2000, 1500});  // beyond the meat's reach
    place_diver({2200, 0});
    sharks_->start();
    tick();
    ASSERT_TRUE(shark.is_chasing());
    auto& meat = drop<sea::Meat>(sea::Meat::kPrefab, {2000, -400});
    const engine::Handle<sea::Meat> h = meat.handle<sea::Meat>();
    // A single tick is enough for the bait to break off the chase, which lowers the count and
    // books the chase as survived.
    tick();
    EXPECT_EQ(shark.state(), Shark::State::bait);
    EXPECT_EQ(global.shark_indication, 0);
    EXPECT_EQ(profile().rec_dead, 1) << "a chase the diver survived";
    EXPECT_NE(far.state(), Shark::State::bait);

    // It swims there and eats it within a few seconds; then it is fed and leaves the diver alone.
    const int took = tick_until([&] { return !h; }, 60 * 6);
    EXPECT_FALSE(h) << "eaten";
    EXPECT_LT(took, 60 * 6);
    // Eating alone takes kMeatEatSeconds, so a shorter time would mean the meat went some other
    // way.
    EXPECT_GE(took, int(tune::kMeatEatSeconds * 60));
    tick();
    EXPECT_NE(shark.state(), Shark::State::bait);
    // At 100 px under water the diver would normally be chased at once, so only the shark's having
    // fed can explain its calm over the next 60 ticks.
    place_diver(shark.global_position() + Vec2{100, 0});
    tick(60);
    EXPECT_FALSE(shark.is_chasing());
}

TEST_F(SharksTest, APieceOfMeatFeedsOnlyAFewSharks) {
    place_diver({2000, 0});
    std::vector<Shark*> pack;
    // One shark more than a piece of meat feeds, in a column 60 px apart and within sight of the
    // diver, so that exactly one must be left over.
    for (int i = 0; i < tune::kMeatFeeds + 1; ++i) pack.push_back(&add_shark({2150, -60.0 + 60 * i}));
    sharks_->start();
    tick();
    for (Shark* s : pack) ASSERT_TRUE(s->is_chasing());
    drop<sea::Meat>(sea::Meat::kPrefab, {2000, 0});
    tick();
    // Counts the sharks in bait state anew at each call. It reads every pointer in pack, so it is
    // called only before one of them is killed.
    const auto baited = [&] {
        return int(std::count_if(pack.begin(), pack.end(),
                                 [](Shark* s) { return s->state() == Shark::State::bait; }));
    };
    EXPECT_EQ(baited(), tune::kMeatFeeds);
    auto left =
        std::find_if(pack.begin(), pack.end(), [](Shark* s) { return s->state() != Shark::State::bait; });
    // The iterator is dereferenced next, so the test has to stop here if every shark took the
    // bait.
    ASSERT_NE(left, pack.end());
    EXPECT_TRUE((*left)->is_chasing()) << "the one left over goes on with its chase";
    EXPECT_EQ(global.shark_indication, 1);

    // A feeder killed on its way frees its place at the meat for the one left over.
    Shark* feeder =
        *std::find_if(pack.begin(), pack.end(), [](Shark* s) { return s->state() == Shark::State::bait; });
    Shark* last = *left;
    // The kill takes place while the meat is uneaten, so a place frees up without the meal being
    // finished.
    feeder->kill();
    tick();
    EXPECT_EQ(last->state(), Shark::State::bait);
}

TEST_F(SharksTest, FedSharksStayAboutWhereTheyAteForAWhile) {
    place_diver({2400, 900}, false);  // at the surface: nobody hunts it, but the sharks near it move
    Shark& shark = add_shark({2000, 0});
    // Home is about 4400 px from the meat, so a shark that went straight home would soon leave the
    // patrol area checked below.
    shark.set_home({-2000, 0});
    sharks_->start();
    const Vec2 spot{2400, 300};
    auto& meat = drop<sea::Meat>(sea::Meat::kPrefab, spot);
    const engine::Handle<sea::Meat> h = meat.handle<sea::Meat>();
    tick();
    ASSERT_EQ(shark.state(), Shark::State::bait);
    tick_until([&] { return !h; }, 60 * 8);
    ASSERT_FALSE(h) << "eaten";
    tick();
    double farthest = 0;
    // Watching ends a second before the linger time is up, so the swim home is not measured as
    // part of the patrol.
    for (int i = 0; i < int((tune::kFedLingerSeconds - 1) * 60); ++i) {
        tick();
        farthest = std::max(farthest, shark.global_position().distance_to(spot));
    }
    EXPECT_LT(farthest, tune::kFedLingerScatter + 2 * tune::kMeatEatSide) << "it patrols about the spot";
    // 25 seconds more carry it past the end of its linger time and well on its way home.
    tick(60 * 25);
    EXPECT_GT(shark.global_position().distance_to(spot), 1000) << "and then goes back to its own ground";
}

struct ScentCase {
    const char* name;
    double distance;  // of the idle shark from the meat
    bool comes;
};

class MeatScent : public SharksTest, public ::testing::WithParamInterface<ScentCase> {};

// The test keeps the shark's nearest approach to the meat. One that comes must get within the
// patrol scatter; one that does not must stay outside the meat's reach.
TEST_P(MeatScent, IdleSharksFartherOffComeToLookAboutMeat) {
    const ScentCase& c = GetParam();
    const Vec2 spot{2000, 0};
    // The diver is at the surface, so no hunt can draw the shark in, yet it is close enough for
    // the sharks near it to move.
    place_diver(spot + Vec2{0, 200}, false);
    Shark& shark = add_shark(spot + Vec2{c.distance, 0});
    sharks_->start();
    drop<sea::Meat>(sea::Meat::kPrefab, spot);
    double nearest = 1e9;
    // The loop stops 10 ticks short of the meat's full life, so meat that nobody eats lies there
    // the whole time.
    for (int i = 0; i < int(tune::kMeatLife * 60) - 10; ++i) {
        tick();
        nearest = std::min(nearest, shark.global_position().distance_to(spot));
    }
    if (c.comes)
        EXPECT_LT(nearest, tune::kFedLingerScatter + tune::kMeatEatSide);
    else
        EXPECT_GT(nearest, tune::kMeatReach);
}

// The distances hang on the tuning values: 100 px inside the reach, 150 px inside the scent and
// 1200 px outside it. They move along when the tuning changes.
INSTANTIATE_TEST_SUITE_P(Cases, MeatScent,
                         ::testing::Values(ScentCase{"within_reach", tune::kMeatReach - 100, true},
                                           ScentCase{"within_scent", tune::kMeatScent - 150, true},
                                           ScentCase{"beyond_scent", tune::kMeatScent + 1200, false}),
                         case_names::CaseName{});

TEST_F(SharksTest, UneatenMeatSinksAwayAfterItsTime) {
    auto& meat = drop<sea::Meat>(sea::Meat::kPrefab, {0, 0});
    const engine::Handle<sea::Meat> h = meat.handle<sea::Meat>();
    // The scale is copied before any tick, because it has to be compared with the shrunken one
    // later.
    const float start_scale = float(meat.get_node_as<engine::Sprite>("picture")->scale.x);
    // Two ticks short of its life the meat must still be there; the three ticks further down take
    // it one tick past the end.
    tick(int(tune::kMeatLife * 60) - 2);
    ASSERT_TRUE(h);
    EXPECT_LT(h->get_node_as<engine::Sprite>("picture")->scale.x, start_scale) << "it shrinks as it sinks";
    EXPECT_LT(h->get_node_as<engine::Sprite>("picture")->tint.a, 0.1f) << "and fades at the end";
    tick(3);
    EXPECT_FALSE(h);
}

// ---------------------------------------------------------------- nets

struct NetCase {
    const char* name;
    bool blood;
    bool effects;
    // True only where blood and effects are both on, as either setting alone holds back the burst.
    bool burst;  // a blood burst is left
};

class NetKill : public SharksTest, public ::testing::WithParamInterface<NetCase> {};

TEST_P(NetKill, ANetKillsASharkThatSwimsIntoItAndCountsIt) {
    global.set_blood = GetParam().blood;
    global.set_effect = GetParam().effects;
    // The net lies on the straight line from the shark at x 1900 to the diver at x 2250, so the
    // chase leads through it.
    drop<sea::Net>(sea::Net::kPrefab, {2200, 0});
    tick(60);  // spread
    Shark& shark = add_shark({1900, 0});
    shark.rotation = 0;
    // The kill frees the shark, so its end is seen through the handle and not through the
    // reference.
    const engine::Handle<Shark> h = shark.handle<Shark>();
    place_diver({2250, 0});  // beyond the net, within sight
    sharks_->start();
    const int took = tick_until([&] { return !h; }, 200);
    EXPECT_LT(took, 200) << "caught on its way to the diver";
    EXPECT_EQ(profile().rec_shark_kill, 1);
    // A chase cut off by the shark's death counts as one the diver survived, besides the kill
    // itself.
    EXPECT_EQ(profile().rec_dead, 1) << "it died chasing";
    EXPECT_EQ(global.shark_indication, 0);
    EXPECT_EQ(count_named("blood_exp"), GetParam().burst ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetKill,
                         ::testing::Values(NetCase{"with_blood", true, true, true},
                                           NetCase{"blood_off", false, true, false},
                                           NetCase{"effects_off", true, false, false}),
                         case_names::CaseName{});

TEST_F(SharksTest, ANetCatchesOnlyOnceSpreadAndGoesAfterItsTime) {
    Shark& shark = add_shark({500, 500});
    const engine::Handle<Shark> h = shark.handle<Shark>();
    // The net drops right on the shark, so only the time it takes to spread puts off the catch.
    auto& net = drop<sea::Net>(sea::Net::kPrefab, {500, 500});
    const engine::Handle<sea::Net> n = net.handle<sea::Net>();
    tick(2);
    EXPECT_TRUE(h) << "still bundled up";
    tick(int(tune::kNetOpenSeconds * 60));
    EXPECT_FALSE(h) << "caught where it lay once the net spread";
    EXPECT_EQ(n->caught(), 1);
    EXPECT_EQ(profile().rec_shark_kill, 1);
    // The sharks were not started, so there was no chase to count as survived, unlike in the
    // NetKill cases.
    EXPECT_EQ(profile().rec_dead, 0) << "it chased nobody";
    tick(int(tune::kNetLife * 60));
    EXPECT_FALSE(n);
}

TEST_F(SharksTest, KillsRunTheLadder) {
    // One kill short of the step at 10, so the net's single catch reaches it and must add the
    // entry to rec_data.
    profile().rec_shark_kill = 9;
    add_shark({500, 500});
    drop<sea::Net>(sea::Net::kPrefab, {500, 500});
    tick(60);
    EXPECT_EQ(profile().rec_shark_kill, 10);
    EXPECT_NE(std::find(profile().rec_data.begin(), profile().rec_data.end(), "achiv10"),
              profile().rec_data.end());
}

// ---------------------------------------------------------------- harpoons

TEST_F(SharksTest, AHarpoonKillsItsShark) {
    Shark& target = add_shark({400, 0});
    const engine::Handle<Shark> h = target.handle<Shark>();
    std::unique_ptr<bullet> b = engine::PrefabRegistry::shared().instance_as<bullet>(bullet::kPrefab);
    ASSERT_NE(b, nullptr);
    b->get_target(target);
    // The handle has to be taken before the move below, which leaves b empty.
    const engine::Handle<bullet> harpoon = b->handle<bullet>();
    root_->add_child(std::move(b));
    const int took = tick_until([&] { return !h; }, 120);
    EXPECT_LT(took, 120);
    // The harpoon goes together with its shark and does not fly on.
    EXPECT_FALSE(harpoon);
    EXPECT_EQ(profile().rec_shark_kill, 1);
    EXPECT_EQ(sharks_->count(), 0u);
}

// ---------------------------------------------------------------- anchors

struct AnchorCase {
    const char* name;
    Vec2 at;
    // False for a drop at {0, 0}, where the held point may lie a little off.
    bool exact;  // holds at exactly that point
};

class AnchorHold : public SharksTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorHold, TheBoatHoldsAtTheAnchorOnceItLies) {
    auto& anchor = drop<sea::Anchor>(sea::Anchor::kPrefab, GetParam().at);
    // Two ticks short of the sinking time; the three ticks that follow take the anchor one tick
    // past it.
    tick(int(tune::kAnchorSinkSeconds * 60) - 2);
    EXPECT_FALSE(anchor.lies());
    EXPECT_EQ(global.ship_anchor_position, (Vec2{0, 0})) << "not while it sinks";
    tick(3);
    EXPECT_TRUE(anchor.lies());
    const Vec2 held = global.ship_anchor_position;
    // {0, 0} is also what the position reads while no anchor lies, so an anchor dropped at the
    // centre must hold at a slightly different point to be told apart.
    EXPECT_NE(held, (Vec2{0, 0}));
    if (GetParam().exact) {
        EXPECT_EQ(held, GetParam().at);
    } else {
        // The nudge has to stay below 2 px.
        EXPECT_LT(held.distance_to(GetParam().at), 2.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorHold,
                         ::testing::Values(AnchorCase{"where_it_fell", {300, -200}, true},
                                           AnchorCase{"nudged_off_the_centre", {0, 0}, false}),
                         case_names::CaseName{});

}  // namespace
}  // namespace sharktest
