#pragma once
// A small sea for the sharks' tests, run headless without a renderer: a signed-in player, a root holding
// the sharks (none made unless asked) and, where a test wants one, the real diver made by its spawner;
// otherwise a stand-in diver the test places and dives or surfaces at will.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "global/body_helpers.h"
#include "global/global.h"
#include "object/actors.h"
#include "object/diver/diver.h"
#include "sea/divers.h"
#include "sea/drops.h"
#include "sea/sea.h"
#include "sea/shark.h"
#include "sea/sharks.h"

namespace sharktest {

using engine::Vec2;

class SharksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        data_dir_ = std::filesystem::path(DEEPHAUL_TEST_TMP) / "sea_sharks" /
                    (name + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(data_dir_);
        ::setenv("DEEPHAUL_DATA_DIR", data_dir_.c_str(), 1);
        ::setenv("DEEPHAUL_DEVICE_ID", "sharks-test-device", 1);
        ::setenv("DEEPHAUL_SEED", "11", 1);
        engine::seed_streams(11);  // the same sea whatever ran before in this process

        global = Global{};
        global.player_name = "Marin";
        global.player_mail = "marin@example.org";
        auto record = std::make_shared<Profile>();
        record->nickname = global.player_name;
        global.players[global.player_name] = record;
        global.self_data = record;
        global.singleplayer = 1;
        global.sp_coin_target = 100000;
        global.day_change(3);
        engine::set_visible_screen_size({1280, 720});
        global.screen_detect();
        body_helpers::vibration_device().os_name = [] { return std::string("Linux"); };
        body_helpers::vibration_device().vibrate = [](int) {};

        register_actor_prefabs();
        register_drop_prefabs();

        dive_ = std::make_shared<DiveContext>();
        root_ = &tree_.root().emplace_child<engine::Node2D>("world");
        sharks_ = &join(std::make_unique<sea::Sharks>());
        sharks_->auto_populate = false;
        sharks_->set_wrecks({});
        sharks_->set_diver_source([this]() -> std::optional<sea::DiverView> {
            if (real_diver_ != nullptr) {
                engine::Body* body = real_diver_->skelet_diver();
                if (body == nullptr) return std::nullopt;
                return sea::DiverView{body->global_position(), profile().under_water, profile().skin == 6};
            }
            return fake_;
        });
    }

    void TearDown() override {
        body_helpers::vibration_device() = {};
        global = Global{};
        std::error_code ignored;
        std::filesystem::remove_all(data_dir_, ignored);
    }

    Profile& profile() { return *global.players.at(global.player_name); }

    /// The stand-in diver at `at`, under water unless told otherwise.
    void place_diver(Vec2 at, bool under_water = true, bool hidden = false) {
        fake_ = sea::DiverView{at, under_water, hidden};
        profile().position = at;
    }
    void remove_diver() { fake_.reset(); }

    /// The real diver, made by its spawner with its body at `at`, under water.
    ::diver& spawn_diver(Vec2 at) {
        auto& spawner = join(std::make_unique<Divers>());
        auto* d = dynamic_cast<::diver*>(spawner.generate_diver().get());
        EXPECT_NE(d, nullptr);
        d->init(at);
        d->_on_GUI_water_diving();
        real_diver_ = d;
        return *d;
    }

    /// A shark at `at` that rests (and so holds still) until something draws it.
    Shark& add_shark(Vec2 at) {
        Shark& s = sharks_->add_shark(at, 1.0);
        shark_handles_.push_back(s.handle<Shark>());
        return s;
    }
    /// A node of the prefab added to the world at `at`.
    template <class T>
    T& drop(const char* prefab, Vec2 at) {
        std::unique_ptr<T> made = engine::PrefabRegistry::shared().instance_as<T>(prefab);
        EXPECT_NE(made, nullptr) << prefab;
        made->position = at;
        return join(std::move(made));
    }
    /// A part added to the world, handed the dive first (as the dive's own parts are).
    template <class T>
    T& join(std::unique_ptr<T> part) {
        hand_dive(*part, dive_);
        return root_->add_child(std::move(part));
    }

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) tree_.tick();
    }
    /// Ticks until `done` holds or `limit` ticks have passed; the ticks taken.
    template <class F>
    int tick_until(F done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            tree_.tick();
            ++n;
        }
        return n;
    }
    /// How many nodes of the tree bear this name.
    int count_named(const std::string& name) {
        int n = 0;
        std::vector<engine::Node*> stack{&tree_.root()};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            if (node->name() == name && !node->is_queued_for_deletion()) ++n;
            for (const auto& c : node->children()) stack.push_back(c.get());
        }
        return n;
    }

    engine::SceneTree tree_;
    std::shared_ptr<DiveContext> dive_;
    engine::Node2D* root_ = nullptr;
    sea::Sharks* sharks_ = nullptr;
    ::diver* real_diver_ = nullptr;
    std::optional<sea::DiverView> fake_;
    std::vector<engine::Handle<Shark>> shark_handles_;

  private:
    std::filesystem::path data_dir_;
};

}  // namespace sharktest
