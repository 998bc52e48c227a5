/*
 * Moves coins between three states and keeps the lists in step: a lying coin is in the grid, a
 * drifting one in drifting_, a picked one in neither, though it may wait in coming_back_. After
 * ready() lays everything out, each tick moves or rests drifting coins, catches new ones, shifts
 * the block of cells whose coins are nodes, fades the chests and brings back coins that are due. A
 * coin's node handle tells the field whether to draw it, and worth_lying_ is the sum over coins
 * not picked.
 */
#include "sea/finds.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/scene_tree.h"
#include "global/global.h"
#include "sea/find_tuning.h"
#include "sea/sea.h"

namespace sea {

namespace t = find_tuning;
using engine::Vec2;

Finds::Finds() : engine::Node2D("finds") {
    emplace_child<CoinFieldView>();
}

void Finds::ready() {
    lay_out();
    if (tree() != nullptr) tree()->add_frame_work(*this);
}

void Finds::lay_out() {
    engine::Random& rng = engine::rng();
    const CoinLayout layout = day_layout(global.sp_day_change);
    const std::vector<CoinSpot> spots = lay_out_coins(global.ob_coin_max, rng, layout);
    coins_.resize(spots.size());
    for (std::size_t i = 0; i < spots.size(); ++i) place_coin(i, spots[i].position, spots[i].worth);

    for (const ChestSpot& s : lay_out_chests(global.chest_max, rng, layout))
        add_chest(s.position, s.contents).rotation = rng.uniform(-0.6, 0.6);
}

std::size_t Finds::add_coin(Vec2 at, int worth) {
    coins_.emplace_back();
    place_coin(coins_.size() - 1, at, worth);
    return coins_.size() - 1;
}

Chest& Finds::add_chest(Vec2 at, const ChestContents& contents) {
    auto& chest = emplace_child<Chest>(contents);
    chest.position = at;
    chest.set_live(chests_live_);
    chest.set_shown(0);
    const std::size_t i = chests_.size();
    chests_.push_back({chest.handle<Chest>(), false});
    // The handler holds the index, not a reference, because chests_ may move its records as it
    // grows.
    chest.picked.connect(*this, [this, i] {
        chests_[i].picked = true;
        ++chests_picked_;
    });
    return chest;
}

// Coin i must not be in the grid or counted in worth_lying_ at this point, since both are added to
// without a check. New and returning coins both come through here, so every field is reset.
void Finds::place_coin(std::size_t i, Vec2 at, int worth) {
    CoinRecord& r = coins_[i];
    r.place = at;
    r.worth = std::clamp(worth, 1, 9);
    r.state = State::lying;
    r.cell = CoinGrid::cell_of(at);
    r.node = {};
    r.speed = 0;
    r.due = -1;
    grid_.insert(i, r.cell);
    worth_lying_ += r.worth;
    // set_live_block makes nodes only for cells that newly join the block, so a coin placed inside
    // it needs its node now.
    if (live_block_.contains(r.cell)) make_node(i);
}

Coin& Finds::make_node(std::size_t i) {
    CoinRecord& r = coins_[i];
    auto& coin = emplace_child<Coin>(r.worth);
    coin.position = r.place;
    coin.picked.connect(*this, [this, i] { on_coin_picked(i); });
    r.node = coin.handle<Coin>();
    return coin;
}

void Finds::drop_node(std::size_t i) {
    CoinRecord& r = coins_[i];
    if (Coin* coin = r.node.get()) coin->queue_free();
    r.node = {};
}

// The state tells which list holds the coin. A coin already picked returns early, so it is counted
// and taken off worth_lying_ once.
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
        // Picked at clock 100, it is due between 125 and 145.
        r.due = clock_ + engine::rng().uniform(t::kRegrowMin, t::kRegrowMax);
        coming_back_.push_back(i);
    }
}

