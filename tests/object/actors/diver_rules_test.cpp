// The diver's rules per tick and on contact: oxygen, bleeding, bites, the three endings, harpoon hits,
// deliveries, pick-ups, drops and the dive toggle.
#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>

#include "actors_fixture.h"

namespace {

using DiverRules = ActorsTest;

TEST_F(DiverRules, OxygenFallsUnderWaterAndRefillsAtTheSurfaceUpTo99Point5) {
    struct Case {
        const char* what;
        bool under;
        double skin;
        double start;
        // One tick is worth 0.1, and under water the look's factor scales it: look 5 with 0.5
        // loses 0.05. The 99.5 is tested before the step, so 99.45 may rise to 99.55, while 99.5
        // stays. A negative value counts as 0 first, so -3 becomes 0.1 and not -2.9.
        double after;
    };
    const Case cases[] = {
        {"under water", true, 1, 50, 49.9},
        {"under water, a look that breathes slowly", true, 5, 50, 49.95},
        {"at the surface", false, 1, 50, 50.1},
        {"one step past 99.5", false, 1, 99.45, 99.55},
        {"99.5 is not raised", false, 1, 99.5, 99.5},
        {"a negative start refills from 0", false, 1, -3, 0.1},
    };
    for (const Case& c : cases) {
        profile().skin = c.skin;
        diver& d = spawn();
        if (c.under) gui_->water_diving.emit();
        // Written after the spawn and the dive, right before the single tick, so the result shows
        // one step and nothing else.
        profile().oxy = c.start;
        tick();
        EXPECT_NEAR(profile().oxy, c.after, 1e-9) << c.what;
        EXPECT_EQ(profile().under_water, c.under) << c.what;
        d.queue_free();
        tick();
    }
}

TEST_F(DiverRules, BleedingCostsHealthBelow100Only) {
    struct Case {
        const char* what;
        // The loss needs health strictly below 100. The blood setting decides only what is shown:
        // 80 falls to 79.95 either way.
        double heath;
        bool blood_setting;
        double after;
        bool emitting;
    };
    const Case cases[] = {
        {"exactly 100: no loss, no blood", 100, true, 100, false},
        {"below 100: 0.05 a tick and blood", 80, true, 79.95, true},
        {"blood off: the loss without the blood", 80, false, 79.95, false},
    };
    for (const Case& c : cases) {
        global.set_blood = c.blood_setting;
        diver& d = spawn();
        profile().bleeding = 1;
        profile().heath = c.heath;
        tick();
        EXPECT_NEAR(profile().heath, c.after, 1e-9) << c.what;
        EXPECT_EQ(d.emitter("blood")->emitting, c.emitting) << c.what;
        d.queue_free();
        tick();
    }
}

TEST_F(DiverRules, EachSharkInContactBitesAndTheBleedingGoesOn) {
    profile().skin = 2;  // bites cost 0.9 of heath_take
    diver& d = spawn({0, 170});
    tick();
    engine::Body& one = add_shark({10, 170});
    add_shark({-10, 180});
    // This tick registers the contacts: it counts both sharks, sets the bleeding and vibrates once
    // for each. The bites cost nothing until the next tick, which is why health is still 100
    // below.
    tick();
    EXPECT_EQ(d.evil_ob, 2);
    EXPECT_EQ(profile().bleeding, 1);
    EXPECT_EQ(vibrations_, (std::vector<int>{250, 250}));
    ASSERT_EQ(profile().heath, 100);
    tick();
    // Two sharks at 1 * 0.9 each take 1.8, leaving 98.2. The tick began at exactly 100, where
    // bleeding is free; the next one adds its 0.05 and takes 1.85.
    EXPECT_NEAR(100 - profile().heath, 2 * 1 * 0.9, 1e-9) << "two bites; at full health no bleeding yet";
    const double before = profile().heath;
    tick();
    EXPECT_NEAR(before - profile().heath, 2 * 1 * 0.9 + 0.05, 1e-9) << "two bites and the bleeding";
    one.queue_free();
    tick();
    EXPECT_EQ(d.evil_ob, 1) << "a shark removed is a shark gone";
    const double later = profile().heath;
    tick();
    // One bite of 0.9 and the bleeding of 0.05. The bleeding doesn't depend on how many sharks are
    // left.
    EXPECT_NEAR(later - profile().heath, 0.9 + 0.05, 1e-9);
}

TEST_F(DiverRules, NoVibrationWhenItIsOff) {
    global.set_vibrate = false;
    diver& d = spawn({0, 170});
    tick();
    add_shark({0, 170});
    tick(2);
    // The contact still counts, so the empty list isn't due to a shark that was missed.
    EXPECT_EQ(d.evil_ob, 1);
    EXPECT_TRUE(vibrations_.empty());
}

TEST_F(DiverRules, DeathTellsWhetherTheAirOrTheWoundsWereTheEnd) {
    struct Case {
        const char* what;
        bool under;
        double heath, oxy;
        const char *first, *second;
    };
    const Case cases[] = {
        {"wounds with air left", false, -1, 50, "LC_GAME_OVER12", "LC_GAME_OVER13"},
        {"both gone", true, -1, -1, "LC_GAME_OVER10", "LC_GAME_OVER11"},
        {"out of air, the last of the strength goes", true, 0.05, 0, "LC_GAME_OVER10", "LC_GAME_OVER11"},
    };
    for (const Case& c : cases) {
        diver& d = spawn();
        if (c.under) gui_->water_diving.emit();
        profile().heath = c.heath;
        profile().oxy = c.oxy;
        // Clears the requests of the case before, so the count of 1 belongs to this death alone.
        reset_scene_requests();
        tick();
        EXPECT_EQ(global.game_over_status, "dead") << c.what;
        // rfind with position 0 can match only at the start, so this is a prefix test; whatever
        // follows the two lines of text is left open.
        EXPECT_EQ(global.game_over_info.rfind(tr(c.first) + "\n" + tr(c.second), 0), 0u) << c.what;
        EXPECT_EQ(scene_request_count(), 1) << c.what;
        EXPECT_EQ(last_scene_request(), "game/game_over") << c.what;
        EXPECT_TRUE(profile().rec_data.empty()) << c.what;
        d.queue_free();
        tick();
    }
}

TEST_F(DiverRules, LeavingTheSeaAtExactly5000EndsTheDiveWithAnAward) {
    diver& d = spawn({4990, 0});
    tick();
    EXPECT_EQ(scene_request_count(), 0) << "4990 px out is still the sea";
    // sqrt(3000² + 4000²) is exactly 5000, with no rounding, so this shows that the limit itself
    // already counts as outside.
    d.skelet_diver()->position = {3000, 4000};  // 5000 px from the centre
    tick();
    EXPECT_EQ(global.game_over_status, "dead");
    EXPECT_EQ(global.game_over_info.rfind(tr("LC_GAME_OVER14"), 0), 0u);
    EXPECT_NE(std::find(profile().rec_data.begin(), profile().rec_data.end(), "achiv1"),
              profile().rec_data.end());
    EXPECT_EQ(scene_request_count(), 1);
}

TEST_F(DiverRules, DyingOutThereInTheSameTickIsADeathWithoutTheAward) {
    // Both endings are due in the same tick. Death is the one that counts: its text is shown, the
    // award is withheld, and only one scene is requested.
    diver& d = spawn({5200, 0});
    profile().heath = -1;
    tick();
    EXPECT_EQ(scene_request_count(), 1) << "one dive end only";
    EXPECT_EQ(global.game_over_info.rfind(tr("LC_GAME_OVER12"), 0), 0u);
    EXPECT_TRUE(profile().rec_data.empty());
    (void)d;
}

TEST_F(DiverRules, MeetingTheTargetEntersTheOutroAndTheDiverLeaves) {
    global.sp_coin_target = 200;
    diver& d = spawn();
    profile().shipscore = 199;
    tick();
    EXPECT_EQ(global.singleplayer, 1);
    // The handle is taken while the diver exists; d must not be used after the next tick.
    engine::Handle<engine::Node2D> h = d.handle<engine::Node2D>();
    // Reaching the target is enough, it need not be passed: 199 of 200 goes on, 200 of 200 ends
    // the dive.
    profile().shipscore = 200;
    tick();
    EXPECT_EQ(global.singleplayer, 2);
    EXPECT_FALSE(h) << "removed at the end of that frame";
    // Unlike death or leaving the sea, this ending asks for no scene; it shows only in
    // singleplayer and in the diver's removal.
    EXPECT_EQ(scene_request_count(), 0);
}

TEST_F(DiverRules, WithoutKillingNothingEndsAndHarpoonsDoNotHurt) {
    global.debag_dont_kill = true;
    global.sp_coin_target = 10;
    // The cause of every ending is set up at once: 5100 px out, no air, negative health, and a
    // score of 20 against a target of 10. With killing off, none of them may take effect.
    diver& d = spawn({5100, 0});
    gui_->water_diving.emit();
    profile().oxy = -5;
    profile().heath = -2;
    profile().shipscore = 20;
    const double heath = profile().heath;
    tick(3);
    EXPECT_EQ(scene_request_count(), 0);
    EXPECT_EQ(global.singleplayer, 1);
    EXPECT_NEAR(profile().heath, heath, 1e-9) << "no loss for lack of air";
    EXPECT_TRUE(d.handle<engine::Node2D>());
}

TEST_F(DiverRules, AHarpoonHitHurtsAndBleedsUnlessKillingIsOff) {
    struct Case {
        const char* what;
        bool dont_kill;
        bool blood;
        double heath_after;
        int bursts;
    };
    const Case cases[] = {
        {"a hit", false, true, 30, 1},
        {"a hit without blood shown", false, false, 30, 0},
        {"killing off: marked, not hurt", true, true, 100, 0},
    };
    for (const Case& c : cases) {
        global.debag_dont_kill = c.dont_kill;
        global.set_blood = c.blood;
        profile().item4 = 0;
        profile().heath = 100;
        profile().bleeding = 0;
        diver& d = spawn({0, 170});
        tick();
        // A stand-alone body rather than a real harpoon: its kind and its layer are enough for the
        // diver to notice the hit. With a mask of 0 it looks for no contacts of its own.
        auto& harpoon = root_->emplace_child<engine::Body>("harpoon");
        harpoon.kind = "bullet";
        harpoon.add_circle(6);
        harpoon.position = {20, 170};
        harpoon.set_collision_layer(layers::bit(layers::kBullet));
        harpoon.set_collision_mask(0);
        tick();
        EXPECT_EQ(profile().item4, 1) << c.what;
        // With killing off, item4 still records the hit, but neither the bleeding nor the loss of
        // 70 health follows.
        EXPECT_EQ(profile().bleeding, c.dont_kill ? 0 : 1) << c.what;
        // One tick of bleeding is 0.05, so a tolerance of 0.06 lets one through but not two.
        EXPECT_NEAR(profile().heath, c.heath_after, 0.06) << c.what;  // a tick of bleeding may follow
        EXPECT_EQ(count_named("blood_exp"), c.bursts) << c.what;
        if (c.bursts > 0) {
            auto* burst = dynamic_cast<engine::Node2D*>(spawner().find_child("blood_exp"));
            ASSERT_NE(burst, nullptr) << "beside the diver";
            EXPECT_LT(burst->global_position().distance_to(d.skelet_diver()->global_position()), 2.0)
                << c.what;
        }
        harpoon.queue_free();
        d.queue_free();
        // The bursts hang beside the diver, not below it, so they don't go with it. One left over
        // would spoil the count of 0 expected in the next case.
        for (const auto& child : spawner().children())
            if (child->name() == "blood_exp") child->queue_free();
        tick();
    }
}

TEST_F(DiverRules, TheBurstGoesAwayByItself) {
    std::unique_ptr<engine::Node> burst = engine::PrefabRegistry::shared().instance(diver::kBloodBurst);
    ASSERT_NE(burst, nullptr);
    // Taken before the move, which leaves burst empty.
    engine::Handle<engine::Node> h = burst->handle();
    root_->add_child(std::move(burst));
    tick(60);
    EXPECT_TRUE(h) << "still spreading after a second";
    // 300 ticks in all, so the burst must have removed itself within 5 s.
    tick(240);
    EXPECT_FALSE(h);
}

TEST_F(DiverRules, EveryDeliveryCountsTheCarriedFindsAgainButTheCoinsOnce) {
    diver& d = spawn({0, 170});
    profile().selfscore = 7;
    profile().self_pearl = 1;
    tick();
    engine::Area& boat = add_area("ship", layers::kShip, {0, 170}, 60);
    // The first contact delivers: the 7 coins move over and the diver's count drops to 0. The
    // pearl is added to the boat's count, but the diver's own stays at 1.
    tick();
    EXPECT_TRUE(profile().lock_diving);
    EXPECT_EQ(profile().shipscore, 7);
    EXPECT_EQ(profile().selfscore, 0);
    EXPECT_EQ(profile().ship_pearl, 1);
    // Far enough away to break the contact, which releases the lock. Coming back is then a new
    // contact and a new delivery, raising ship_pearl from 1 to 2 while there are no coins left to
    // add.
    boat.position = {0, 900};
    tick();
    EXPECT_FALSE(profile().lock_diving);
    boat.position = {0, 170};
    tick();
    EXPECT_EQ(profile().ship_pearl, 2) << "the same pearl, delivered again";
    EXPECT_EQ(profile().shipscore, 7);
    EXPECT_EQ(profile().self_pearl, 1);
    (void)d;
}

TEST_F(DiverRules, FindsArePickedUpAtTheEndOfTheFrameAndChestsMarkTheBoat) {
    diver& d = spawn({0, 170});
    gui_->water_diving.emit();  // finds lie on the floor: only a diver under water reaches them
    tick();
    ASSERT_TRUE(profile().under_water);
    auto& coin = root_->emplace_child<Coin>(4);
    coin.position = {10, 170};
    // The coin removes itself in the tick that follows, so only the handle may be asked
    // afterwards.
    engine::Handle<engine::Node> coin_h = coin.handle();
    Chest::Contents contents;
    contents.coins = 12;
    contents.pearl = 1;
    auto& chest = root_->emplace_child<Chest>(contents);
    chest.position = {-10, 160};
    tick();
    EXPECT_FALSE(coin_h);
    // 4 from the coin and 12 from the chest, both met in the same tick.
    EXPECT_EQ(profile().selfscore, 16);
    EXPECT_EQ(profile().self_pearl, 1);
    EXPECT_EQ(profile().item6, 1);
    (void)d;
}

TEST_F(DiverRules, DropsNeedAStockAndLieAheadOrBehind) {
    struct Case {
        const char* what;
        // A function that picks the notice and a pointer to the stock's field let one loop body
        // serve all three items.
        engine::Signal<>& (*notice)(GUI&);
        double Profile::*stock;
        const char* node;
        double side;  // +1 ahead, -1 behind
    };
    const Case cases[] = {
        {"meat", [](GUI& g) -> engine::Signal<>& { return g.meat_down; }, &Profile::meat, "meat", +1},
        {"anchor", [](GUI& g) -> engine::Signal<>& { return g.anchor_down; }, &Profile::anchor, "anchor", -1},
        {"net", [](GUI& g) -> engine::Signal<>& { return g.network_down; }, &Profile::network, "network", -1},
    };
    for (const Case& c : cases) {
        diver& d = spawn({100, 200});
        tick();
        // An empty stock must neither make a node nor fall to -1.
        profile().*c.stock = 0;
        c.notice(*gui_).emit();
        EXPECT_EQ(count_named(c.node), 0) << c.what << " with an empty stock";
        EXPECT_EQ(profile().*c.stock, 0) << c.what;

        profile().*c.stock = 2;
        press(SDLK_LEFT);
        press(SDLK_UP);
        deliver();  // a keyboard diagonal: (-1, -1)
        // Read with no tick before the drop, so the diver hasn't moved on and the comparison can
        // be exact.
        const Vec2 at = d.skelet_diver()->global_position();
        c.notice(*gui_).emit();
        EXPECT_EQ(profile().*c.stock, 1) << c.what;
        auto* dropped = dynamic_cast<engine::Node2D*>(spawner().find_child(c.node));
        ASSERT_NE(dropped, nullptr) << c.what << " beside the diver";
        // The direction isn't brought to length 1: (-1, -1) puts the meat at (-100, -100) from the
        // diver and the anchor and the net at (+100, +100), about 141 px away.
        const Vec2 expected = at + Vec2{-1, -1} * (100.0 * c.side);
        EXPECT_NEAR(dropped->global_position().x, expected.x, 1e-9) << c.what;
        EXPECT_NEAR(dropped->global_position().y, expected.y, 1e-9) << c.what;
        release(SDLK_LEFT);
        release(SDLK_UP);
        dropped->queue_free();
        d.queue_free();
        tick();
    }
}

TEST_F(DiverRules, ADropThatCannotBeMadeKeepsTheItem) {
    // With the prefab gone the item can't be built. The stock must stay at 3, so an item may be
    // taken off only once its node exists.
    engine::PrefabRegistry::shared().remove("object/item/meat");
    diver& d = spawn();
    tick();
    profile().meat = 3;
    gui_->meat_down.emit();
    EXPECT_EQ(profile().meat, 3);
    (void)d;
}

TEST_F(DiverRules, TheDiveToggleSwitchesTheSurfaceLayerTheShadowsAndTheDrawOrder) {
    diver& d = spawn();
    engine::Body& body = *d.skelet_diver();
    // Used after the spawn and again after surfacing: a full dive has to bring back exactly the
    // state the diver started in.
    const auto surfaced = [&](const char* when) {
        EXPECT_FALSE(profile().under_water) << when;
        EXPECT_TRUE(body.get_collision_layer_bit(layers::kAboveWater)) << when;
        EXPECT_TRUE(body.get_collision_mask_bit(layers::kAboveWater)) << when;
        EXPECT_TRUE(body.get_collision_layer_bit(layers::kDiver)) << when;
        EXPECT_FALSE(d.skelet_shadow()->visible) << when;
        EXPECT_FALSE(d.emitter("puzirk")->emitting) << when;
        EXPECT_EQ(d.z_index, 0) << when;
        EXPECT_EQ(profile().anim_stat2, "above_water") << when;
    };
    surfaced("after start-up");
    // Noted at the surface to compare after the dive. Only the body gives up the above-water
    // layer; the contact area keeps its layer and mask.
    const uint32_t area_layer = d.A2D()->collision_layer(), area_mask = d.A2D()->collision_mask();

    gui_->water_diving.emit();
    EXPECT_TRUE(profile().under_water);
    EXPECT_FALSE(body.get_collision_layer_bit(layers::kAboveWater));
    EXPECT_FALSE(body.get_collision_mask_bit(layers::kAboveWater));
    EXPECT_TRUE(body.get_collision_layer_bit(layers::kDiver));
    EXPECT_TRUE(d.skelet_shadow()->visible);
    EXPECT_TRUE(d.emitter("puzirk")->emitting);
    // Below the default of 0, so a diver under water is drawn beneath what floats at the surface.
    EXPECT_EQ(d.z_index, -3);
    EXPECT_EQ(profile().anim_stat2, "under_water");
    EXPECT_EQ(d.A2D()->collision_layer(), area_layer) << "the area counts above and under water alike";
    EXPECT_EQ(d.A2D()->collision_mask(), area_mask);

    // Under the boat the toggle is ignored altogether: under_water stays true until the lock is
    // gone and the notice comes again.
    profile().lock_diving = true;
    gui_->water_diving.emit();
    EXPECT_TRUE(profile().under_water) << "no surfacing beneath the boat";
    profile().lock_diving = false;
    gui_->water_diving.emit();
    surfaced("after surfacing");
}

// Stones and wrecks lie on the floor: a diver under water slides along them, one at the surface swims
// over them.
class DiverOverStones : public ActorsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DiverOverStones, OnlyADiverUnderWaterMeetsTheFloor) {
    const bool under = GetParam();
    diver& d = spawn({1000, 0});
    if (under) gui_->water_diving.emit();
    tick();
    const Vec2 start = d.skelet_diver()->global_position();
    auto& stone = root_->emplace_child<engine::StaticBody>("stone");
    // 600 px tall across the path, so a diver heading straight along x can't slip round an end
    // within the test.
    stone.add_box({40, 600});
    stone.position = start + Vec2{150, 0};
    stone.set_collision_layer(layers::bit(layers::kFloor));
    stone.set_collision_mask(layers::bit(layers::kDiver));
    // The steering is written directly, without keys, so the heading stays the same for all 240
    // ticks.
    d.vect = {1, 0};
    d.onclick_pos = {1, 1};  // steered toward +x, through the stone
    for (int i = 0; i < 240; ++i) tick();
    const double x = d.skelet_diver()->global_position().x;
    if (under) {
        EXPECT_LT(x, stone.position.x) << "held by the stone";
    } else {
        // The stone reaches only 20 px to each side of its middle, so 100 px beyond it the diver
        // is well clear.
        EXPECT_GT(x, stone.position.x + 100) << "it swam over the stone";
    }
    // The reason for the two outcomes: the body looks for the floor layer only while it is under
    // water.
    EXPECT_EQ(d.skelet_diver()->get_collision_mask_bit(layers::kFloor), under);
}

