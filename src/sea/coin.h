#pragma once
// Coins and chests on the sea floor: finds the diver carries to the boat. Both are picked up only by a
// diver under water; the finds node (sea/finds.h) lays them out and moves them, they only show
// themselves and hand over what they hold.
#include <optional>
#include <string>

#include "engine/rect.h"
#include "engine/signal.h"
#include "object/pickup.h"

/// A coin worth 1 to 9, an area tagged "coin". Its metal and size show its worth. In a dive the finds
/// make a coin a node only near a diver under water (elsewhere their field draws it); it draws itself and
/// does no work of its own on a tick; while it drifts to the diver a glint sparkles on it.
class Coin : public Pickup {
  public:
    static constexpr const char* kCopper = "sea/coin_copper.png";
    static constexpr const char* kSilver = "sea/coin_silver.png";
    static constexpr const char* kGold = "sea/coin_gold.png";
    static constexpr const char* kGlint = "sea/coin_glint.png";
    static constexpr double kRadius = 24;

    explicit Coin(int worth = 1, std::string name = "coin");
    int worth() const { return worth_; }
    /// The picture of its metal.
    const char* texture() const { return texture_for(worth_); }
    /// The drawn size across, in pixels.
    double diameter() const { return diameter_for(worth_); }
    static const char* texture_for(int worth);
    static double diameter_for(int worth);
    /// Draws a coin of this worth centred on the canvas's local point `at`.
    static void draw_at(engine::Canvas& canvas, engine::Vec2 at, int worth);

    /// Adds its worth to what the diver carries and removes the coin; nothing for a surfaced diver.
    void pick_up() override;
    /// Raised when picked up, before it goes.
    engine::Signal<> picked;

    /// Shows or takes away the sparkle.
    void set_glint(bool on);
    bool glinting() const;

    void draw(engine::Canvas& canvas) const override;
    std::optional<engine::Rect> draw_bounds() const override;

  private:
    int worth_;
};

/// What a chest holds.
struct ChestContents {
    int coins = 10;
    int star_fish = 0;
    int shell = 0;
    int pearl = 0;
};

/// A chest, an area tagged "shest": 10 coins or more, and its finds. It shows only near the diver
/// (`shown`, 0 to 1, set by the finds); picked up it opens in a short burst.
class Chest : public Pickup {
  public:
    using Contents = ChestContents;
    static constexpr const char* kClosed = "sea/chest.png";
    static constexpr const char* kOpen = "sea/chest_open.png";
    static constexpr double kRadius = 40;
    static constexpr engine::Vec2 kSize{84, 64};

    explicit Chest(Contents contents = {}, std::string name = "shest");
    const Contents& contents() const { return contents_; }
    /// Adds its coins and finds to what the diver carries, counts the chest for the ladders, opens and
    /// goes; nothing for a surfaced diver.
    void pick_up() override;
    engine::Signal<> picked;

    void set_live(bool on);
    bool live() const { return live_; }
    /// How much of the chest shows (0 hidden, 1 whole).
    double shown() const { return shown_; }
    void set_shown(double amount);

    void draw(engine::Canvas& canvas) const override;
    std::optional<engine::Rect> draw_bounds() const override;

  private:
    Contents contents_;
    bool live_ = true;
    double shown_ = 1.0;
};

/// A chest opening: the open chest with a ring of sparkles, fading out; it removes itself.
class ChestBurst : public engine::Node2D {
  public:
    static constexpr double kLife = 1.2;
    ChestBurst();
    void process(double delta) override;
    double age() const { return age_; }

  private:
    double age_ = 0;
};
