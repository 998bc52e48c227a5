// The rules' screen switches reach a running scene tree only through the binding, and only while it lives.
#include "app/game_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/scene_tree.h"
#include "global/global.h"
#include "global/scene_request.h"

namespace {

class SceneRequestBindingTest : public ::testing::Test {
  protected:
    // Leaves "dive" standing as the current scene before the test body starts: the change is
    // followed by a tick, and requests are cleared last so that none from an earlier test is
    // pending. The prefab registry is shared by the whole program, so "test/result" stays
    // registered between tests.
    void SetUp() override {
        engine::PrefabRegistry::shared().add("test/result",
                                             [] { return std::make_unique<engine::Node>("result"); });
        tree_.change_scene(std::make_unique<engine::Node>("dive"));
        tree_.tick();
        reset_scene_requests();
    }
    void TearDown() override { reset_scene_requests(); }

    engine::SceneTree tree_;
};

TEST_F(SceneRequestBindingTest, ARequestReplacesTheSceneAtTheEndOfTheTick) {
    SceneRequestBinding binding(tree_);
    request_scene("test/result");
    ASSERT_EQ(tree_.current_scene()->name(), "dive");  // not before the tick ends
    tree_.tick();
    EXPECT_EQ(tree_.current_scene()->name(), "result");
}

TEST_F(SceneRequestBindingTest, NoSwitchOnceTheBindingIsGone) {
    { SceneRequestBinding binding(tree_); }
    // The binding was destroyed at the end of its own block, so this request is recorded but has
    // nobody to carry it to the tree.
    request_scene("test/result");
    tree_.tick();
    EXPECT_EQ(tree_.current_scene()->name(), "dive");
    EXPECT_EQ(last_scene_request(), "test/result");  // still remembered for whoever asks
}

TEST_F(SceneRequestBindingTest, AnUnknownScreenLeavesTheSceneStanding) {
    SceneRequestBinding binding(tree_);
    request_scene("test/no_such_screen");
    tree_.tick();
    EXPECT_EQ(tree_.current_scene()->name(), "dive");
}

TEST_F(SceneRequestBindingTest, TheDiveEndOpensTheResultScreen) {
    const auto dir = std::filesystem::path(DEEPHAUL_TEST_TMP) / "game_setup_dive_end";
    // Emptied first, so that nothing saved by an earlier run can be loaded; the environment is set
    // before load_first_game() for the same reason.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ::setenv("DEEPHAUL_DATA_DIR", dir.c_str(), 1);
    ::setenv("DEEPHAUL_DEVICE_ID", "game-setup-test", 1);
    // A bare node takes the place of the real screen; its name is what the check below looks for.
    engine::PrefabRegistry::shared().add("game/game_over",
                                         [] { return std::make_unique<engine::Node>("game_over"); });
    // `global` is shared by the whole program, so it is put back to its defaults before this test
    // fills it and again at its end.
    global = Global{};
    global.player_name = "Ann";
    global.player_mail = "ann@example.org";
    global.load_first_game();

    SceneRequestBinding binding(tree_);
    // No screen is named here: the switch has to come from the rules themselves, through the
    // binding.
    global.game_over(0, "");
    tree_.tick();
    EXPECT_EQ(tree_.current_scene()->name(), "game_over");
    global = Global{};
}

TEST(GamePrefabs, TheSeaweedIsRegistered) {
    register_game_prefabs();
    register_game_prefabs();  // a second call is harmless
    EXPECT_TRUE(engine::PrefabRegistry::shared().has("object/grass/grass"));
}

}  // namespace
