// The sea's scenery in a built dive scene, headless: each day's population, where things lie, the
// water layer's two looks, the shadows setting, clouds kept about the view, and solid stones and wrecks.
#include "sea/scenery.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/canvas.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "engine/sprite.h"
#include "game/game.h"
#include "global/collision_layers.h"
#include "global/global.h"
#include "object/grass/grass.h"
#include "sea/cloud.h"
#include "sea/floor.h"
#include "sea/sea.h"
#include "sea/shark.h"
#include "sea/water.h"
#include "sea/wave.h"
#include "test_dirs.h"

namespace {

using engine::Vec2;

class SceneryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_dir_ = use_fresh_data_dir("sea_scenery");
        ::setenv("DEEPHAUL_DEVICE_ID", "scenery-tests", 1);
        global = Global{};
        global.player_name = "Marin";
        global.player_mail = "marin@example.org";
        global.load_first_game();
        global.self_data->rules = 1;
        engine::set_visible_screen_size({1280, 720});
        engine::seed_streams(11);
        register_game_prefabs();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(data_dir_, ignored);
    }

    void open(int day) {
        global.sp_day_change = day;
        global.day_change(day);
        tree_.change_scene(engine::PrefabRegistry::shared().instance(Game::kPrefab));
        tree_.tick();
        game_ = dynamic_cast<Game*>(tree_.current_scene());
        ASSERT_NE(game_, nullptr);
        scenery_ = game_->get_node_as<sea::Scenery>("sea/scenery");
        water_ = game_->get_node_as<WaterLayer>("water");
        ASSERT_NE(scenery_, nullptr);
        ASSERT_NE(water_, nullptr);
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) tree_.tick();
    }
    engine::Node& part(const char* name) const { return *scenery_->find_child(name); }
    /// The children of a part of the scenery named `child`.
    template <class T = engine::Node2D>
    std::vector<T*> pieces(const char* of, const char* child = nullptr) const {
        std::vector<T*> out;
        for (const auto& c : part(of).children())
            if (child == nullptr || c->name() == child)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    engine::SceneTree tree_;
    Game* game_ = nullptr;
    sea::Scenery* scenery_ = nullptr;
    WaterLayer* water_ = nullptr;
    std::filesystem::path data_dir_;
};

// ---------------------------------------------------------------- each day's population

struct DayPopulation {
    int day;
    int stones, seaweed, clouds, wrecks, waves;
};
// The day table's columns; fish bones are 50 every day.
constexpr std::array<DayPopulation, 10> kDays{{
    {0, 50, 100, 0, 0, 0},
    {1, 60, 120, 2, 0, 0},
    {2, 75, 150, 5, 0, 0},
    {3, 75, 150, 10, 0, 0},
    {4, 75, 150, 20, 0, 0},
    {5, 75, 150, 20, 1, 0},
    {6, 150, 300, 20, 1, 0},
    {7, 75, 150, 50, 1, 0},
    {8, 75, 150, 25, 2, 120},
    {9, 100, 200, 25, 2, 120},
}};

class SceneryDays : public SceneryTest, public ::testing::WithParamInterface<DayPopulation> {};

