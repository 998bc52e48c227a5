/*
 * Draws a day's coins and chests as plain spots from one random source, and files coin indices
 * into grid cells. day_layout picks the numbers; lay_out_coins fills the rich clusters first and
 * leaves the rest to scattered_coin, while shared_worth brings a coin's worth into 1 to 9. The
 * grid holds only indices, so its caller must remember the cell each coin was filed under.
 */
#include "sea/coin_field.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "sea/find_tuning.h"

namespace sea {

namespace t = find_tuning;
using engine::Vec2;

namespace {

Vec2 polar(double distance, double angle) {
    return {std::cos(angle) * distance, std::sin(angle) * distance};
}

double random_angle(engine::Random& rng) {
    return rng.uniform(0.0, 2.0 * std::numbers::pi);
}

// Rounds to the nearest whole worth after the share: 7 at a share of 0.25 is 1.75 and gives 2,
// while 1 at 0.25 is held at 1.
int shared_worth(double worth, double share) {
    return std::clamp(static_cast<int>(std::lround(worth * share)), 1, 9);
}

}  // namespace

CoinLayout day_layout(int day) {
    const int d = std::clamp(day, 0, static_cast<int>(std::size(t::kDayClearing)) - 1);
    return {t::kDayClearing[d], t::kDayWorthShare[d], t::kDayClusterShare[d], t::kClusterCount,
            t::kDayEven[d]};
}

int scattered_worth(double distance, double jitter, double share) {
    // Measured from kClearing, not from the day's own clearing, so a day that starts farther out
    // starts with higher plain worths. At 2375 f is 0.5 and w is 4.25 without jitter, rounded to
    // 4; a share of 0.25 then makes it 1.
    const double f = std::clamp((distance - t::kClearing) / (t::kFieldRadius - t::kClearing), 0.0, 1.0);
    const double w =
        t::kWorthNear + (t::kWorthFar - t::kWorthNear) * f + std::clamp(jitter, -1.0, 1.0) * t::kWorthJitter;
    return shared_worth(std::clamp(static_cast<double>(std::lround(w)), 1.0, 9.0), share);
}

CoinSpot scattered_coin(engine::Random& rng, const CoinLayout& layout) {
    // Uniform in distance rather than in area: the ring near the boat holds as many coins as the rim, so
    // the near sea is denser, with poorer coins. An even layout spreads them evenly over the ring's area
    // instead: no dense sea near the boat, the coins a day needs lie far apart.
    const double near = std::min(layout.clearing, t::kFieldRadius);
    // Area grows with the square of the distance, so the even case draws the square and takes its
    // root.
    const double d = layout.even ? std::sqrt(rng.uniform(near * near, t::kFieldRadius * t::kFieldRadius))
                                 : rng.uniform(near, t::kFieldRadius);
    return {polar(d, random_angle(rng)), scattered_worth(d, rng.uniform(-1.0, 1.0), layout.worth_share)};
}

std::vector<CoinSpot> lay_out_coins(int count, engine::Random& rng, const CoinLayout& layout) {
    std::vector<CoinSpot> out;
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    const int clusters = std::max(1, layout.cluster_count);
    // With 100 coins and a share of 0.2, 20 are dealt in turn to 4 centres and 80 are scattered.
    // With none clustered, centres stays empty and the loop that indexes it does not run.
    const int clustered = static_cast<int>(std::lround(count * std::clamp(layout.cluster_share, 0.0, 1.0)));
    std::vector<Vec2> centres;
    const double turn = rng.uniform(0.0, 2.0 * std::numbers::pi);
    for (int c = 0; c < clusters && clustered > 0; ++c) {
        // Spread around the centre so that the rich places lie in different directions.
        const double a = turn + 2.0 * std::numbers::pi * c / clusters + rng.uniform(-0.4, 0.4);
        centres.push_back(polar(rng.uniform(t::kClusterNear, t::kClusterFar), a));
    }
    for (int i = 0; i < clustered; ++i) {
        const Vec2 centre = centres[static_cast<std::size_t>(i) % centres.size()];
        // sqrt spreads them evenly over the cluster's disc.
        const Vec2 p =
            centre + polar(t::kClusterRadius * std::sqrt(rng.uniform(0.0, 1.0)), random_angle(rng));
        out.push_back(
            {p, shared_worth(rng.uniform_int(t::kClusterWorthMin, t::kClusterWorthMax), layout.worth_share)});
    }
    while (static_cast<int>(out.size()) < count) out.push_back(scattered_coin(rng, layout));
    return out;
}

std::vector<ChestSpot> lay_out_chests(int count, engine::Random& rng, const CoinLayout& layout) {
    std::vector<ChestSpot> out;
    const double turn = random_angle(rng);
    for (int i = 0; i < count; ++i) {
        const double a = turn + 2.0 * std::numbers::pi * i / std::max(count, 1) + rng.uniform(-0.5, 0.5);
        const double d = rng.uniform(t::kChestNear, t::kChestFar);
        const double f = (d - t::kChestNear) / (t::kChestFar - t::kChestNear);
        ChestSpot s;
        s.position = polar(d, a);
        // At kChestFar f is 1, giving 12 + 12 coins plus 0 to 6. A share of 0.45 turns 24 into 11;
        // the other finds ignore the share.
        const int coins = t::kChestCoinsMin + static_cast<int>(std::lround(t::kChestCoinsRange * f)) +
                          rng.uniform_int(0, t::kChestCoinsJitter);
        // A chest holds 10 coins or more, whatever the day.
        s.contents.coins = std::max(10, static_cast<int>(std::lround(coins * layout.worth_share)));
        s.contents.star_fish = rng.uniform_int(1, t::kChestStarFishMax);
        s.contents.shell = rng.uniform_int(0, t::kChestShellMax);
        s.contents.pearl = rng.uniform_int(0, t::kChestPearlMax);
        out.push_back(s);
    }
    return out;
}

CoinGrid::CoinGrid() : cells_(static_cast<std::size_t>(kSide) * kSide) {}

CoinGrid::Cell CoinGrid::cell_of(Vec2 p) {
    // The grid spans 10240 px, so half is 5120: a coordinate of 0 falls in cell 20 and -1 in cell
    // 19.
    const double half = kCell * kSide * 0.5;
    auto axis = [half](double v) {
        return std::clamp(static_cast<int>(std::floor((v + half) / kCell)), 0, kSide - 1);
    };
    return {axis(p.x), axis(p.y)};
}

CoinGrid::Block CoinGrid::block_around(Vec2 p, double reach) {
    return {cell_of(p - Vec2{reach, reach}), cell_of(p + Vec2{reach, reach}), false};
}

void CoinGrid::insert(std::size_t coin, Cell c) {
    cells_[index(c)].push_back(coin);
}

void CoinGrid::remove(std::size_t coin, Cell c) {
    auto& list = cells_[index(c)];
    // The last entry fills the gap, so order within a cell is not kept; a coin not listed in this
    // cell changes nothing.
    if (auto it = std::find(list.begin(), list.end(), coin); it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

}  // namespace sea
