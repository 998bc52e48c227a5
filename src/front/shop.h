#pragma once
// The shop's rules: what it sells for the coins in `bankscore`, at which prices, and what a purchase
// changes. Every purchase is paid from the bank, counted in `rec_spend_dive`, checked against the
// ladders it feeds and saved at once; one the bank cannot pay changes nothing.
#include <array>
#include <string>
#include <vector>

#include "global/profile.h"

namespace front::shop {

enum class Result {
    done,
    too_dear,  // the bank holds too little
    owned,     // a look or the decoration already bought
    full,      // the stock is at its limit
    maxed,     // the upgrade is at its last level
    invalid,   // nothing of that number is sold
};

struct Outcome {
    Result result = Result::invalid;
    double shortfall = 0;  // coins missing when too dear
    bool ok() const { return result == Result::done; }
};

// --- looks ---

inline constexpr int kLookCount = 8;
/// Price of look 1 to 8 (look 1 everybody owns).
double look_price(int look);
/// The shop state of look 1 to 8 ("yes" owned, "buy" not), by reference into the profile.
std::string& look_state(Profile& p, int look);
bool owns_look(const Profile& p, int look);
/// What a look changes, as finished lines in the current language ("Bites hurt 20 % less").
std::vector<std::string> look_effects(int look);
Outcome buy_look(int look);
/// Wears an owned look; false for one not owned.
bool choose_look(int look);

// --- stocks ---

enum class Item { bandage, heath_box, meat, bullet, network, anchor };
inline constexpr std::array<Item, 6> kItems = {Item::bandage, Item::heath_box, Item::meat,
                                               Item::bullet,  Item::network,   Item::anchor};
struct ItemInfo {
    Item item;
    const char* id;  // "meat": the name of its card on the screen
    double Profile::*stock;
    int pack;      // how many a purchase adds
    double price;  // of one pack
    const char* name_key;
    const char* info_key;
};
const ItemInfo& item_info(Item item);
/// Stocks stop growing here.
inline constexpr double kStockLimit = 999;
Outcome buy_item(Item item);

// --- upgrades of the profile's tuning fields ---

enum class Upgrade { oxygen, speed, turning, health, coin_radius, ship_ray, ship_pause };
inline constexpr std::array<Upgrade, 7> kUpgrades = {
    Upgrade::oxygen,      Upgrade::speed,    Upgrade::turning,   Upgrade::health,
    Upgrade::coin_radius, Upgrade::ship_ray, Upgrade::ship_pause};
inline constexpr int kMaxLevel = 10;
struct Tuning {
    double Profile::*field;
    double base;  // the value of a new profile, level 0
    double step;  // the change of one level
};
struct UpgradeInfo {
    Upgrade upgrade;
    const char* id;              // "oxygen"
    std::vector<Tuning> fields;  // the first decides the level
    const char* name_key;
    const char* info_key;
};
const UpgradeInfo& upgrade_info(Upgrade upgrade);
/// The level the profile's fields stand at, 0 to kMaxLevel (a profile whose values lie beyond the
/// last level counts as at it).
int level(const Profile& p, Upgrade upgrade);
/// Price of the next level (of `level` + 1).
double upgrade_price(int next_level);
Outcome buy_upgrade(Upgrade upgrade);
/// `progress_upgrade`: how far all upgrades are bought, 0 to 100 per cent. Set from the levels (it is
/// not saved, so the shop sets it again whenever it opens) and the "up_diver" ladder checked.
void update_progress();

// --- the boat's decoration `item1` ---

double decoration_price();
Outcome buy_decoration();

}  // namespace front::shop