void Finds::process(double delta) {
    clock_ += delta;
    std::optional<DiverView> seen = find_diver(dive());
    if (seen) seen->position = to_local(seen->position);  // the finds' own space (the sea's, in a dive)
    // A surfaced diver counts as none for coins: drifting ones come to rest and the live block
    // becomes empty. show_chests still gets the surfaced diver, so chests near it fade in but are
    // not live.
    const DiverView* diver = seen && seen->under_water ? &*seen : nullptr;
    const double radius = global.self_data ? std::max(0.0, global.self_data->coin_find_radius) : 0.0;

    // Drifting coins first: one the diver left behind rests where it is, an area still if it rests
    // near enough.
    drift(diver, radius, delta);
    // Catching happens within one radius and letting go beyond 1.5, so with a radius of 100 a coin
    // between 100 and 150 keeps its state instead of flickering. Caught coins leave the grid
    // before set_live_block runs, which therefore cannot drop their nodes.
    if (diver != nullptr) attract(*diver, radius);
    set_live_block(diver != nullptr ? CoinGrid::block_around(diver->position, kLiveReach)
                                    : CoinGrid::Block{});
    show_chests(seen ? &*seen : nullptr, delta);
    if (!coming_back_.empty()) come_back();
}

void Finds::drift(const DiverView* diver, double radius, double delta) {
    // Runs backwards because removal moves the last entry into slot k; that entry has already been
    // handled, so none is skipped or moved twice.
    for (std::size_t k = drifting_.size(); k-- > 0;) {
        const std::size_t i = drifting_[k];
        CoinRecord& r = coins_[i];
        Coin* coin = r.node.get();
        if (coin == nullptr) {  // taken away by something else: it is no longer there to find
            drifting_[k] = drifting_.back();
            drifting_.pop_back();
            // due is still -1, so this coin does not come back, and picked_ does not count it.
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
        // A step that would reach or pass the diver lands on it; this also covers a distance of 0,
        // which must not be divided by.
        coin->position = step >= distance ? diver->position : coin->position + to * (step / distance);
    }
}

void Finds::rest(std::size_t i, Coin& coin) {
    CoinRecord& r = coins_[i];
    r.state = State::lying;
    r.speed = 0;
    // The record takes over the node's position before the node may be dropped, so the coin is
    // drawn and found where it stopped.
    r.place = coin.position;
    r.cell = CoinGrid::cell_of(r.place);
    grid_.insert(i, r.cell);
    coin.set_glint(false);
    // live_block_ is still the last tick's here; set_live_block, later in the tick, makes a node
    // again if the new block needs one.
    if (!live_block_.contains(r.cell)) drop_node(i);
}

void Finds::attract(const DiverView& diver, double radius) {
    if (radius <= 0) return;
    const double r2 = radius * radius;
    // Collected first, because removing from the grid inside for_each would change the very list
    // being walked.
    std::vector<std::pair<std::size_t, CoinGrid::Cell>> caught;
    grid_.for_each(CoinGrid::block_around(diver.position, radius), [&](std::size_t i, CoinGrid::Cell c) {
        if ((coins_[i].place - diver.position).length_squared() <= r2) caught.emplace_back(i, c);
    });
    for (const auto& [i, cell] : caught) {
        CoinRecord& r = coins_[i];
        Coin* coin = r.node.get();
        if (coin == nullptr) coin = &make_node(i);
        grid_.remove(i, cell);
        r.state = State::drifting;
        r.speed = 0;
        drifting_.push_back(i);
        coin->set_glint(true);
    }
}

// Works only on cells that differ between the two blocks. An empty block contains no cell, so
// changing to it drops the node of each lying coin in the old one.
void Finds::set_live_block(CoinGrid::Block block) {
    if (block == live_block_) return;
    const CoinGrid::Block old = live_block_;
    live_block_ = block;
    // Lying coins of the cells left behind stop being areas; those of the cells come into reach become them.
    grid_.for_each(old, [&](std::size_t i, CoinGrid::Cell c) {
        if (!block.contains(c)) drop_node(i);
    });
    grid_.for_each(block, [&](std::size_t i, CoinGrid::Cell c) {
        if (!old.contains(c) && !coins_[i].node) make_node(i);
    });
}

void Finds::before_frame(const engine::Rect& view) {
    // From a little outside the view, so that no coin pops up at its edge.
    const engine::Rect r = view.grown(Coin::kRadius * 2);
    shown_block_ = {CoinGrid::cell_of(to_local(r.position())),
                    CoinGrid::cell_of(to_local(r.position() + r.size())), false};
}

void Finds::show_chests(const DiverView* diver, double delta) {
    const bool live = diver != nullptr && diver->under_water;
    const double reach = std::max(0.0, static_cast<double>(global.chest_find_radius));
    for (ChestRecord& c : chests_) {
        Chest* chest = c.node.get();
        if (chest == nullptr || c.picked) continue;
        // chests_live_ changes only after the loop, so each chest handled here hears of the
        // switch; add_chest gives later ones the current value.
        if (live != chests_live_) chest->set_live(live);
        const bool near = diver != nullptr && (chest->position - diver->position).length() <= reach;
        const double target = near ? 1.0 : 0.0;
        if (chest->shown() != target) {
            // At 2.5 per second a full fade takes 0.4 s.
            const double step = t::kChestFade * delta;
            chest->set_shown(near ? std::min(1.0, chest->shown() + step)
                                  : std::max(0.0, chest->shown() - step));
        }
    }
    chests_live_ = live;
}

void Finds::come_back() {
    if (dive() != nullptr && !dive()->game_started) return;  // coins come back only in play-time life
    std::optional<DiverView> diver = find_diver(dive());
    if (diver) diver->position = to_local(diver->position);
    std::optional<engine::Rect> view;
    if (tree() != nullptr && tree()->last_view()) view = tree()->last_view()->grown(t::kRegrowViewMargin);
    engine::Random& rng = engine::rng();
    for (std::size_t k = coming_back_.size(); k-- > 0;) {
        const std::size_t i = coming_back_[k];
        if (coins_[i].due > clock_) continue;
        // A few tries for a place out of sight; failing that, the next tick tries again.
        for (int attempt = 0; attempt < 16; ++attempt) {
            // A returning coin is scattered even if it lay in a cluster before. Its spot is local,
            // so the view check converts it to world space, while the diver was made local above.
            const CoinSpot s = scattered_coin(rng, day_layout(global.sp_day_change));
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
        if (r.state != State::picked && r.node) ++c.coin_areas;
    }
    c.coins_picked = picked_;
    c.coins_coming_back = static_cast<int>(coming_back_.size());
    c.worth_lying = worth_lying_;
    for (const ChestRecord& r : chests_)
        if (!r.picked) ++c.chests_left;
    c.chests_picked = chests_picked_;
    return c;
}

std::optional<Finds::CoinState> Finds::coin(std::size_t number) const {
    if (number >= coins_.size()) return std::nullopt;
    const CoinRecord& r = coins_[number];
    if (r.state == State::picked) return std::nullopt;
    CoinState s;
    s.node = r.node.get();
    // A drifting coin's place is only where it last lay, so the node's position comes first; both
    // are given in world space.
    s.position = s.node != nullptr ? s.node->global_position() : to_global(r.place);
    s.worth = r.worth;
    s.drifting = r.state == State::drifting;
    return s;
}

std::vector<Finds::CoinState> Finds::coins() const {
    std::vector<CoinState> out;
    for (std::size_t i = 0; i < coins_.size(); ++i)
        if (std::optional<CoinState> s = coin(i)) out.push_back(*s);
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
    f["coin_areas"] = c.coin_areas;
    f["worth_lying"] = c.worth_lying;
    f["chests_left"] = c.chests_left;
    f["chests_picked"] = c.chests_picked;
}

// ---------------------------------------------------------------- the field

CoinFieldView::CoinFieldView() : engine::Node2D("field") {
    z_index = kFindZ;
}

void CoinFieldView::draw(engine::Canvas& canvas) const {
    // Draws only as a direct child of Finds. Drifting coins are not in the grid, so their own
    // nodes draw them.
    const auto* finds = dynamic_cast<const Finds*>(parent());
    if (finds == nullptr) return;
    finds->for_each_drawn([&canvas](Vec2 at, int worth) { Coin::draw_at(canvas, at, worth); });
}

}  // namespace sea
