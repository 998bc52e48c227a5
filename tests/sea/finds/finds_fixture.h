#pragma once
// The dive scene with the real sea, boat and diver, run headless without a renderer, opened straight
// into play (no intro) with no sharks about, so that the finds can be watched on their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GUI/gui.h"
#include "app/game_setup.h"
#include "app/key_bindings.h"
#include "engine/input.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "game/game.h"
#include "global/global.h"
#include "global/scene_request.h"
#include "object/diver/diver.h"
#include "sea/divers.h"
#include "sea/find_tuning.h"
#include "sea/finds.h"
#include "test_dirs.h"

namespace findstest {

using engine::Vec2;

class FindsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_dir_ = use_fresh_data_dir("finds");
        ::setenv("DEEPHAUL_DEVICE_ID", "finds-tests", 1);
        ::setenv("DEEPHAUL_SEED", "11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);

        global = Global{};
        global.player_name = "Marin";
        global.player_mail = "marin@example.org";
        global.load_first_game();
        global.self_data->rules = 1;
        engine::set_visible_screen_size({1280, 720});
        engine::Input::shared().release_all();
        install_default_bindings();
        set_scene_request_hook({});
        reset_scene_requests();
        register_game_prefabs();
    }

    void TearDown() override {
        engine::Input::shared().release_all();
        reset_scene_requests();
        std::error_code ignored;
        std::filesystem::remove_all(data_dir_, ignored);
    }

    /// Opens a dive of `day` in play; with `bare`, the day lays out no coins or chests of its own.
    void open(int day, bool bare = false) {
        global.sp_day_change = day;
        global.day_change(day);
        global.shark_max = 0;
        global.debag_dont_kill = true;  // long waits under water, out of breath
        if (bare) {
            global.ob_coin_max = 0;
            global.chest_max = 0;
        }
        global.game_first_start = false;
        global.singleplayer = 0;
        tree_.change_scene(make_dive_scene());
        tree_.tick();
        game_ = dynamic_cast<Game*>(tree_.current_scene());
        ASSERT_NE(game_, nullptr);
        tick();
        ASSERT_EQ(global.singleplayer, 1);
        ASSERT_TRUE(profile().under_water) << "play begins under water";
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) tree_.tick();
    }
    void seconds(double s) { tick(static_cast<int>(s * 60.0 + 0.5)); }

    Profile& profile() const { return *global.self_data; }
    sea::Finds& finds() const { return *game_->get_node_as<sea::Finds>("sea/finds"); }
    engine::Body& body() const {
        auto* d = dynamic_cast<::diver*>(game_->get_node_as<Divers>("divers")->diver().get());
        if (d == nullptr || d->skelet_diver() == nullptr) throw std::runtime_error("no diver");
        return *d->skelet_diver();
    }
    /// Puts the diver's body at `at` (world pixels), where it stays while nothing steers it.
    void put_diver(Vec2 at) { body().set_global_position(at); }
    /// Dives or surfaces through the HUD's notice, as the dive button does.
    void set_under_water(bool under) {
        if (profile().under_water != under) game_->get_node_as<GUI>("GUI")->water_diving.emit();
        ASSERT_EQ(profile().under_water, under);
    }

    engine::SceneTree tree_;
    Game* game_ = nullptr;
    std::filesystem::path data_dir_;
};

}  // namespace findstest
