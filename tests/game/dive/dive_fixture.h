#pragma once
// The dive scene run headless without a renderer, with a small stand-in for the boat (a "ship" whose
// hull KB2D sails the intro and outro courses) and the real diver or none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GUI/gui.h"
#include "app/key_bindings.h"
#include "engine/canvas.h"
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
#include "object/actors.h"
#include "test_dirs.h"

namespace divetest {

using engine::Vec2;

/// The boat as the driver sees it: a hull that starts at (-5000, 0), sails to the centre at 4/3 px a
/// tick in the intro and to (5000, 0) in the outro, and tells the store where it is.
class StandInShip : public engine::Node2D, public DivePart {
  public:
    static inline double outro_speed = 5.0;  // px a tick
    bool sailing = true;                     // tests stop it to hold the boat where they put it

    StandInShip() : engine::Node2D("ship") {
        auto& hull = emplace_child<engine::Node2D>("KB2D");
        hull.position = {-5000, 0};
        hull_ = hull.handle<engine::Node2D>();
    }
    engine::Node2D& hull() const { return *hull_.get(); }
    void join_dive(const std::shared_ptr<DiveContext>& dive) override {
        DivePart::join_dive(dive);
        dive->boat_hull = hull_;
    }
    int moves = 0;

    void process(double) override {
        engine::Node2D& h = hull();
        if (sailing && global.singleplayer != 1) {
            const Vec2 target = global.singleplayer == 2 ? Vec2{5000, 0} : Vec2{0, 0};
            const double step = global.singleplayer == 2 ? outro_speed : 4.0 / 3.0;
            const Vec2 to = target - h.position;
            if (to.length() > 1e-9) {
                h.position += to.length() <= step ? to : to.normalized() * step;
                ++moves;
            }
        }
        global.ship_position = h.global_position();
        if (global.singleplayer != 1 && global.self_data) global.self_data->position = global.ship_position;
    }

  private:
    engine::Handle<engine::Node2D> hull_;
};

/// The HUD's notices as they were raised.
struct Notices {
    int heath_exp = 0, meat_down = 0, anchor_down = 0, network_down = 0, water_diving = 0;
};

class DiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_dir_ = use_fresh_data_dir("dive");
        ::setenv("DEEPHAUL_DEVICE_ID", "dive-tests", 1);
        ::setenv("DEEPHAUL_SEED", "7", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // a device that plays nothing, but plays

        global = Global{};
        global.player_name = "Marin";
        global.player_mail = "marin@example.org";
        global.load_first_game();
        global.self_data->rules = 1;
        global.sp_day_change = 3;
        global.day_change(3);

        engine::set_visible_screen_size({1280, 720});
        engine::set_ui_scale(0);
        engine::Input::shared().release_all();
        install_default_bindings();
        engine::set_sound_clock(engine::SoundClock::Game);
        set_scene_request_hook({});
        reset_scene_requests();

        auto& prefabs = engine::PrefabRegistry::shared();
        register_actor_prefabs();
        if (!real_ship_) prefabs.add("object/ship/ship", [] { return std::make_unique<StandInShip>(); });
        if (!real_diver_) prefabs.remove("object/diver/diver");
        prefabs.remove("sea/sea");
    }

    void TearDown() override {
        engine::Input::shared().release_all();
        engine::set_sound_clock(engine::SoundClock::Real);
        engine::set_visible_screen_size({1280, 720});
        set_scene_request_hook({});
        reset_scene_requests();
        std::error_code ignored;
        std::filesystem::remove_all(data_dir_, ignored);
    }

    /// Builds the dive scene and makes it the tree's scene (one bare tick, as the app does).
    void open() {
        global.singleplayer = 0;  // as every dive scene opens, the last one's end having reset it
        tree_.change_scene(make_dive_scene());
        tree_.tick();
        game_ = dynamic_cast<Game*>(tree_.current_scene());
        ASSERT_NE(game_, nullptr);
        notices_ = {};
        GUI& g = gui();
        g.heath_exp.connect(g, [this] { ++notices_.heath_exp; });
        g.meat_down.connect(g, [this] { ++notices_.meat_down; });
        g.anchor_down.connect(g, [this] { ++notices_.anchor_down; });
        g.network_down.connect(g, [this] { ++notices_.network_down; });
        g.water_diving.connect(g, [this] { ++notices_.water_diving; });
        if (real_diver_) return;
        // Without a diver: what it would do on the notices the HUD's rules rely on.
        g.meat_down.connect(g, [] { global.self_data->meat -= 1; });
        g.water_diving.connect(g, [] {
            Profile& p = *global.self_data;
            if (!p.under_water)
                p.under_water = true;
            else if (!p.lock_diving)
                p.under_water = false;
        });
    }
    /// Opens a dive that skips the intro: play from the first tick.
    void open_in_play() {
        global.game_first_start = false;
        open();
        tick();
        ASSERT_EQ(global.singleplayer, 1);
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) tree_.tick();
    }
    void press(engine::InputEvent e) {
        tree_.push_input(e);
        tick();
    }

    Profile& profile() const { return *global.self_data; }
    GUI& gui() const { return *game_->get_node_as<GUI>("GUI"); }
    StandInShip& ship() const { return *game_->get_node_as<StandInShip>("ship"); }
    engine::Node2D& hull() const { return ship().hull(); }
    /// How many divers the spawner made.
    std::size_t divers_made() const { return game_->get_node("divers")->child_count(); }
    template <class T = engine::Node2D>
    T& at(const std::string& path) const {
        T* n = gui().get_node_as<T>(path);
        if (n == nullptr) throw std::runtime_error("no " + path);
        return *n;
    }
    std::string text(const std::string& path) const { return at<engine::Label>(path).text; }
    std::string info() const { return text("infotext/info"); }
    engine::ImageButton& button(const std::string& name) const {
        return at<engine::ImageButton>("but_panel/" + name);
    }
    /// The screen-pixel centre of a HUD widget.
    Vec2 centre_of(const engine::Widget& w) const { return w.to_global(w.size * 0.5); }
    void click(const engine::Widget& w) {
        const Vec2 p = centre_of(w);
        tree_.push_input(engine::InputEvent::touch_press(0, p));
        tree_.push_input(engine::InputEvent::touch_release(0, p));
        tick();
    }

    engine::SceneTree tree_;
    Game* game_ = nullptr;
    Notices notices_;
    /// The real diver at play entry (set in a test's constructor); otherwise none, and the fixture does
    /// what it would do on the HUD's notices.
    bool real_diver_ = false;
    /// The real boat (set in a test's constructor); otherwise the stand-in.
    bool real_ship_ = false;
    std::filesystem::path data_dir_;
};

}  // namespace divetest
