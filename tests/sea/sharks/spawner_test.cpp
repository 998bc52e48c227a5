// The day's sharks: how many, where, who guards the wrecks, replacements; and the sharks in the real
// dive scene, hunting only once the sea's play-time life has begun.
#include "app/game_setup.h"
#include "engine/random.h"
#include "game/game.h"
#include "global/collision_layers.h"
#include "sea/shark_tuning.h"
#include "sharks_fixture.h"

namespace sharktest {
namespace {

namespace tune = shark_tuning;

class SpawnDay : public SharksTest, public ::testing::WithParamInterface<int> {};

TEST_P(SpawnDay, TheSpawnerMakesTheDaysSharksOutOfTheClearing) {
    // The day has to be set before the first tick with auto_populate on, because that tick makes
    // the sharks and SetUp had left the spawner off.
    global.day_change(GetParam());
    sharks_->auto_populate = true;
    tick();
    const std::vector<Shark*> all = sharks_->sharks();
    EXPECT_EQ(int(all.size()), global.shark_max);
    for (const Shark* s : all) {
        const double r = s->global_position().length();
        // Positions are read after a whole tick, so both edges of the ring leave 10 px of slack.
        EXPECT_GE(r, tune::kClearingRadius - 10);
        EXPECT_LE(r, tune::kSpreadRadius + 10);
        EXPECT_FALSE(s->is_guard()) << "no wrecks, no guards";
    }
    tick(5);
    EXPECT_EQ(int(sharks_->count()), global.shark_max) << "made once";
}

INSTANTIATE_TEST_SUITE_P(Days, SpawnDay, ::testing::Range(0, 10),
                         [](const auto& c) { return "day" + std::to_string(c.param); });

TEST_F(SharksTest, SomeSharksGuardTheWrecks) {
    global.day_change(8);  // 30 sharks
    const std::vector<Vec2> wrecks{{3200, 0}, {-1000, -3100}};
    // The wrecks replace the empty list from SetUp and must be in place before the tick that
    // spawns, since guards get their homes then.
    sharks_->set_wrecks(wrecks);
    sharks_->auto_populate = true;
    tick();
    int guards[2] = {0, 0};
    for (const Shark* s : sharks_->sharks()) {
        if (!s->is_guard()) continue;
        // A guard that is not at the first wreck is provisionally put down to the second; the
        // assertion below then stops the test if its home is neither.
        const int w = s->home() == wrecks[0] ? 0 : 1;
        ASSERT_EQ(s->home(), wrecks[std::size_t(w)]) << "a guard lives at its wreck";
        EXPECT_LE(s->global_position().distance_to(s->home()), global.shark_sunken_ship_find_radius);
        ++guards[w];
    }
    EXPECT_EQ(guards[0], tune::kGuardsPerWreck);
    EXPECT_EQ(guards[1], tune::kGuardsPerWreck);
    // Guards are taken out of the day's total, not added to it: of 30 sharks, the two wrecks use
    // up 2 * kGuardsPerWreck.
    EXPECT_EQ(int(sharks_->count()), global.shark_max);
}

TEST_F(SharksTest, AGuardPatrolsWithinItsWrecksGround) {
    Shark& guard = add_shark({3200, 0});
    guard.set_home({3200, 0}, true, 600);
    place_diver({0, 0});
    double farthest = 0;
    // One minute at 60 ticks a second. start() is not called in this test, so no hunt can pull the
    // guard off its ground.
    for (int i = 0; i < 60 * 60; ++i) {
        tick();
        farthest = std::max(farthest, guard.global_position().distance_to({3200, 0}));
    }
    EXPECT_LE(farthest, 600 + 60);
    EXPECT_GT(farthest, 50) << "it does move about";
}

TEST_F(SharksTest, AKilledSharkIsReplacedLaterFarFromThePlayer) {
    global.day_change(0);
    sharks_->auto_populate = true;
    place_diver({0, 0});
    tick();
    ASSERT_EQ(int(sharks_->count()), global.shark_max);
    sharks_->sharks().front()->kill(Shark::Killer::none);
    tick();
    EXPECT_EQ(int(sharks_->count()), global.shark_max - 1);
    // One tick has already passed since the kill, so this stops 4 ticks short of kRespawnSeconds
    // and the next 10 end 6 ticks past it. The replacement must appear inside that window.
    tick(int(tune::kRespawnSeconds * 60) - 5);
    EXPECT_EQ(int(sharks_->count()), global.shark_max - 1);
    tick(10);
    ASSERT_EQ(int(sharks_->count()), global.shark_max);
    // Relies on a new shark going to the end of the list. The diver is at the origin, so the
    // length of the position is the distance to the player.
    EXPECT_GE(sharks_->sharks().back()->global_position().length(), tune::kFarDistance);
}

TEST_F(SharksTest, FarSharksPatrolOnTheCheapPath) {
    Shark& near = add_shark({500, 0});
    Shark& far = add_shark({3500, 0});
    place_diver({0, 0});
    tick(60 * 30);  // long enough for both to rest and patrol
    EXPECT_FALSE(near.is_far());
    EXPECT_TRUE(far.is_far());
    EXPECT_GT(far.global_position().distance_to({3500, 0}), 1.0) << "it still roams";
    EXPECT_LE(far.global_position().distance_to({3500, 0}), tune::kPatrolRange + 10);
    EXPECT_FALSE(far.get_node_as<engine::Sprite>("shadow")->visible);
}

// ---------------------------------------------------------------- the real dive scene

TEST_F(SharksTest, InTheDiveSceneSharksHuntOnlyAfterStartGame) {
    register_game_prefabs();
    profile().rules = 0;  // the rules panel is due: play begins, but the sea's life waits for it
    global.game_first_start = false;
    global.singleplayer = 0;
    global.day_change(3);
    tree_.change_scene(make_dive_scene());
    tick(2);
    auto* game = dynamic_cast<Game*>(tree_.current_scene());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(global.singleplayer, 1);
    // This is the scene's own sharks node, not the fixture's sharks_, so the auto_populate = false
    // from SetUp does not apply to it.
    auto* sharks = game->get_node_as<sea::Sharks>("sea/sharks");
    ASSERT_NE(sharks, nullptr);
    EXPECT_EQ(int(sharks->count()), global.shark_max);
    EXPECT_FALSE(sharks->hunting());

    // Under water beside a shark: still nobody hunts.
    auto* d = dynamic_cast<::diver*>(game->get_node_as<Divers>("divers")->diver().get());
    ASSERT_NE(d, nullptr);
    // _on_GUI_water_diving switches between surface and depth, so calling it for a diver already
    // under water would bring it up.
    if (!profile().under_water) d->_on_GUI_water_diving();
    ASSERT_TRUE(profile().under_water);
    sharks->add_shark(d->skelet_diver()->global_position() + Vec2{200, 0});
    tick(30);
    EXPECT_EQ(global.shark_indication, 0);

    game->raise_start_game();
    tick();
    EXPECT_TRUE(sharks->hunting());
    EXPECT_GE(global.shark_indication, 1);
    // shark_indication is global and outlives the dive scene, so it has to be cleared when the
    // sharks leave.
    tree_.change_scene(std::make_unique<engine::Node>("empty"));
    tick();
    EXPECT_EQ(global.shark_indication, 0) << "no sharks, no count";
}

}  // namespace
}  // namespace sharktest

namespace sharktest {
namespace {

TEST_F(SharksTest, ASharkHeldUpByAStoneGoesAnotherWay) {
    // A wall of stone between the shark and its home.
    auto& stone = root_->emplace_child<engine::StaticBody>("stone");
    stone.add_box({40, 3000});
    stone.position = {2300, 0};
    stone.set_collision_layer(layers::bit(layers::kFloor));
    stone.set_collision_mask(layers::bit(layers::kShark));
    Shark& shark = add_shark({2200, 0});
    shark.rotation = 0;
    shark.set_home({2600, 0});
    shark.go_home();
    place_diver({2000, 500});  // near: the shark steers (nobody hunts yet)
    // The limit of 600 only ends the loop for a shark that stays stuck; the check below demands
    // fewer than 200 ticks.
    const int took = tick_until([&] { return shark.state() != Shark::State::home; }, 600);
    EXPECT_LT(took, 200) << "it does not press against the stone for long";
    // Arriving at its home at x 2600 might also end the home state, so the position has to rule
    // out a shark that passed the wall.
    EXPECT_LT(shark.global_position().x, 2300) << "it never went through";
}

}  // namespace
}  // namespace sharktest