INSTANTIATE_TEST_SUITE_P(Depths, DiverOverStones, ::testing::Values(true, false),
                         [](const auto& c) { return c.param ? "under_water" : "at_the_surface"; });

// The profile's position is where the body is after the tick's move, not where it was before.
TEST_F(DiverRules, ThePositionIsPublishedAfterTheMove) {
    diver& d = spawn({1000, 0});
    gui_->water_diving.emit();
    d.vect = {0, 1};
    d.onclick_pos = {1, 1};
    for (int i = 0; i < 30; ++i) {
        tick();
        // Compared exactly and after every tick: a position published before the move would lag
        // one step behind.
        EXPECT_EQ(profile().position, d.skelet_diver()->global_position()) << "tick " << i;
    }
    // Without real movement the comparisons above would also hold for a position published too
    // early.
    EXPECT_GT(profile().position.y, 20) << "it swam";
}

TEST_F(DiverRules, ANewDiverIsNotHeldUnderByTheLastOnesBoat) {
    // The lock is kept in the profile and so outlasts the diver that was under the boat. Every
    // spawn has to clear it, or the new diver could not surface.
    profile().lock_diving = true;
    spawn();
    EXPECT_FALSE(profile().lock_diving);
}

TEST_F(DiverRules, TheTargetMetBeneathTheBoatKeepsTheLockForTheOutro) {
    global.sp_coin_target = 5;
    spawn({0, 170});
    gui_->water_diving.emit();
    // Carried, not yet delivered: the contact with the boat turns these 5 coins into the score
    // that meets the target.
    profile().selfscore = 5;
    tick();
    add_area("ship", layers::kShip, {0, 170}, 60);
    tick();  // delivered: the target is met
    tick();  // the diver goes
    EXPECT_EQ(global.singleplayer, 2);
    // The diver's removal also ends its contact with the boat. That must not release the lock the
    // way swimming clear of the boat does.
    EXPECT_TRUE(profile().lock_diving);
    EXPECT_TRUE(profile().under_water);
}

TEST_F(DiverRules, NobodySignedInLeavesTheDiverInert) {
    // Emptied before the spawn, so the diver finds no profile when it enters the scene.
    global.players.clear();
    global.self_data.reset();
    diver& d = spawn();
    EXPECT_FALSE(d.is_active());
    press(SDLK_RIGHT);
    deliver();
    gui_->water_diving.emit();
    gui_->meat_down.emit();
    // Keys, notices, contacts and ticks are all tried in turn; each of these ways in has to stop
    // before it needs a profile.
    add_shark({0, 170});
    tick(5);
    EXPECT_EQ(d.onclick_pos, Vec2(0, 0));
    EXPECT_EQ(d.evil_ob, 0);
    // Nor may any of them create a profile as a side effect of looking for one.
    EXPECT_TRUE(global.players.empty());
    EXPECT_FALSE(global.player_add_heath.has_value()) << "not even the look was loaded";
}

}  // namespace
