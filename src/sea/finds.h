#pragma once
// "finds": the coins and chests of the sea floor. It lays out the day's `ob_coin_max` coins and
// `chest_max` chests when it enters the scene, and on each tick looks only at what lies near the diver:
// coins within the diver's `coin_find_radius` glint and drift to it, chests within `chest_find_radius`
// fade in. On the endless day (`ob_coin_gen`) a picked coin comes back after a while out of sight.
//
// Only a diver under water meets finds, and only coins it can meet are areas: a coin is a record in a
// grid of cells, made into a `Coin` node (an area tagged "coin") while it lies in the cells around a
// diver under water or drifts to it, and unmade when the diver has gone. Every other coin is drawn by
// the finds' "field" node from its record, and costs nothing on a tick: no node walk, no physics body.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/handle.h"
#include "engine/inspect.h"
#include "engine/node2d.h"
#include "engine/vec2.h"
#include "global/dive_context.h"
#include "sea/coin.h"
#include "sea/coin_field.h"

namespace sea {

struct DiverView;

class Finds : public engine::Node2D, public engine::Inspectable, public DivePart {
  public:
    Finds();

    /// What lies and what was found, for dumps and checks.
    struct Counts {
        int coins_left = 0;    // lying or drifting
        int coins_picked = 0;  // in this dive, coins that came back included
        int coins_drifting = 0;
        int coins_coming_back = 0;
        int coin_areas = 0;    // coins made into nodes near the diver
        long worth_lying = 0;  // the worth of the coins left
        int chests_left = 0;
        int chests_picked = 0;
    };
    Counts counts() const;

    /// One coin as it stands: where it is (a drifting coin where it has got to), its worth, its node.
    struct CoinState {
        engine::Vec2 position;
        int worth = 1;
        bool drifting = false;
        Coin* node = nullptr;  // null while it is only a record
    };
    /// A coin by the number add_coin gave it (the day's coins are 0 to ob_coin_max - 1); none once picked.
    std::optional<CoinState> coin(std::size_t number) const;
    /// Every coin left, in the order they were laid out.
    std::vector<CoinState> coins() const;
    /// The chests left.
    std::vector<Chest*> chests() const;
    /// Calls `f(position, worth)` for each lying coin the field draws now: those of the cells in view
    /// that are not nodes of their own.
    template <class F>
    void for_each_drawn(F&& f) const {
        grid_.for_each(shown_block_, [&](std::size_t i, CoinGrid::Cell) {
            const CoinRecord& r = coins_[i];
            if (!r.node) f(r.place, r.worth);
        });
    }

    /// Lays one more coin or chest (scripted scenes and tests; the day's are laid out on entering).
    std::size_t add_coin(engine::Vec2 at, int worth);
    Chest& add_chest(engine::Vec2 at, const ChestContents& contents);

    /// How close around a diver under water coins are areas (a square of this half-size, in whole cells).
    static constexpr double kLiveReach = 128;

    void ready() override;
    void process(double delta) override;
    void inspect(nlohmann::ordered_json& fields) const override;

  protected:
    /// Notes the cells in view, whose coins the field draws.
    void before_frame(const engine::Rect& visible_world) override;

  private:
    enum class State : std::uint8_t { lying, drifting, picked };
    struct CoinRecord {
        engine::Vec2 place;  // where it lies (while drifting: where it last lay)
        int worth = 1;
        State state = State::lying;
        CoinGrid::Cell cell;
        engine::Handle<Coin> node;  // while it is an area
        double speed = 0;           // while drifting, px/s
        double due = -1;            // when a picked coin comes back; negative: it does not
    };
    struct ChestRecord {
        engine::Handle<Chest> node;
        bool picked = false;
    };

    void lay_out();
    void place_coin(std::size_t i, engine::Vec2 at, int worth);
    Coin& make_node(std::size_t i);
    void drop_node(std::size_t i);
    void on_coin_picked(std::size_t i);
    void drift(const DiverView* diver, double radius, double delta);
    void rest(std::size_t i, Coin& coin);
    void attract(const DiverView& diver, double radius);
    void set_live_block(CoinGrid::Block block);
    void show_chests(const DiverView* diver, double delta);
    void come_back();

    std::vector<CoinRecord> coins_;
    std::vector<ChestRecord> chests_;
    CoinGrid grid_;  // the lying coins
    std::vector<std::size_t> drifting_;
    std::vector<std::size_t> coming_back_;
    CoinGrid::Block live_block_;                            // the cells whose lying coins are areas
    CoinGrid::Block shown_block_ = CoinGrid::everywhere();  // the cells the field draws
    bool chests_live_ = false;  // chests are in the find layer (a diver under water)
    double clock_ = 0;
    int picked_ = 0;
    int chests_picked_ = 0;
    long worth_lying_ = 0;
};

/// Draws the finds' lying coins that are records only, beneath everything that swims.
class CoinFieldView : public engine::Node2D {
  public:
    CoinFieldView();
    void draw(engine::Canvas& canvas) const override;
};

}  // namespace sea
