// The seaweed: its shape and size draws, its one-time shadow and its sway switch.
#include "object/grass/grass.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine/asset_root.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "global/global.h"

namespace {

// Plants pieces of seaweed in a small scene tree and checks what each one drew and built for
// itself. A piece has settled its variant, size, shadow and sway by the time it is in the tree, so
// settings and position must be in place before it is added. Ticks serve to show what changes
// afterwards: the sway does, the shadow does not. A fixed seed makes the random looks repeat from
// run to run.
class GrassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Global settings outlive a test, so each one starts from the defaults before changing
        // any.
        global = Global{};
        // The directory carries the test's name, so that tests do not share data, and setenv
        // overwrites the value an earlier test left.
        const auto dir =
            std::filesystem::path(DEEPHAUL_TEST_TMP) /
            ("grass_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        setenv("DEEPHAUL_DATA_DIR", dir.c_str(), 1);
        engine::looks_rng().seed(20240611);
        world_ = &tree_.root().emplace_child<engine::Node2D>("world");
    }

    grass& plant_at(Vec2 where) {
        auto piece = std::make_unique<grass>();
        // The shadow is placed once, as the piece joins the tree, so the position must be set
        // before add_child().
        piece->position = where;
        return world_->add_child(std::move(piece));
    }

    engine::SceneTree tree_;
    // Borrowed: the node belongs to the tree's root.
    engine::Node2D* world_ = nullptr;
};

TEST_F(GrassTest, EndVariantsComeHalfAsOftenAsTheMiddleOnes) {
    // The weights 1, 2, 2, 2, 2, 1 add up to 10, so an end variant gets a tenth of the 6000 pieces
    // and a middle one a fifth.
    constexpr int kPieces = 6000;
    std::array<int, 7> seen{};
    for (int i = 0; i < kPieces; ++i) {
        const int v = plant_at({double(i % 80) * 30, double(i / 80) * 30}).variant();
        // The range has to hold before the value is used as an index; slot 0 of the seven stays
        // unused.
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++seen[static_cast<std::size_t>(v)];
    }
    // Expected 600 for variants 1 and 6, 1200 for 2 to 5; the bands are about four standard deviations.
    for (int v : {1, 6}) {
        EXPECT_NEAR(seen[static_cast<std::size_t>(v)], 600, 95) << "variant " << v;
    }
    for (int v : {2, 3, 4, 5}) {
        EXPECT_NEAR(seen[static_cast<std::size_t>(v)], 1200, 125) << "variant " << v;
    }
}

TEST_F(GrassTest, PlantAndShadowShowTheVariantsAtlasCell) {
    // Written out here instead of taken from grass::kRegions, so that a changed entry there shows
    // up as a failure.
    const std::array<engine::Rect, 6> cells{{
        {0, 40, 199, 184},
        {220, 0, 204, 245},
        {430, 39, 218, 175},
        {4, 278, 172, 162},
        {188, 252, 236, 214},
        {448, 264, 202, 174},
    }};
    std::array<bool, 7> checked{};
    // Enough pieces to meet all six variants: with a chance of one in ten, an end variant is
    // missed 200 times running with a probability below one in a billion.
    for (int i = 0; i < 200; ++i) {
        grass& g = plant_at({double(i) * 40, 0});
        const engine::Rect expected = cells[static_cast<std::size_t>(g.variant() - 1)];
        ASSERT_TRUE(g.plant().region.has_value());
        EXPECT_EQ(*g.plant().region, expected);
        ASSERT_NE(g.shadow(), nullptr);
        ASSERT_TRUE(g.shadow()->region.has_value());
        EXPECT_EQ(*g.shadow()->region, expected);
        EXPECT_EQ(g.plant().texture, "object/grass/resourse/grass.png");
        checked[static_cast<std::size_t>(g.variant())] = true;
    }
    for (int v = 1; v <= 6; ++v) EXPECT_TRUE(checked[static_cast<std::size_t>(v)]) << "variant " << v;
}

TEST_F(GrassTest, SizeStaysInBoundsAndIsSharedByPlantAndShadow) {
    // Both start outside the allowed range, so the first draw replaces them.
    double smallest = 10, largest = 0;
    // A band of 0.02 at either end is about 2.2 % of the 0.9 wide range, so an even draw puts some
    // 67 of the 3000 pieces in each.
    for (int i = 0; i < 3000; ++i) {
        grass& g = plant_at({double(i) * 10, 5});
        const double k = g.size_factor();
        ASSERT_GE(k, 0.6);
        ASSERT_LE(k, 1.5);
        smallest = std::min(smallest, k);
        largest = std::max(largest, k);
        ASSERT_EQ(g.plant().scale, Vec2(k, k));
        ASSERT_NE(g.shadow(), nullptr);
        ASSERT_EQ(g.shadow()->scale, Vec2(k, k));
    }
    // The draw uses the whole range, not a corner of it.
    EXPECT_LT(smallest, 0.62);
    EXPECT_GT(largest, 1.48);
}

