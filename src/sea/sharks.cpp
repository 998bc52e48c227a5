/*
 * Once a tick process() gathers one picture of the sea (diver, seeing and escape radii, meat, the
 * parent's place) into a SeaView, hands it to the living Shark children in turn, then counts them
 * and writes the totals to the globals. The child nodes are the only list of sharks, so populating
 * and respawning both work by adding children. The picture points at locals of process() and at
 * the bait list, so it holds only for the tick that built it.
 */
#include "sea/sharks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/random.h"
#include "global/global.h"
#include "sea/meat.h"
#include "sea/scenery.h"
#include "sea/shark.h"
#include "sea/shark_tuning.h"

namespace sea {

namespace {

using engine::Vec2;
namespace tune = shark_tuning;

// The scenery tells where its wrecks lie once it knows; until then there are none to guard.
template <class S>
std::vector<Vec2> wrecks_of(S& scenery) {
    // This has to be a template: only with a dependent type does a missing wrecks() select the
    // other branch instead of failing to compile.
    if constexpr (requires { scenery.wrecks(); }) {
        return scenery.wrecks();
    } else {
        return {};
    }
}

// A point drawn evenly over the ring between radii r0 and r1 about the centre.
Vec2 in_ring(double r0, double r1) {
    const double a = engine::rng().uniform(0, 2 * std::numbers::pi);
    // Area grows with the square of the radius, so the square is drawn evenly; drawing r itself
    // would crowd points toward the inner edge. Between 800 and 4300, half the points fall beyond
    // about 3090.
    const double r = std::sqrt(engine::rng().uniform(r0 * r0, r1 * r1));
    return Vec2::from_angle(a) * r;
}

double draw_size() {
    return engine::rng().uniform(tune::kSizeMin, tune::kSizeMax);
}

}  // namespace

Sharks::Sharks() : engine::Node2D("sharks") {
    auto& audio = emplace_child<engine::SoundPlayer>(kKillSound);
    audio.set_name("audio_kill");
    audio_kill_ = audio.handle<engine::SoundPlayer>();
}

void Sharks::play_kill() {
    if (global.set_sound)
        if (engine::SoundPlayer* a = audio_kill_.get()) a->play();
}

std::vector<Vec2> Sharks::wrecks() const {
    // A list given by set_wrecks wins even when it is empty; the scenery is asked only if none was
    // given.
    if (wrecks_) return *wrecks_;
    if (Scenery* scenery = scenery_.get()) return wrecks_of(*scenery);
    return {};
}

Shark& Sharks::add_shark(Vec2 at, double size, bool guard, double guard_radius) {
    auto& s = emplace_child<Shark>("shark", size);
    s.position = at;
    s.rotation = engine::rng().uniform(-std::numbers::pi, std::numbers::pi);
    s.set_home(at, guard, guard_radius);
    return s;
}

void Sharks::populate() {
    populated_ = true;
    const int n = std::max(0, global.shark_max);
    const std::vector<Vec2> wrecks = this->wrecks();
    const double guard_radius = global.shark_sunken_ship_find_radius;
    // Integer division rounds the cap down: 2 wrecks and 14 sharks give min(6, 4) = 4 guards,
    // dealt out below to wrecks 0, 1, 0, 1. With fewer than 3 sharks there are no guards.
    const int guards = wrecks.empty() ? 0 : std::min<int>(tune::kGuardsPerWreck * int(wrecks.size()), n / 3);
    for (int i = 0; i < n; ++i) {
        if (i < guards) {
            const Vec2 wreck = wrecks[std::size_t(i) % wrecks.size()];
            // Around the wreck, clear of its hull.
            // One draw a statement, so every compiler draws in the same order.
            const double ring = engine::rng().uniform(tune::kGuardRingMin, tune::kGuardRingMax);
            const Vec2 at = wreck + Vec2::from_angle(engine::rng().uniform(0, 2 * std::numbers::pi)) * ring *
                                        guard_radius;
            // add_shark makes the starting point the home, so this second set_home is what ties
            // the guard to its wreck's middle.
            add_shark(at, draw_size()).set_home(wreck, true, guard_radius);
        } else {
            // One draw a statement: the order of a call's arguments is the compiler's to choose.
            const double size = draw_size();
            add_shark(in_ring(tune::kClearingRadius, tune::kSpreadRadius), size);
        }
    }
}

void Sharks::add_bait(Meat& meat) {
    baits_.push_back(meat.handle<Meat>());
}

std::vector<Shark*> Sharks::sharks() const {
    std::vector<Shark*> out;
    for (const auto& c : children())
        if (auto* s = dynamic_cast<Shark*>(c.get()); s && !s->is_dead()) out.push_back(s);
    return out;
}

double Sharks::see_radius(bool hidden, bool bleeding) {
    // hi is raised to lo because std::clamp needs ordered bounds. With bounds 300 and 500 and a
    // radius of 400, bleeding gives min(800, 500) = 500, and hiding then halves that to 250, below
    // lo.
    const double lo = global.shark_find_radius_min, hi = std::max(lo, double(global.shark_find_radius_max));
    double r = std::clamp(double(global.shark_find_radius), lo, hi);
    if (bleeding) r = std::max(r, std::min(r * tune::kBloodFactor, hi));
    return hidden ? r * (1.0 - tune::kHideShare) : r;
}

void Sharks::join_dive(const std::shared_ptr<DiveContext>& dive) {
    DivePart::join_dive(dive);
    if (dive) dive->sharks = handle<Sharks>();
}

void Sharks::ready() {
    if (auto* sea = dynamic_cast<Sea*>(parent())) {
        sea->started.connect(*this, [this] { start(); });
        // The sea may have started before this node became ready, and the signal alone would then
        // leave the sharks not hunting.
        if (sea->has_started()) start();
    }
}

void Sharks::process(double delta) {
    if (!populated_ && auto_populate) populate();
    ++ticks_;

    const std::optional<DiverView> diver = diver_source_ ? diver_source_() : find_diver(dive());
    Shark::SeaView view;
    view.diver = diver ? &*diver : nullptr;
    if (diver) {
        view.player = diver->position;
    } else if (global.self_data) {
        view.player = global.self_data->position;
    }
    view.hunting = hunting_;
    if (hunting_) hunted_ += delta;
    view.hunted_seconds = hunted_;
    const bool hidden = diver && (diver->hidden || global.player_add_hide.value_or(0) == 1);
    // A diver in play bleeds in its profile until it is bandaged.
    const bool bleeding = diver && global.self_data && global.self_data->bleeding >= 1;
    view.see_radius = see_radius(hidden, bleeding);
    // Hiding is left out on purpose of the escape distance: a radius of 400 and a day factor of
    // 1.5 give 600, hidden or not.
    view.escape_radius =
        tune::kDayEscapeFactor[tune::day_slot(global.sp_day_change)] * see_radius(false, bleeding);
    // Far sharks must lie well out of the view, however far the camera shows.
    double zoom = 1;
    if (global.debag_zoom_max > 0) {
        zoom = global.debag_zoom_max;
    } else if (global.self_data) {
        zoom = global.self_data->zoom * global.player_add_zoom.value_or(1.0);
    }
    // A view of 1920 at zoom 2 gives 960 * 2 + 400 = 2320; at zoom 1 the sum is 1360 and the fixed
    // 1500 holds.
    view.far_distance = std::max(tune::kFarDistance, 0.5 * global.game_screen_view * zoom + tune::kFarMargin);
    std::erase_if(baits_, [](const engine::Handle<Meat>& h) { return !h || h->is_gone(); });
    view.baits = &baits_;
    view.tick = ticks_;
    const engine::Node2D::GlobalPlace here = global_place();
    view.parent = &here;

    int chasing = 0;
    int warning = 0;  // chasing, or close enough to touch the diver soon
    int alive = 0;
    std::uint32_t index = 0;
    // Killed sharks stay among the children until the frame ends, hence the check before the step,
    // and again after it for one that died during its step. New sharks are added after this loop,
    // since that changes the list being walked.
    for (const auto& c : children()) {
        auto* s = dynamic_cast<Shark*>(c.get());
        if (s == nullptr || s->is_dead()) continue;
        view.index = index++;
        s->step(view);
        if (s->is_dead()) continue;
        ++alive;
        if (s->is_chasing()) ++chasing;
        if (s->warns()) ++warning;
    }
    chasing_ = hunting_ ? chasing : 0;
    global.shark_indication = hunting_ ? warning : 0;
    global.shark_i = alive;

    // A killed shark is replaced after a while, out of the player's sight.
    if (populated_ && alive < global.shark_max) {
        respawn_ += delta;
        if (respawn_ >= tune::kRespawnSeconds) {
            // One timer serves all losses, so two missing sharks take about 50 s to replace. It
            // restarts before the search: if all 16 points lie too near the player, the next try
            // comes 25 s later.
            respawn_ = 0;
            for (int tries = 0; tries < 16; ++tries) {
                const Vec2 at = in_ring(tune::kClearingRadius, tune::kSpreadRadius);
                if (at.distance_to(view.player) < view.far_distance) continue;
                add_shark(at, draw_size());
                break;
            }
        }
    } else {
        respawn_ = 0;
    }
}

void Sharks::exit_tree() {
    global.shark_indication = 0;
}

void Sharks::inspect(nlohmann::ordered_json& fields) const {
    const std::vector<Shark*> all = sharks();
    int far = 0, guards = 0, lurking = 0;
    for (const Shark* s : all) {
        far += s->is_far();
        guards += s->is_guard();
        lurking += s->is_lurking();
    }
    fields["count"] = all.size();
    fields["chasing"] = chasing_;
    fields["lurking"] = lurking;
    fields["hunting"] = hunting_;
    fields["guards"] = guards;
    fields["far"] = far;
    fields["baits"] = baits_.size();
}

}  // namespace sea
