// A whole dive of the scene with the real diver and boat: the intro, diving, gathering coins laid on
// the diver's way, delivering them under the boat, the outro and the win.
#include <SDL2/SDL_keycode.h>

#include "dive_fixture.h"
#include "sea/coin.h"

namespace divetest {
namespace {

class WholeDiveScene : public DiveTest {
  protected:
    WholeDiveScene() {
        real_diver_ = true;
        real_ship_ = true;
    }
    void hold(int32_t key, int ticks) {
        tree_.push_input(engine::InputEvent::key_press(key));
        tick(ticks);
        tree_.push_input(engine::InputEvent::key_release(key));
        tick();
    }
};

TEST_F(WholeDiveScene, ADay0DiveGathersDeliversAndIsWon) {
    global.sp_day_change = 0;
    global.day_change(0);
    open();
    int ticks = 0;
    while (global.singleplayer == 0 && ticks < 5000) {
        tick();
        ++ticks;
    }
    ASSERT_EQ(global.singleplayer, 1);
    // The boat sets its course on its first tick and moves from the second: 3743 moves, then play.
    EXPECT_EQ(ticks, 3745);
    EXPECT_LT(game_->get_node_as<engine::Node2D>("ship/KB2D")->global_position().length(), 10);
    tick();
    EXPECT_TRUE(profile().under_water);

    // Six coins of 9 on the way down from the boat: more than the day's 50.
    for (int i = 0; i < 6; ++i) {
        auto& coin = game_->emplace_child<Coin>(9);
        coin.position = {0, 320.0 + 60 * i};
    }
    hold(SDLK_DOWN, 200);
    EXPECT_EQ(profile().selfscore, 54) << "every coin gathered on the way";
    EXPECT_EQ(text("coin/infocoin"), ": 54");
    EXPECT_EQ(at<engine::AnimationPlayer>("coin/Anim").current_animation(), "get");

    // Back up under the boat, which takes what the diver carries.
    for (int i = 0; i < 400 && global.singleplayer == 1; ++i) {
        if (i % 100 == 0) tree_.push_input(engine::InputEvent::key_press(SDLK_UP));
        tick();
    }
    tree_.push_input(engine::InputEvent::key_release(SDLK_UP));
    ASSERT_EQ(global.singleplayer, 2) << "the target delivered";
    EXPECT_EQ(profile().shipscore, 54);
    EXPECT_EQ(profile().selfscore, 0);
    tick();
    EXPECT_EQ(divers_made(), 0u) << "the diver left for the outro";
    EXPECT_EQ(game_->send_old, global.sp2d1_i);

    // The boat sails out to the edge; the day is won when it arrives.
    for (int i = 0; i < 20000 && scene_request_count() == 0; ++i) tick();
    EXPECT_EQ(last_scene_request(), "game/game_over");
    EXPECT_EQ(global.game_over_status, "win");
    EXPECT_EQ(profile().day, 1);
    EXPECT_EQ(global.sp_day_change, 1);
    EXPECT_EQ(global.sp_dive_result, 54) << "a first best time earns no bonus";
    EXPECT_GT(profile().rec_day0_time, 0);
}

}  // namespace
}  // namespace divetest