TEST_F(GrassTest, ShadowIsPlacedOnceAwayFromTheSunAndStaysWhateverTheDistance) {
    global.game_screen_view = 100;
    global.set_effect = false;  // a still plant, so its pose is the one the shadow copied
    auto profile = std::make_shared<Profile>();
    profile->position = {0, 0};
    // The map and self_data hold the same object, so the player's jump further down is seen
    // through both.
    global.players[global.player_name] = profile;
    global.self_data = profile;

    // Far beyond the shadow distance from the player, and turned with its container.
    auto& turned = world_->emplace_child<engine::Node2D>("turned");
    // The container's shift and turn make local and global coordinates differ, so a shadow placed
    // in the wrong ones would miss. Both are set before the piece is added.
    turned.position = {3000, 2000};
    turned.rotation = 0.4;
    auto piece = std::make_unique<grass>();
    piece->position = {10, 0};
    grass& g = turned.add_child(std::move(piece));

    ASSERT_NE(g.shadow(), nullptr);
    const Vec2 at = g.plant().global_position();
    const Vec2 u = (global.space_sun_pos - at).normalized();
    // The shadow lies 5 px from the plant, on the side away from the sun.
    const Vec2 expected = at - u * 5.0;
    EXPECT_NEAR(g.shadow()->global_position().x, expected.x, 1e-9);
    EXPECT_NEAR(g.shadow()->global_position().y, expected.y, 1e-9);
    EXPECT_NEAR(g.shadow()->global_rotation(), g.plant().global_rotation(), 1e-12);
    EXPECT_TRUE(g.shadow()->visible);
    // Down and to the left of the plant.
    EXPECT_LT(expected.x, at.x);
    // y grows downwards, so a larger y is lower on the screen.
    EXPECT_GT(expected.y, at.y);

    const Vec2 placed = g.shadow()->global_position();
    // The player jumps away, and ten ticks give any distance rule the chance to hide or move the
    // shadow.
    profile->position = {-9000, -9000};
    for (int i = 0; i < 10; ++i) tree_.tick();
    EXPECT_TRUE(g.shadow()->visible);
    EXPECT_EQ(g.shadow()->global_position(), placed);
}

TEST_F(GrassTest, ShadowsOffLeaveNoShadow) {
    global.set_shadow = false;
    grass& g = plant_at({0, 0});
    EXPECT_EQ(g.shadow(), nullptr);
    EXPECT_EQ(g.find_child("shadow"), nullptr);
    // The plant itself is unaffected.
    EXPECT_TRUE(g.plant().region.has_value());
    // Nor may a shadow be made later, once the piece is running.
    tree_.tick();
    EXPECT_EQ(g.find_child("shadow"), nullptr);
}

struct SwayCase {
    const char* name;
    bool effect;
    bool moves;
};

class GrassSwayTest : public GrassTest, public ::testing::WithParamInterface<SwayCase> {};

TEST_P(GrassSwayTest, SwaysOnlyWithEffectsOn) {
    global.set_effect = GetParam().effect;
    grass& g = plant_at({0, 0});
    EXPECT_EQ(g.anim().is_playing(), GetParam().moves);
    // Without effects the plant must stand in its rest pose at once, before any tick.
    if (!GetParam().moves) {
        EXPECT_EQ(g.anim().position(), 0.0);
        EXPECT_EQ(g.plant().rotation, 0.0);
        EXPECT_EQ(g.plant().offset, Vec2(0, 0));
    }
    std::vector<double> poses;
    for (int i = 0; i < 90; ++i) {
        tree_.tick();
        // Only the spread of the offsets is judged, not their curve, so the sway may be reshaped
        // as long as it covers more than 0.5 within 90 ticks.
        poses.push_back(g.plant().offset.x);
    }
    const auto [lo, hi] = std::minmax_element(poses.begin(), poses.end());
    if (GetParam().moves) {
        EXPECT_GT(*hi - *lo, 0.5) << "the sway should move the plant";
    } else {
        EXPECT_EQ(*lo, 0.0);
        EXPECT_EQ(*hi, 0.0);
        EXPECT_EQ(g.plant().offset, Vec2(0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, GrassSwayTest,
                         ::testing::Values(SwayCase{"on", true, true}, SwayCase{"off", false, false}),
                         case_names::CaseName{});

TEST_F(GrassTest, PrefabBuildsASeaweedPiece) {
    register_grass_prefab();
    register_grass_prefab();  // a second registration is harmless
    auto piece = engine::PrefabRegistry::shared().instance_as<grass>("object/grass/grass");
    ASSERT_NE(piece, nullptr);
    grass& g = world_->add_child(std::move(piece));
    EXPECT_GE(g.variant(), 1);
    EXPECT_LE(g.variant(), 6);
}

// A plain TEST without the fixture, since it opens the image files themselves and needs no tree.
TEST(GrassArt, AtlasesHoldEveryCell) {
    for (const char* asset : {grass::kAtlas, grass::kShadowAtlas}) {
        SDL_Surface* image = IMG_Load(engine::asset_path(asset).string().c_str());
        // A failed ASSERT leaves the function with nothing to free; the EXPECTs in the loop carry
        // on after a failure, so SDL_FreeSurface() is still reached.
        ASSERT_NE(image, nullptr) << asset << ": " << IMG_GetError();
        for (const engine::Rect& cell : grass::kRegions) {
            // An edge may coincide with the image's border. With the six cells listed further up,
            // an atlas must be at least 650 px wide (448 + 202) and 466 px high (252 + 214).
            EXPECT_LE(cell.right(), image->w) << asset;
            EXPECT_LE(cell.bottom(), image->h) << asset;
        }
        SDL_FreeSurface(image);
    }
}

}  // namespace
