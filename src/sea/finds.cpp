#include "sea/finds.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_tree.h"
#include "global/global.h"
#include "sea/find_tuning.h"
#include "sea/sea.h"

namespace sea {

namespace t = find_tuning;
using engine::Vec2;

Finds::Finds() : engine::Node2D("finds") {}

void Finds::ready() { lay_out(); }

void Finds::lay_out() {
    engine::Random& rng = engine::rng();
    const std::vector<CoinSpot> spots = lay_out_coins(global.ob_coin_max, rng);
    coins_.resize(spots.size());
    for (std::size_t i = 0; i < spots.size(); ++i) place_coin(i, spots[i].position, spots[i].worth);

    for (const ChestSpot& s : lay_out_chests(global.chest_max, rng))
        add_chest(s.position, s.contents).rotation = rng.uniform(-0.6, 0.6);
}

Coin& Finds::add_coin(Vec2 at, int worth) {
    coins_.emplace_back();
    place_coin(coins_.size() - 1, at, worth);
    return *coins_.back().node.get();
}

Chest& Finds::add_chest(Vec2 at, const ChestContents& contents) {
    auto& chest = emplace_child<Chest>(contents);
    chest.position = at;
    chest.set_live(chests_live_);
    chest.set_shown(0);
    const std::size_t i = chests_.size();
    chests_.push_back({chest.handle<Chest>(), false});
    chest.picked.connect(*this, [this, i] {
        chests_[i].picked = true;
        ++chests_picked_;
    });
    return chest;
}

void Finds::place_coin(std::size_t i, Vec2 at, int worth) {
    auto& coin = emplace_child<Coin>(worth);
    coin.position = at;
    CoinRecord& r = coins_[i];
    r.place = at;
    r.worth = coin.worth();
    r.state = State::lying;
    r.cell = CoinGrid::cell_of(at);
    r.node = coin.handle<Coin>();
    r.speed = 0;
    r.due = -1;
    grid_.insert(i, r.cell);
    coin.set_live(live_block_.contains(r.cell));
    coin.picked.connect(*this, [this, i] { on_coin_picked(i); });
    worth_lying_ += r.worth;
}

void Finds::on_coin_picked(std::size_t i) {
    CoinRecord& r = coins_[i];
    if (r.state == State::lying) {
        grid_.remove(i, r.cell);
    } else if (r.state == State::drifting) {
        drifting_.erase(std::remove(drifting_.begin(), drifting_.end(), i), drifting_.end());
    } else {
        return;
    }
    r.state = State::picked;
    r.node = {};
    worth_lying_ -= r.worth;
    ++picked_;
    if (global.ob_coin_gen) {
        r.due = clock_ + engine::rng().uniform(t::kRegrowMin, t::kRegrowMax);
        coming_back_.push_back(i);
    }
}

void Finds::process(double delta) {
    clock_ += delta;
    std::optional<DiverView> seen = find_diver(*this);
    if (seen) seen->position = to_local(seen->position);  // the finds' own space (the sea's, in a dive)
    const DiverView* diver = seen && seen->under_water ? &*seen : nullptr;
    const double radius = global.self_data ? std::max(0.0, global.self_data->coin_find_radius) : 0.0;

    // Drifting coins first: one the diver left behind rests where it is, in the cells still live.
    drift(diver, radius, delta);
    if (diver != nullptr) attract(*diver, radius);
    set_live_block(diver != nullptr ? CoinGrid::block_around(diver->position, kLiveReach) : CoinGrid::Block{});
    show_chests(seen ? &*seen : nullptr, delta);
    if (!coming_back_.empty()) come_back();
}

void Finds::drift(const DiverView* diver, double radius, double delta) {
    for (std::size_t k = drifting_.size(); k-- > 0;) {
        const std::size_t i = drifting_[k];
        CoinRecord& r = coins_[i];
        Coin* coin = r.node.get();
        if (coin == nullptr) {  // taken away by something else: it is no longer there to find
            drifting_[k] = drifting_.back();
            drifting_.pop_back();
            r.state = State::picked;
            worth_lying_ -= r.worth;
            continue;
        }
        const Vec2 to = diver != nullptr ? diver->position - coin->position : Vec2{};
        const double distance = to.length();
        if (diver == nullptr || distance > radius * t::kDriftLetGo) {
            drifting_[k] = drifting_.back();
            drifting_.pop_back();
            rest(i, *coin);
            continue;
        }
        r.speed = std::min(t::kDriftMaxSpeed, r.speed + t::kDriftAccel * delta);
        const double step = r.speed * delta;
        coin->position = step >= distance ? diver->position : coin->position + to * (step / distance);
    }
}

void Finds::rest(std::size_t i, Coin& coin) {
    CoinRecord& r = coins_[i];
    r.state = State::lying;
    r.speed = 0;
    r.place = coin.position;
    r.cell = CoinGrid::cell_of(r.place);
    grid_.insert(i, r.cell);
    coin.set_glint(false);
    coin.set_live(live_block_.contains(r.cell));
}

void Finds::attract(const DiverView& diver, double radius) {
    if (radius <= 0) return;
    const double r2 = radius * radius;
    std::vector<std::pair<std::size_t, CoinGrid::Cell>> caught;
    grid_.for_each(CoinGrid::block_around(diver.position, radius), [&](std::size_t i, CoinGrid::Cell c) {
        if ((coins_[i].place - diver.position).length_squared() <= r2) caught.emplace_back(i, c);
    });
    for (const auto& [i, cell] : caught) {
        CoinRecord& r = coins_[i];
        Coin* coin = r.node.get();
        if (coin == nullptr) continue;
        grid_.remove(i, cell);
        r.state = State::drifting;
        r.speed = 0;
        drifting_.push_back(i);
        coin->set_live(true);
        coin->set_glint(true);
    }
}

void Finds::set_live_block(CoinGrid::Block block) {
    if (block == live_block_) return;
    const CoinGrid::Block old = live_block_;
    live_block_ = block;
    auto switch_cells = [this](const CoinGrid::Block& from, const CoinGrid::Block& unless, bool on) {
        grid_.for_each(from, [&](std::size_t i, CoinGrid::Cell c) {
            if (unless.contains(c)) return;
            if (Coin* coin = coins_[i].node.get()) coin->set_live(on);
        });
    };
    switch_cells(old, block, false);
    switch_cells(block, old, true);
}

void Finds::show_chests(const DiverView* diver, double delta) {
    const bool live = diver != nullptr && diver->under_water;
    const double reach = std::max(0.0, static_cast<double>(global.chest_find_radius));
    for (ChestRecord& c : chests_) {
        Chest* chest = c.node.get();
        if (chest == nullptr || c.picked) continue;
        if (live != chests_live_) chest->set_live(live);
        const bool near = diver != nullptr && (chest->position - diver->position).length() <= reach;
        const double target = near ? 1.0 : 0.0;
        if (chest->shown() != target) {
            const double step = t::kChestFade * delta;
            chest->set_shown(near ? std::min(1.0, chest->shown() + step) : std::max(0.0, chest->shown() - step));
        }
    }
    chests_live_ = live;
}

void Finds::come_back() {
    const Sea* sea = find_sea(*this);
    if (sea != nullptr && !sea->has_started()) return;
    std::optional<DiverView> diver = find_diver(*this);
    if (diver) diver->position = to_local(diver->position);
    std::optional<engine::Rect> view;
    if (tree() != nullptr && tree()->last_view()) view = tree()->last_view()->grown(t::kRegrowViewMargin);
    engine::Random& rng = engine::rng();
    for (std::size_t k = coming_back_.size(); k-- > 0;) {
        const std::size_t i = coming_back_[k];
        if (coins_[i].due > clock_) continue;
        // A few tries for a place out of sight; failing that, the next tick tries again.
        for (int attempt = 0; attempt < 16; ++attempt) {
            const CoinSpot s = scattered_coin(rng);
            if (view && view->contains(to_global(s.position))) continue;
            if (diver && (s.position - diver->position).length() < t::kRegrowAway) continue;
            coming_back_[k] = coming_back_.back();
            coming_back_.pop_back();
            place_coin(i, s.position, s.worth);
            break;
        }
    }
}

Finds::Counts Finds::counts() const {
    Counts c;
    for (const CoinRecord& r : coins_) {
        if (r.state != State::picked) ++c.coins_left;
        if (r.state == State::drifting) ++c.coins_drifting;
    }
    c.coins_picked = picked_;
    c.coins_coming_back = static_cast<int>(coming_back_.size());
    c.worth_lying = worth_lying_;
    for (const ChestRecord& r : chests_)
        if (!r.picked) ++c.chests_left;
    c.chests_picked = chests_picked_;
    return c;
}

std::vector<Coin*> Finds::coins() const {
    std::vector<Coin*> out;
    for (const CoinRecord& r : coins_)
        if (Coin* c = r.node.get(); c != nullptr && r.state != State::picked) out.push_back(c);
    return out;
}

std::vector<Chest*> Finds::chests() const {
    std::vector<Chest*> out;
    for (const ChestRecord& r : chests_)
        if (Chest* c = r.node.get(); c != nullptr && !r.picked) out.push_back(c);
    return out;
}

void Finds::inspect(nlohmann::ordered_json& f) const {
    const Counts c = counts();
    f["coins_left"] = c.coins_left;
    f["coins_picked"] = c.coins_picked;
    f["coins_drifting"] = c.coins_drifting;
    f["coins_coming_back"] = c.coins_coming_back;
    f["worth_lying"] = c.worth_lying;
    f["chests_left"] = c.chests_left;
    f["chests_picked"] = c.chests_picked;
}

}  // namespace sea
