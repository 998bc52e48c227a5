#pragma once
// A dive scene of the actors run headless without a renderer: the store of a signed-in player, a scene
// root holding the HUD `GUI` and the diver spawner `divers` (and the boat when asked), the game's key
// bindings, the actors' prefabs and small stand-ins for the sea's drop prefabs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GUI/gui.h"
#include "app/key_bindings.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "global/body_helpers.h"
#include "global/collision_layers.h"
#include "global/global.h"
#include "global/scene_request.h"
#include "object/actors.h"
#include "object/diver/diver.h"
#include "object/ship/bullet/bullet.h"
#include "object/ship/ship.h"
#include "sea/coin.h"
#include "sea/divers.h"
#include "test_dirs.h"

using engine::Vec2;

/// The drops the sea will make: here a plain node named after the item.
inline void register_drop_stand_ins() {
    auto& reg = engine::PrefabRegistry::shared();
    reg.add("object/item/meat", [] { return std::make_unique<engine::Node2D>("meat"); });
    reg.add("object/anchor/anchor", [] { return std::make_unique<engine::Node2D>("anchor"); });
    reg.add("object/network/network", [] { return std::make_unique<engine::Node2D>("network"); });
}

class ActorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_dir_ = use_fresh_data_dir("actors");
        ::setenv("DEEPHAUL_DEVICE_ID", "actors-test-device", 1);

        global = Global{};
        global.player_name = "Marin";
        global.player_mail = "marin@example.org";
        auto record = std::make_shared<Profile>();
        record->nickname = global.player_name;
        record->mail = global.player_mail;
        record->rules = 1;  // play without the HUD's rules panel, which takes every touch
        global.players[global.player_name] = record;
        global.self_data = record;
        // Play, with a target out of reach unless a test sets one.
        global.singleplayer = 1;
        global.sp_coin_target = 100000;
        engine::set_visible_screen_size({1280, 720});
        global.screen_detect();

        install_default_bindings();
        engine::Input::shared().release_all();
        register_actor_prefabs();
        register_drop_stand_ins();
        set_scene_request_hook({});
        reset_scene_requests();
        vibrations_.clear();
        body_helpers::vibration_device().os_name = [] { return std::string("Linux"); };
        body_helpers::vibration_device().vibrate = [this](int ms) { vibrations_.push_back(ms); };

        // The parts of a dive, meeting through a dive context as the dive driver's parts do.
        dive_ = std::make_shared<DiveContext>();
        root_ = &tree_.root().emplace_child<engine::Node2D>("Game");
        gui_ = &join(std::make_unique<GUI>());
        dive_->hud = gui_->handle();
    }

    void TearDown() override {
        body_helpers::vibration_device() = {};
        engine::Input::shared().release_all();
        reset_scene_requests();
        global = Global{};
        std::error_code ignored;
        std::filesystem::remove_all(data_dir_, ignored);
    }

    Profile& profile() { return *global.players.at(global.player_name); }

    /// The boat, made before the diver spawner as in the dive scene.
    ship& add_ship() { return join(engine::PrefabRegistry::shared().instance_as<ship>(ship::kPrefab)); }

    Divers& spawner() {
        if (!spawner_) spawner_ = &join(std::make_unique<Divers>());
        return *spawner_;
    }

    /// A diver made by the spawner, its body placed at `at`.
    diver& spawn(Vec2 at = Divers::kDiverStart) {
        engine::Handle<engine::Node2D> h = spawner().generate_diver();
        auto* d = dynamic_cast<diver*>(h.get());
        EXPECT_NE(d, nullptr);
        d->init(at);
        return *d;
    }

    /// A shark stand-in: a body tagged "shark" in the shark layer.
    engine::Body& add_shark(Vec2 at, double radius = 30) {
        auto& s = root_->emplace_child<engine::Body>("shark");
        s.kind = "shark";
        s.position = at;
        s.add_circle(radius);
        s.set_collision_layer(layers::bit(layers::kShark));
        s.set_collision_mask(0);
        return s;
    }

    /// An area of the given kind in the given layer (the boat's "ship" area, a find).
    engine::Area& add_area(const std::string& kind, int layer, Vec2 at, double radius = 30) {
        auto& a = root_->emplace_child<engine::Area>(kind);
        a.kind = kind;
        a.position = at;
        a.add_circle(radius);
        a.set_collision_layer(layers::bit(layer));
        a.set_collision_mask(0);
        return a;
    }

    /// A part added to the scene, handed the dive first.
    template <class T>
    T& join(std::unique_ptr<T> part) {
        hand_dive(*part, dive_);
        return root_->add_child(std::move(part));
    }

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) tree_.tick();
    }
    void press(int32_t key, bool repeat = false) {
        tree_.push_input(engine::InputEvent::key_press(key, repeat));
    }
    void release(int32_t key) { tree_.push_input(engine::InputEvent::key_release(key)); }
    /// Delivers the queued input (it arrives at the start of a tick) and runs that tick.
    void deliver() { tree_.tick(); }

    /// How many nodes of the tree bear this name.
    int count_named(const std::string& name) {
        int n = 0;
        std::vector<engine::Node*> stack{&tree_.root()};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            if (node == gui_) continue;  // the HUD has buttons of the same names
            if (node->name() == name && !node->is_queued_for_deletion()) ++n;
            for (const auto& c : node->children()) stack.push_back(c.get());
        }
        return n;
    }

    engine::SceneTree tree_;
    std::shared_ptr<DiveContext> dive_;
    engine::Node2D* root_ = nullptr;
    GUI* gui_ = nullptr;
    Divers* spawner_ = nullptr;
    std::vector<int> vibrations_;

  private:
    std::filesystem::path data_dir_;
};
