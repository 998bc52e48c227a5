#pragma once
// The real dive scene of a day run headless in this process, with the bot at the controls; tests place
// coins, chests and sharks of their own where they want them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "app/key_bindings.h"
#include "engine/input.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "engine/widgets.h"
#include "game/game.h"
#include "global/global.h"
#include "global/scene_request.h"
#include "test_dirs.h"
#include "tools/autoplay.h"

namespace bottest {

using engine::Vec2;

class BotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_dir_ = use_fresh_data_dir("sea_bot");
        ::setenv("DEEPHAUL_DEVICE_ID", "sea-bot-tests", 1);
        engine::set_visible_screen_size({1280, 720});
        engine::set_ui_scale(0);
        engine::Input::shared().release_all();
        install_default_bindings();
        engine::set_sound_clock(engine::SoundClock::Game);
        register_game_prefabs();
        set_scene_request_hook([this](const std::string& prefab) { tree_.change_scene_to_prefab(prefab); });
        reset_scene_requests();
    }

    void TearDown() override {
        engine::Input::shared().release_all();
        engine::set_sound_clock(engine::SoundClock::Real);
        set_scene_request_hook({});
        reset_scene_requests();
        std::error_code ignored;
        std::filesystem::remove_all(data_dir_, ignored);
    }

    /// A first game's player diving on `day`: the dive scene in place, the bot ready.
    void open(int day, std::uint64_t seed = 1) {
        engine::set_session_seed(seed);
        global = Global{};
        global.player_name = "bot";
        global.player_mail = "bot@example.org";
        global.load_first_game();
        global.sp_day_change = day;
        global.day_change(day);
        if (no_sharks_) global.shark_max = 0;  // only the test's own sharks about
        tree_.change_scene_to_prefab(Game::kPrefab);
        tree_.tick();
        game_ = dynamic_cast<Game*>(tree_.current_scene());
        ASSERT_NE(game_, nullptr);
        autoplay::Options o;
        o.day = day;
        o.seed = seed;
        o.max_ticks = max_ticks_;
        o.escape_by_surfacing = surfacing_;
        bot_ = std::make_unique<autoplay::Bot>(o);
    }

    /// Runs bot and tree until the bot is done or `ticks` more have run; then() is called every tick.
    template <class Each>
    void run(std::uint64_t ticks, Each then) {
        for (std::uint64_t i = 0; i < ticks && !bot_->done(); ++i) {
            bot_->act(tree_, t_);
            tree_.tick();
            ++t_;
            then();
        }
    }
    void run(std::uint64_t ticks) {
        run(ticks, [] {});
    }
    /// Runs until play has begun (the intro skipped, the rules closed).
    void run_to_play() {
        for (int i = 0; i < 2000 && autoplay::look(tree_, false).screen != autoplay::Sight::Screen::play; ++i)
            run(1);
        ASSERT_EQ(autoplay::look(tree_, false).screen, autoplay::Sight::Screen::play);
    }

    /// A node put straight into the dive scene at a world point.
    template <class T, class... A>
    T& place(Vec2 at, A&&... args) {
        auto& n = game_->emplace_child<T>(std::forward<A>(args)...);
        n.position = at;
        return n;
    }

    engine::SceneTree tree_;
    Game* game_ = nullptr;
    std::unique_ptr<autoplay::Bot> bot_;
    std::uint64_t t_ = 0;
    std::uint64_t max_ticks_ = autoplay::kDefaultMaxTicks;
    bool surfacing_ = false;
    bool no_sharks_ = false;
    std::filesystem::path data_dir_;
};

}  // namespace bottest