TEST_P(SceneryDays, HoldsTheDaysPopulationInItsPlaces) {
    const DayPopulation want = GetParam();
    open(want.day);
    const sea::Scenery::Counts got = scenery_->counts();
    EXPECT_EQ(got.stones, want.stones);
    EXPECT_EQ(got.seaweed, want.seaweed);
    EXPECT_EQ(got.clouds, want.clouds);
    EXPECT_EQ(got.wrecks, want.wrecks);
    EXPECT_EQ(got.waves, want.waves);
    EXPECT_EQ(got.skeletons, 50);

    // The state dump reads the same counts.
    nlohmann::ordered_json fields;
    scenery_->inspect(fields);
    EXPECT_EQ(fields["stones"], want.stones);
    EXPECT_EQ(fields["seaweed"], want.seaweed);
    EXPECT_EQ(fields["clouds"], want.clouds);
    EXPECT_EQ(fields["wrecks"], want.wrecks);
    EXPECT_EQ(fields["waves"], want.waves);
    EXPECT_EQ(fields["skeletons"], 50);
    ASSERT_EQ(fields["wreck_positions"].size(), static_cast<std::size_t>(want.wrecks));

    // Wrecks lie between the two distances, their solid hulls where they are said to be.
    const std::vector<Vec2> wrecks = scenery_->wrecks();
    const auto hulls = pieces<engine::StaticBody>("wrecks", "wreck");
    ASSERT_EQ(hulls.size(), wrecks.size());
    for (std::size_t i = 0; i < wrecks.size(); ++i) {
        EXPECT_GE(wrecks[i].length(), global.space_sunken_ship_pos1);
        EXPECT_LE(wrecks[i].length(), global.space_sunken_ship_pos2);
        EXPECT_EQ(hulls[i]->global_position(), wrecks[i]);
        EXPECT_EQ(hulls[i]->kind, "wreck");
        EXPECT_EQ(fields["wreck_positions"][i][0], wrecks[i].x);
    }
    if (wrecks.size() == 2) {
        EXPECT_GT(wrecks[0].distance_to(wrecks[1]), 2 * sea::kWreckGround);
    }

    // Nothing lies in the start clearing, everything lies on the floor, and nothing on a wreck.
    auto check_place = [&](const engine::Node2D& n, double reach) {
        const Vec2 at = n.global_position();
        EXPECT_GT(at.length(), sea::kStartClearing + reach) << n.name() << " at " << at.x << "," << at.y;
        EXPECT_LT(at.length(), sea::kSceneryRadius) << n.name();
        for (const Vec2& w : wrecks) EXPECT_GT(at.distance_to(w), sea::kWreckGround) << n.name();
    };
    for (auto* stone : pieces<engine::StaticBody>("stones")) {
        EXPECT_EQ(stone->kind, "stone");
        EXPECT_TRUE(stone->get_collision_layer_bit(layers::kFloor));
        check_place(*stone, 20);
    }
    for (auto* plant : pieces<grass>("seaweed")) check_place(*plant, 0);
    ASSERT_EQ(global.skelet_data.size(), 50u);
    for (auto* bones : pieces("skeletons")) {
        check_place(*bones, 0);
        ASSERT_TRUE(global.skelet_data.count(bones->name())) << bones->name();
        EXPECT_EQ(global.skelet_data.at(bones->name()), bones->global_position());
    }
}

INSTANTIATE_TEST_SUITE_P(Days, SceneryDays, ::testing::ValuesIn(kDays),
                         [](const auto& c) { return "day" + std::to_string(c.param.day); });

// ---------------------------------------------------------------- the water layer

TEST_F(SceneryTest, TheSandReachesPastEveryViewOfTheLitSea) {
    open(9);
    const sea::LitFloor* floor = nullptr;
    for (const auto& c : scenery_->children())
        if (auto* f = dynamic_cast<const sea::LitFloor*>(c.get())) floor = f;
    ASSERT_NE(floor, nullptr);
    // The scene is black from 4850 px out in play and 4637.5 px in the cutscenes; a view reaches half a
    // 1280x720 screen's diagonal from its middle, 1.4 times that in the widest zoom a profile can have.
    const double widest_view = std::hypot(640.0, 360.0) * 1.4;
    EXPECT_GE(floor->half_size(), 4850 + widest_view);
}

