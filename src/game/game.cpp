// The dive driver: the three phases of a dive, the typed dialog, the lighting and the storm.
#include "game/game.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "GUI/gui.h"
#include "GUI/hud_assets.h"
#include "engine/prefab.h"
#include "engine/scene_tree.h"
#include "engine/utf8.h"
#include "engine/widgets.h"
#include "global/dive_end_hold.h"
#include "global/dive_ledger.h"
#include "global/global.h"
#include "object/ship/ship.h"
#include "sea/divers.h"
#include "sea/water.h"

namespace {

using engine::Vec2;

// The intro's lines and the distances of the boat from the centre at which each starts. The boat
// sails in from 5000 px at 4/3 px a tick, and every trigger is 5000 less a multiple of 4, so the
// rounded distance meets each one on exactly one tick.
struct IntroSlot {
    int trigger;
    std::string Global::*name;
    std::string Global::*text;
};
const std::array<IntroSlot, 9> kIntro{{
    {5000, &Global::sp0d1_n, &Global::sp0d1_i},
    {4400, &Global::sp0d2_n, &Global::sp0d2_i},
    {3600, &Global::sp0d3_n, &Global::sp0d3_i},
    {3000, &Global::sp0d4_n, &Global::sp0d4_i},
    {2500, &Global::sp0d5_n, &Global::sp0d5_i},
    {2000, &Global::sp0d6_n, &Global::sp0d6_i},
    {1500, &Global::sp0d7_n, &Global::sp0d7_i},
    {1000, &Global::sp0d8_n, &Global::sp0d8_i},
    {500, &Global::sp0d9_n, &Global::sp0d9_i},
}};

// Where the outro takes the boat.
constexpr Vec2 kOutroEnd{5000, 0};

// Beyond this distance from the centre the scene darkens, in play by 0.3 and in the cutscenes by
// 0.4 grey levels a pixel.
constexpr double kLitRadius = 4000;

// Where the boat stands when a dive begins without its intro.
constexpr double kNoIntroHullX = ship::kStartWithoutIntro.x;

const char* portrait_for(const std::string& speaker) {
    if (speaker == tr("LC_SP_DIALOG21") || speaker == tr("LC_SP_DIALOG1")) return hud::kPortraitSkipper;
    if (speaker == tr("LC_SP_DIALOG65") || speaker == tr("LC_SP_DIALOG58")) return hud::kPortraitStranger;
    return hud::kPortraitPlayer;
}

}  // namespace

Game::Game() : engine::Node2D("Game") {
    join_dive(std::make_shared<DiveContext>());
}

Game::~Game() = default;

Divers* Game::divers() const {
    return divers_.get();
}

void Game::ready() {
    // The result screen tells what this dive earned against the profile as it stands now.
    note_dive_start();
    // A dive ends at the end of its tick: an ending asked for by any part during the tick waits until
    // the tree walk and the physics step are done.
    if (engine::SceneTree* t = tree()) {
        t->tick_started = [] { hold_dive_end(); };
        t->step_done = [] { apply_held_dive_end(); };
    }
    // The light the first tick would set, set now: a pause before that tick draws the sea as the
    // dive's first picture shows it.
    modrules();
}

void Game::exit_tree() {
    if (engine::SceneTree* t = tree()) {
        t->tick_started = nullptr;
        t->step_done = nullptr;
    }
    drop_dive_end_hold();
}

engine::Node2D* Game::hull() {
    return dive()->boat_hull.get();
}

GUI* Game::gui() {
    return gui_.get();
}

void Game::set_hull_x(double x) {
    if (auto* h = hull()) h->set_global_position({x, h->global_position().y});
}

void Game::process(double delta) {
    modrules();
    switch (global.singleplayer) {
        case 0:
            intro(delta);
            break;
        case 1:
            play(delta);
            break;
        case 2:
            outro(delta);
            break;
        default:
            break;
    }
}

void Game::intro(double delta) {
    if (!intro_runs()) {
        set_hull_x(kNoIntroHullX);
        sp_game(1);
        return;
    }
    // Without a boat there is nothing to wait for.
    const engine::Node2D* h = hull();
    const double d = h ? h->global_position().length() : 0.0;
    const double rd = std::round(d);
    for (const IntroSlot& slot : kIntro) {
        if (slot.trigger == rd) infoviev(global.*slot.name, global.*slot.text, delta);
    }
    if (d <= 10) {
        global.game_first_start = false;
        sp_game(1);
    }
}

void Game::play(double delta) {
    global.game_first_start = false;
    global.game_time_s += delta;
    if (std::round(global.game_time_s) != global.ship_move_pause) return;
    GUI* g = gui();
    if (g == nullptr) return;
    const bool harpoons = global.self_data && global.self_data->bullet > 0;
    g->infoviev(tr(harpoons ? "LC_GAME1" : "LC_GAME3"));
    if (!harpoons) g->tint_info(engine::Color{1, 0.25f, 0.2f, 1});
}

void Game::outro(double delta) {
    sp_game(2);
    const engine::Node2D* h = hull();
    const double e = h ? std::round(h->global_position().distance_to(kOutroEnd)) : 0.0;
    if (e > 1500) infoviev(global.sp2d1_n, global.sp2d1_i, delta);
    if (e <= 1500) infoviev(global.sp2d2_n, global.sp2d2_i, delta);
    if (e <= 10) {
        global.game_first_start = true;
        global.game_over(2, "");
    }
}

