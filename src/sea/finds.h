#pragma once
// "finds": the coins and chests of the sea floor. It lays out the day's `ob_coin_max` coins and
// `chest_max` chests when it enters the scene, and on each tick looks only at what lies near the diver:
// coins within the diver's `coin_find_radius` glint and drift to it, chests within `chest_find_radius`
// fade in. Only a diver under water meets finds: the coins around it are in the find layer while it
// dives, every other coin is out of it and costs nothing. On the endless day (`ob_coin_gen`) a picked
// coin comes back after a while somewhere out of sight.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/handle.h"
#include "engine/inspect.h"
#include "engine/node2d.h"
#include "engine/vec2.h"
#include "sea/coin.h"
#include "sea/coin_field.h"

namespace sea {

struct DiverView;

class Finds : public engine::Node2D, public engine::Inspectable {
  public:
    Finds();

    /// What lies and what was found, for dumps and checks.
    struct Counts {
        int coins_left = 0;      // lying or drifting
        int coins_picked = 0;    // in this dive, coins that came back included
        int coins_drifting = 0;
        int coins_coming_back = 0;
        long worth_lying = 0;    // the worth of the coins left
        int chests_left = 0;
        int chests_picked = 0;
    };
    Counts counts() const;

    /// The coin and chest nodes lying now, in the order they were laid out.
    std::vector<Coin*> coins() const;
    std::vector<Chest*> chests() const;

    /// Lays one more coin or chest (scripted scenes and tests; the day's are laid out on entering).
    Coin& add_coin(engine::Vec2 at, int worth);
    Chest& add_chest(engine::Vec2 at, const ChestContents& contents);

    /// How close around the diver coins are in the find layer (a square of this half-size, in cells).
    static constexpr double kLiveReach = 128;

    void ready() override;
    void process(double delta) override;
    void inspect(nlohmann::ordered_json& fields) const override;

  private:
    enum class State : std::uint8_t { lying, drifting, picked };
    struct CoinRecord {
        engine::Vec2 place;  // where it lies (while drifting: where it last lay)
        int worth = 1;
        State state = State::lying;
        CoinGrid::Cell cell;
        engine::Handle<Coin> node;
        double speed = 0;    // while drifting, px/s
        double due = -1;     // when a picked coin comes back; negative: it does not
    };
    struct ChestRecord {
        engine::Handle<Chest> node;
        bool picked = false;
    };

    void lay_out();
    void place_coin(std::size_t i, engine::Vec2 at, int worth);
    void on_coin_picked(std::size_t i);
    void drift(const DiverView* diver, double radius, double delta);
    void rest(std::size_t i, Coin& coin);
    void attract(const DiverView& diver, double radius);
    void set_live_block(CoinGrid::Block block);
    void show_chests(const DiverView* diver, double delta);
    void come_back();

    std::vector<CoinRecord> coins_;
    std::vector<ChestRecord> chests_;
    CoinGrid grid_;
    std::vector<std::size_t> drifting_;
    std::vector<std::size_t> coming_back_;
    CoinGrid::Block live_block_;  // the cells whose lying coins are in the find layer
    bool chests_live_ = false;  // chests are in the find layer (a diver under water)
    double clock_ = 0;
    int picked_ = 0;
    int chests_picked_ = 0;
    long worth_lying_ = 0;
};

}  // namespace sea