// On a GPU the sand and its light are drawn afresh every frame rather than painted into a tile (a GPU
// waits whenever the drawing turns to a texture mid-frame): the same picture, and no texture painted.
TEST_F(SceneryTest, TheLitSandLooksTheSameDrawnAfreshAsFromItsPaintedTile) {
    open(9);
    tick(30);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    const auto frame = [&](bool premade, int& painted) {
        engine::Canvas canvas(renderer);
        canvas.set_output_surface(surface);
        canvas.set_premade_layers(premade);
        painted = 0;
        for (int i = 0; i < 3; ++i) {  // the pictures loaded, the tile painted whole
            canvas.render_frame(tree_.root());
            painted += canvas.stats().targets_painted;
        }
        const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
        return std::vector<std::uint32_t>(p, p + surface->h * surface->pitch / 4);
    };
    int painted_tile = 0, painted_afresh = 0;
    const std::vector<std::uint32_t> tiled = frame(true, painted_tile);
    const std::vector<std::uint32_t> afresh = frame(false, painted_afresh);
    EXPECT_GT(painted_tile, 0);
    EXPECT_EQ(painted_afresh, 0);
    ASSERT_EQ(tiled.size(), afresh.size());
    // Blended in another order (the net over the sand on the output, not in the tile): rounded apart
    // by a few levels a channel here and there, never a visible step.
    int worst = 0;
    double sum = 0;
    for (std::size_t i = 0; i < tiled.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int d = std::abs(static_cast<int>((tiled[i] >> shift) & 0xff) -
                                   static_cast<int>((afresh[i] >> shift) & 0xff));
            worst = std::max(worst, d);
            sum += d;
        }
    }
    EXPECT_LE(worst, 16);
    EXPECT_LT(sum / (3.0 * static_cast<double>(tiled.size())), 1.0) << "levels apart a channel on average";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST_F(SceneryTest, WaterSwitchesItsViewWithAFadeAndIgnoresOtherNames) {
    open(9);
    EXPECT_EQ(water_->view(), "above_water");
    EXPECT_EQ(water_->under_mix(), 0.0);
    auto clouds = pieces<engine::Sprite>("clouds", "cloud");
    auto crests = pieces<engine::Sprite>("waves", "crest");
    ASSERT_FALSE(clouds.empty());
    ASSERT_FALSE(crests.empty());
    auto shown = [](const std::vector<engine::Sprite*>& v) {
        int n = 0;
        for (auto* s : v) n += s->visible ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(clouds), static_cast<int>(clouds.size())) << "clouds show from above the water";

    struct Step {
        const char* asked;
        const char* view;  // after it
    };
    for (const Step& s : {Step{"under_water", "under_water"}, Step{"sideways", "under_water"},
                          Step{"", "under_water"}, Step{"Above_Water", "under_water"},
                          Step{"above_water", "above_water"}, Step{"under", "above_water"}}) {
        water_->watervisible(s.asked);
        EXPECT_EQ(water_->view(), s.view) << "after \"" << s.asked << "\"";
    }

    // Under water: the look goes over in about 0.4 s; clouds and wave crests fade out with it.
    water_->watervisible("under_water");
    tick(12);
    EXPECT_GT(water_->under_mix(), 0.3);
    EXPECT_LT(water_->under_mix(), 0.7);
    tick(13);
    EXPECT_EQ(water_->under_mix(), 1.0);
    EXPECT_EQ(shown(clouds), 0);
    EXPECT_EQ(shown(crests), 0);

    water_->watervisible("above_water");
    tick(25);
    EXPECT_EQ(water_->under_mix(), 0.0);
    EXPECT_EQ(shown(clouds), static_cast<int>(clouds.size()));
}

// ---------------------------------------------------------------- shadows

TEST_F(SceneryTest, ShadowsFollowTheSettingAndFallAwayFromTheSun) {
    for (bool shadows : {true, false}) {
        SCOPED_TRACE(shadows ? "shadows on" : "shadows off");
        global.set_shadow = shadows;
        open(8);
        const auto clouds = pieces<engine::Sprite>("clouds", "cloud");
        const auto cloud_shadows = pieces<engine::Sprite>("clouds", "shadow");
        const auto wreck_shadows = pieces<engine::Sprite>("wrecks", "shadow");
        EXPECT_EQ(cloud_shadows.size(), shadows ? clouds.size() : 0u);
        EXPECT_EQ(wreck_shadows.size(), shadows ? 2u : 0u);
        for (auto* plant : pieces<grass>("seaweed")) EXPECT_EQ(plant->shadow() != nullptr, shadows);
        // The sun stands up and to the right: a shadow lies down and to the left of what casts it.
        tick(3);
        for (std::size_t i = 0; i < cloud_shadows.size(); ++i) {
            const Vec2 d = cloud_shadows[i]->global_position() - clouds[i]->global_position();
            EXPECT_LT(d.x, 0);
            EXPECT_GT(d.y, 0);
            EXPECT_NEAR(d.length(), sea::Clouds::kShadowOffset.x, 1e-6);
            EXPECT_EQ(cloud_shadows[i]->scale, clouds[i]->scale);
        }
    }
}

// ---------------------------------------------------------------- clouds about the view

