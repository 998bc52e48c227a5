#pragma once
// Coins and chests on the sea floor: finds the diver carries to the boat.
#include <string>

#include "sea/pickup.h"

/// A coin worth 1 to 9, an area tagged "coin".
class Coin : public Pickup {
  public:
    explicit Coin(int worth = 1, std::string name = "coin");
    int worth() const { return worth_; }
    void pick_up() override;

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

/// A chest, an area tagged "shest": 10 coins or more, and its finds.
class Chest : public Pickup {
  public:
    using Contents = ChestContents;
    explicit Chest(Contents contents = {}, std::string name = "shest");
    const Contents& contents() const { return contents_; }
    void pick_up() override;

  private:
    Contents contents_;
};