void Game::sp_game(int s) {
    if (s == memsp) return;
    Profile* p = global.self_data.get();
    if (s == 1) {
        // The diver first: the reset's good-mode roll reads the modifiers its look sets up.
        if (auto* d = divers_.get()) d->generate_diver();
        global.clear_global();
        global.singleplayer = 1;
        if (p != nullptr && p->rules != 0) {
            if (GUI* g = gui()) g->_on_diving_pressed();
            raise_start_game();
        }
    } else if (s == 2) {
        if (p != nullptr && p->under_water) {
            if (GUI* g = gui()) g->_on_diving_pressed();
        }
    }
    memsp = s;
}

void Game::modrules() {
    if (auto* storm = storm_.get()) {
        // The storm is heard whatever the sound setting says.
        if (!global.space_storm)
            storm->stop();
        else if (!storm->is_playing())
            storm->play();
    }
    const bool in_play = global.singleplayer == 1;
    double d = 0;
    if (in_play) {
        d = global.self_data ? global.self_data->position.length() : 0.0;
    } else if (global.singleplayer == 0 && !intro_runs()) {
        // No intro: this very tick puts the boat beside the centre, so the first picture is lit, not
        // dark from the edge of the sea the boat never sails from.
        d = std::abs(kNoIntroHullX);
    } else {
        // The boat's hull itself, which the boat copies to ship_position only at the end of its own
        // update: so the first picture of an intro is already dark, not lit for a frame.
        const engine::Node2D* h = hull();
        d = h ? h->global_position().length() : global.ship_position.length();
    }
    auto* tint = dynamic_cast<engine::WorldTint*>(mod_.get());
    auto* anim = anim_.get();
    if (d > kLitRadius) {
        if (anim) {
            anim->stop();
            anim->rewind();
        }
        grey = std::clamp(255 - (d - kLitRadius) * (in_play ? 0.3 : 0.4), 0.0, 255.0);
        const auto g = static_cast<float>(grey / 255.0);
        if (tint) tint->color = engine::Color{g, g, g, 1};
        return;
    }
    grey = 255;
    if (global.space_storm) {
        if (anim && !anim->is_playing()) anim->play("storm");
        return;
    }
    if (anim) {
        anim->stop();
        anim->rewind();
    }
    if (tint) tint->color = engine::Color::white();
}

// ---------------------------------------------------------------- the dialog typewriter

void Game::infoviev(const std::string& name, const std::string& tx, double del) {
    if (tx == send_old) return;
    GUI* g = gui();
    auto* info = g ? g->info_line() : nullptr;
    if (info != nullptr) {
        info->text = name + "\n\n";
        info->h_align = engine::HAlign::Left;
        info->tint = engine::Color::white();
    }
    send_old = tx;
    if (auto* foto = g ? g->portrait() : nullptr) foto->texture = portrait_for(name);
    // A newer line stops the one typing: its coroutine ends here and appends nothing more.
    typing_ = type_line(++line_serial_, tx, del);
}

engine::Task Game::type_line(std::uint64_t serial, std::string tx, double del) {
    for (std::size_t pos = 0; pos < tx.size();) {
        if (serial != line_serial_) co_return;
        GUI* g = gui();
        auto* info = g ? g->info_line() : nullptr;
        if (info == nullptr) co_return;
        if (global.singleplayer == 1) {
            info->text.clear();  // play has begun: the info line takes the box over
            co_return;
        }
        const std::size_t n = engine::utf8_char_length(tx, pos);
        info->text.append(tx, pos, n);
        pos += n;
        engine::Timer* timer = type_timer_.get();
        if (timer == nullptr) co_return;
        timer->start(del > 0 ? del : engine::kTickSeconds);
        co_await engine::wait_for(*timer);
    }
}

void Game::inspect(nlohmann::ordered_json& f) const {
    f["memsp"] = memsp;
    f["send_old"] = send_old;
}

// ---------------------------------------------------------------- the scene

void Game::build() {
    const std::shared_ptr<DiveContext>& dive = dive_context();
    const engine::PrefabRegistry& prefabs = engine::PrefabRegistry::shared();
    // Each part is handed the dive before it enters the tree: its start-up may already use it.
    auto add = [&](std::unique_ptr<engine::Node> part) -> engine::Node& {
        hand_dive(*part, dive);
        return add_child(std::move(part));
    };
    auto& gui = static_cast<GUI&>(add(std::make_unique<GUI>()));
    gui_ = gui.handle<GUI>();
    dive->hud = gui.handle();
    if (auto ship = prefabs.instance("object/ship/ship")) add(std::move(ship));
    auto& divers = static_cast<Divers&>(add(std::make_unique<Divers>()));
    divers_ = divers.handle<Divers>();
    auto& water = static_cast<WaterLayer&>(add(std::make_unique<WaterLayer>()));
    dive->water = water.handle<WaterLayer>();
    if (auto sea = prefabs.instance("sea/sea")) add(std::move(sea));
    auto& anim = emplace_child<engine::AnimationPlayer>("Anim");
    anim.load(kStormAnimations);
    anim_ = anim.handle<engine::AnimationPlayer>();
    auto& storm = emplace_child<engine::SoundPlayer>(kStormSound);
    storm.set_name("Audio2");
    storm_ = storm.handle<engine::SoundPlayer>();
    mod_ = emplace_child<engine::WorldTint>("Mod").handle();
    auto& typewriter = emplace_child<engine::Timer>("typewriter");
    typewriter.one_shot = true;
    type_timer_ = typewriter.handle<engine::Timer>();
}

std::unique_ptr<engine::Node> make_dive_scene() {
    auto game = std::make_unique<Game>();
    game->build();
    return game;
}

void register_dive_prefab() {
    engine::PrefabRegistry::shared().add(Game::kPrefab, [] { return make_dive_scene(); });
}
