#pragma once
// Where the finds lie and what they are worth: the layout of a day's coins and chests, drawn from the
// shared random source, and the grid that lets the finds look only at coins near the diver.
#include <cstddef>
#include <vector>

#include "engine/random.h"
#include "engine/vec2.h"
#include "sea/coin.h"
#include "sea/find_tuning.h"

namespace sea {

/// One coin of a layout.
struct CoinSpot {
    engine::Vec2 position;
    int worth = 1;
};

/// One chest of a layout.
struct ChestSpot {
    engine::Vec2 position;
    ChestContents contents;
};

/// How a day's finds lie: how far out the scattered coins begin, and how much the finds are worth.
struct CoinLayout {
    double clearing;       // no scattered coin lies nearer the centre
    double worth_share;    // a find's worth is its plain worth times this (a coin at least 1)
    double cluster_share;  // the share of the coins lying in rich clusters far out
    int cluster_count;     // how many such clusters
    bool even = false;     // scattered coins spread evenly over the area (else as many in each ring)
};
/// The layout of day `day` (0 to 9; others take the nearest day's).
CoinLayout day_layout(int day);
/// The layout of every day before the days had their own.
inline constexpr CoinLayout kPlainLayout{find_tuning::kClearing, 1.0, find_tuning::kClusterShare,
                                         find_tuning::kClusterCount};

/// The worth of a coin lying scattered at `distance` from the centre, `jitter` in [-1, 1] moving it
/// by up to the tuning's jitter: 1 to 9, growing outward.
int scattered_worth(double distance, double jitter, double share = 1.0);
/// A scattered coin anywhere in the field outside the clearing (denser toward the centre, unless the
/// layout is even).
CoinSpot scattered_coin(engine::Random& rng, const CoinLayout& layout = kPlainLayout);
/// `count` coins: most scattered, a share in a few rich clusters far out.
std::vector<CoinSpot> lay_out_coins(int count, engine::Random& rng, const CoinLayout& layout = kPlainLayout);
/// `count` chests far out, spread around the centre, their contents richer further out.
std::vector<ChestSpot> lay_out_chests(int count, engine::Random& rng,
                                      const CoinLayout& layout = kPlainLayout);

/// A square grid of cells over the sea, each listing the coins (by index) whose resting place lies in it.
/// Places beyond the grid fall into its edge cells.
class CoinGrid {
  public:
    static constexpr double kCell = 256;
    static constexpr int kSide = 40;  // cells along each side, centred on the sea's centre
    /// A cell's column and row.
    struct Cell {
        int x = 0;
        int y = 0;
        friend constexpr bool operator==(const Cell&, const Cell&) = default;
    };
    /// The cells from `lo` to `hi`, both included.
    struct Block {
        Cell lo;
        Cell hi;
        bool empty = true;
        bool contains(Cell c) const {
            return !empty && c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y;
        }
        friend constexpr bool operator==(const Block&, const Block&) = default;
    };

    CoinGrid();
    /// Every cell.
    static constexpr Block everywhere() { return {{0, 0}, {kSide - 1, kSide - 1}, false}; }
    static Cell cell_of(engine::Vec2 p);
    /// The cells a square of half-size `reach` around `p` touches.
    static Block block_around(engine::Vec2 p, double reach);

    void insert(std::size_t coin, Cell c);
    void remove(std::size_t coin, Cell c);
    const std::vector<std::size_t>& at(Cell c) const { return cells_[index(c)]; }
    template <class F>
    void for_each(const Block& b, F&& f) const {
        if (b.empty) return;
        for (int y = b.lo.y; y <= b.hi.y; ++y)
            for (int x = b.lo.x; x <= b.hi.x; ++x)
                for (std::size_t coin : cells_[index({x, y})]) f(coin, Cell{x, y});
    }

  private:
    static std::size_t index(Cell c) {
        return static_cast<std::size_t>(c.y) * kSide + static_cast<std::size_t>(c.x);
    }
    std::vector<std::vector<std::size_t>> cells_;
};

}  // namespace sea