TEST_F(SceneryTest, CloudsDriftWithTheWindAndStayAboutTheView) {
    open(7);
    tick(2);
    auto* clouds = scenery_->get_node_as<sea::Clouds>("clouds");
    ASSERT_NE(clouds, nullptr);
    ASSERT_EQ(clouds->count(), 50);
    const Vec2 wind = clouds->velocity();
    EXPECT_NEAR(wind.length(), global.space_cloud_speed * 100, 1e-9);
    EXPECT_NEAR(wind.angle(), global.space_wave_direction.angle(), 1e-9);

    // Over a second, each cloud goes downwind (or came back on the other side of the neighbourhood).
    auto pictures = pieces<engine::Sprite>("clouds", "cloud");
    std::vector<Vec2> before;
    for (auto* p : pictures) before.push_back(p->position);
    tick(60);
    int downwind = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Vec2 moved = pictures[i]->position - before[i];
        if (moved.length() < 400) {
            EXPECT_GT(moved.x * wind.x + moved.y * wind.y, 0) << "cloud " << i;
            ++downwind;
        }
    }
    EXPECT_GT(downwind, 25);

    // The view far away: the clouds come about it at once, none is left behind.
    for (const Vec2 far : {Vec2{3000, -2500}, Vec2{-4200, 600}}) {
        tree_.prepare_frame({far.x - 640, far.y - 360, 1280, 720});  // as a frame drawn there tells
        tick();
        const engine::Rect box = sea::view_neighbourhood(*clouds, sea::Clouds::kMargin);
        int in_view = 0;
        for (auto* p : pictures) {
            EXPECT_TRUE(box.contains(p->position)) << p->position.x << "," << p->position.y;
            in_view += p->position.distance_to(far) < 1000 ? 1 : 0;
        }
        EXPECT_GT(in_view, 0) << "some clouds are about wherever the view goes ";
    }
}

// ---------------------------------------------------------------- solid floor things

TEST_F(SceneryTest, SwimmersAndSharksSlideAlongStonesAndWrecks) {
    open(9);
    const Vec2 stone = pieces<engine::StaticBody>("stones").front()->global_position();
    const Vec2 wreck = scenery_->wrecks().front();
    struct Swimmer {
        const char* what;
        bool shark;
    };
    for (const Swimmer s : {Swimmer{"diver", false}, Swimmer{"shark", true}}) {
        for (const Vec2 obstacle : {stone, wreck}) {
            SCOPED_TRACE(std::string(s.what) + (obstacle == stone ? " at a stone" : " at a wreck"));
            engine::Body* body = nullptr;
            if (s.shark) {
                body = &game_->emplace_child<Shark>();
            } else {
                body = &game_->emplace_child<engine::Body>("swimmer");
                body->set_collision_layer(layers::bit(layers::kDiver));
                body->set_collision_mask(layers::bit(layers::kFloor));
            }
            body->add_circle(20);
            body->position = obstacle + Vec2{-400, 0};
            // A shark may leave the sea by itself (it is its own to remove): held by a handle that tells.
            const engine::Handle<engine::Body> held = body->handle<engine::Body>();
            tick();
            // Straight at the obstacle's middle for two seconds: it never gets there.
            double closest = 1e9;
            for (int i = 0; i < 120 && held; ++i) {
                global.move_and_rotation(*held.get(), obstacle, 3, 1);
                tick();
                if (held) closest = std::min(closest, held->global_position().distance_to(obstacle));
            }
            EXPECT_GT(closest, 30);
            if (held) held->queue_free();
            tick();
        }
    }
}

}  // namespace

// Drifting things come back in at the far side of the box about the view: always inside it, never on
// its far edge, and untouched while inside.
TEST(WrapIntoBox, BringsAnyPointInsideTheBox) {
    const engine::Rect box{-100, 50, 400, 200};
    struct Case {
        engine::Vec2 p, expected;
    };
    const std::vector<Case> cases = {
        {{0, 100}, {0, 100}},                     // inside: as it is
        {{-100, 50}, {-100, 50}},                 // on the near edges: inside
        {{300, 250}, {-100, 50}},                 // on the far edges: the near ones
        {{310, 260}, {-90, 60}},                  // just past the far edges
        {{-110, 40}, {290, 240}},                 // just before the near edges
        {{1500, -750}, {-100 + 1600 % 400, 50}},  // many boxes away
        {{-100 - 1e-13, 50 - 1e-13}, {-100 - 1e-13 + 400, 50 - 1e-13 + 200}},
    };
    for (const auto& c : cases) {
        const engine::Vec2 w = sea::wrap_into_box(c.p, box);
        EXPECT_GE(w.x, box.x) << c.p.x;
        EXPECT_LT(w.x, box.x + box.w) << c.p.x;
        EXPECT_GE(w.y, box.y) << c.p.y;
        EXPECT_LT(w.y, box.y + box.h) << c.p.y;
        EXPECT_NEAR(w.x, c.expected.x, 1e-9) << c.p.x;
        EXPECT_NEAR(w.y, c.expected.y, 1e-9) << c.p.y;
    }
}
