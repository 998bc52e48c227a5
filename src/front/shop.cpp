/*
 * Prices purchases and carries them out on the current player's profile. Each buy function goes
 * the same way: refuse without a profile, refuse what is owned, full or maxed, take the coins
 * through pay(), and only then hand over the goods and save. Looks are kept as texts, stocks as
 * counts, and upgrades as tuned numbers from which the level is worked back. Stocks and upgrades
 * are described by tables of pointers to profile fields, indexed by the enum's value, so table and
 * enum must keep the same order.
 */
#include "front/shop.h"

#include <algorithm>
#include <cmath>

#include "front/front_session.h"
#include "global/global.h"
#include "global/text.h"
#include "object/diver/skin_table.h"

namespace front::shop {
namespace {

constexpr std::array<double, kLookCount> kLookPrices = {0, 300, 600, 1000, 1500, 2000, 3000, 5000};

Profile* profile() {
    return global.self_data.get();
}

// Pays `price` from the bank, counts it and checks the ladder of coins spent; false when too dear.
Outcome pay(double price) {
    Profile* p = profile();
    if (!p) return {Result::invalid, 0};
    // A bank that holds exactly the price can pay. With 250 coins and a price of 300 the shortfall
    // is 50.
    if (p->bankscore < price) return {Result::too_dear, price - p->bankscore};
    p->bankscore -= price;
    p->rec_spend_dive += price;
    global.achiv_control(true, "dive", 0);
    return {Result::done, 0};
}

// The distance from 1 on either side: 0.8 and 1.2 both give 20. Rounding matters, as 1 - 0.8 is
// slightly under 0.2 and would be cut to 19.
int percent(double factor) {
    return static_cast<int>(std::lround(std::abs(1.0 - factor) * 100));
}

}  // namespace

// --- looks ---

double look_price(int look) {
    // Looks count from 1 and the table from 0: look 3 reads entry 2, which is 600. Other numbers
    // cost 0, so buy_look() checks the range itself before it pays.
    return look >= 1 && look <= kLookCount ? kLookPrices[static_cast<std::size_t>(look - 1)] : 0;
}

// Any number outside 1 to 7 ends at `skin8`, so the range has to be checked before the call, as
// owns_look() and buy_look() do.
std::string& look_state(Profile& p, int look) {
    switch (look) {
        case 1:
            return p.skin1;
        case 2:
            return p.skin2;
        case 3:
            return p.skin3;
        case 4:
            return p.skin4;
        case 5:
            return p.skin5;
        case 6:
            return p.skin6;
        case 7:
            return p.skin7;
        default:
            return p.skin8;
    }
}

bool owns_look(const Profile& p, int look) {
    // The cast is there because look_state() hands out a writable reference; here the text is only
    // compared.
    return look >= 1 && look <= kLookCount && look_state(const_cast<Profile&>(p), look) == "yes";
}

std::vector<std::string> look_effects(int look) {
    std::vector<std::string> out;
    if (look < 1 || look > kLookCount) return out;
    // The same rows the diver loads its modifiers from.
    const double* row = skin_table::kRows[look - 1];
    using namespace skin_table;
    // A factor of exactly 1 adds no line. 0.8 adds the `less` text with 20, 1.2 the `more` text
    // with 20.
    const auto change = [&](double factor, const char* less, const char* more) {
        if (factor < 1) out.push_back(texts::tr_fill(less, {{"percent", std::to_string(percent(factor))}}));
        if (factor > 1) out.push_back(texts::tr_fill(more, {{"percent", std::to_string(percent(factor))}}));
    };
    change(row[heath], "LC_LOOK_BITES_LESS", "LC_LOOK_BITES_MORE");
    change(row[rotate], "LC_LOOK_TURN_SLOWER", "LC_LOOK_TURN_FASTER");
    change(row[speed], "LC_LOOK_SWIM_SLOWER", "LC_LOOK_SWIM_FASTER");
    change(row[oxy], "LC_LOOK_AIR_LESS", "LC_LOOK_AIR_MORE");
    if (row[zoom] < 1) out.push_back(tr("LC_LOOK_CLOSE_VIEW"));
    if (row[hide] > 0) out.push_back(tr("LC_LOOK_HIDE"));
    if (row[ship_attack] > 1)
        out.push_back(texts::tr_fill("LC_LOOK_BOAT_FASTER",
                                     {{"times", std::to_string(std::lround(row[ship_attack]))}}));
    if (row[good_mode] > 0) out.push_back(tr("LC_LOOK_LUCK"));
    // Reached when no modifier differs from the plain diver, so a card has at least one line.
    if (out.empty()) out.push_back(tr("LC_LOOK_PLAIN"));
    return out;
}

Outcome buy_look(int look) {
    Profile* p = profile();
    if (!p || look < 1 || look > kLookCount) return {Result::invalid, 0};
    // Checked before paying, so a second press on the same look costs nothing.
    if (owns_look(*p, look)) return {Result::owned, 0};
    const Outcome paid = pay(look_price(look));
    if (!paid.ok()) return paid;
    look_state(*p, look) = "yes";
    p->skin = look;  // a new look is worn at once
    global.achiv_control(true, "buy_all_skins", 0);
    save_profile();
    return paid;
}

bool choose_look(int look) {
    Profile* p = profile();
    if (!p || !owns_look(*p, look)) return false;
    // Choosing the look already worn succeeds without writing the file again.
    if (p->skin != look) {
        p->skin = look;
        save_profile();
    }
    return true;
}

// --- stocks ---

const ItemInfo& item_info(Item item) {
    static const std::array<ItemInfo, 6> kInfo = {{
        {Item::bandage, "bandage", &Profile::bandage, 5, 40, "LC_ITEM_BANDAGE", "LC_ITEM_BANDAGE_INFO"},
        {Item::heath_box, "heath_box", &Profile::heath_box, 5, 90, "LC_ITEM_HEATH_BOX",
         "LC_ITEM_HEATH_BOX_INFO"},
        {Item::meat, "meat", &Profile::meat, 5, 35, "LC_ITEM_MEAT", "LC_ITEM_MEAT_INFO"},
        {Item::bullet, "bullet", &Profile::bullet, 10, 60, "LC_ITEM_BULLET", "LC_ITEM_BULLET_INFO"},
        {Item::network, "network", &Profile::network, 1, 80, "LC_ITEM_NETWORK", "LC_ITEM_NETWORK_INFO"},
        {Item::anchor, "anchor", &Profile::anchor, 1, 120, "LC_ITEM_ANCHOR", "LC_ITEM_ANCHOR_INFO"},
    }};
    return kInfo[static_cast<std::size_t>(item)];
}

Outcome buy_item(Item item) {
    Profile* p = profile();
    if (!p) return {Result::invalid, 0};
    const ItemInfo& info = item_info(item);
    double& stock = p->*info.stock;
    // Refused before paying. Just below the limit a pack is still sold at its full price and the
    // stock capped: 996 meat plus a pack of 5 becomes 999.
    if (stock >= kStockLimit) return {Result::full, 0};
    const Outcome paid = pay(info.price);
    if (!paid.ok()) return paid;
    stock = std::min(kStockLimit, stock + info.pack);
    save_profile();
    return paid;
}

// --- upgrades ---

const UpgradeInfo& upgrade_info(Upgrade upgrade) {
    // Ten levels take each field from a new profile's value to the value old profiles were given.
    static const std::array<UpgradeInfo, 7> kInfo = {{
        {Upgrade::oxygen,
         "oxygen",
         {{&Profile::oxy_take, 0.1, -0.006}, {&Profile::oxy_add, 0.1, 0.01}},
         "LC_UP_OXYGEN",
         "LC_UP_OXYGEN_INFO"},
        {Upgrade::speed,
         "speed",
         {{&Profile::speed_under_water, 2, 0.1}, {&Profile::speed_above_water, 3, 0.1}},
         "LC_UP_SPEED",
         "LC_UP_SPEED_INFO"},
        {Upgrade::turning,
         "turning",
         {{&Profile::angle_water, 0.05, 0.01}},
         "LC_UP_TURNING",
         "LC_UP_TURNING_INFO"},
        {Upgrade::health, "health", {{&Profile::heath_take, 1, -0.06}}, "LC_UP_HEALTH", "LC_UP_HEALTH_INFO"},
        {Upgrade::coin_radius,
         "coin_radius",
         {{&Profile::coin_find_radius, 250, 25}},
         "LC_UP_COIN_RADIUS",
         "LC_UP_COIN_RADIUS_INFO"},
        {Upgrade::ship_ray,
         "ship_ray",
         {{&Profile::ship_attack_radius, 400, 40}},
         "LC_UP_SHIP_RAY",
         "LC_UP_SHIP_RAY_INFO"},
        {Upgrade::ship_pause,
         "ship_pause",
         {{&Profile::ship_attack_pause, 3, -0.2}},
         "LC_UP_SHIP_PAUSE",
         "LC_UP_SHIP_PAUSE_INFO"},
    }};
    return kInfo[static_cast<std::size_t>(upgrade)];
}

// Works the level back from the first field alone: a `ship_attack_radius` of 480 gives (480 - 400)
// / 40 = level 2. Rounding takes up small errors in saved numbers, and a value short of the base
// counts as level 0.
int level(const Profile& p, Upgrade upgrade) {
    const Tuning& t = upgrade_info(upgrade).fields.front();
    const double steps = (p.*t.field - t.base) / t.step;
    // A field that is infinite or not a number has no nearest whole level, so it must be caught
    // before the rounding.
    if (!std::isfinite(steps)) return 0;
    return std::clamp(static_cast<int>(std::lround(steps)), 0, kMaxLevel);
}

double upgrade_price(int next_level) {
    // Each level costs 60 more than the one before: 60 for the first, 600 for the tenth.
    return 60.0 * std::clamp(next_level, 1, kMaxLevel);
}

void update_progress() {
    Profile* p = profile();
    if (!p) return;
    int bought = 0;
    for (Upgrade u : kUpgrades) bought += level(*p, u);
    // Seven upgrades of ten levels make 70 steps: 35 bought give 50, and 5 bought give 7.14,
    // rounded to 7.
    p->progress_upgrade = std::lround(100.0 * bought / (kMaxLevel * static_cast<double>(kUpgrades.size())));
    global.achiv_control(true, "up_diver", 0);
}

Outcome buy_upgrade(Upgrade upgrade) {
    Profile* p = profile();
    if (!p) return {Result::invalid, 0};
    const int now = level(*p, upgrade);
    if (now >= kMaxLevel) return {Result::maxed, 0};
    // The price and the new values both follow from the level read above. From oxygen level 2 the
    // next costs 180 and sets `oxy_take` to 0.082 and `oxy_add` to 0.13, so fields that had
    // drifted apart are brought back in step.
    const Outcome paid = pay(upgrade_price(now + 1));
    if (!paid.ok()) return paid;
    // Set from the level, so many steps never drift by rounding.
    for (const Tuning& t : upgrade_info(upgrade).fields) p->*t.field = t.base + t.step * (now + 1);
    // Has to follow the new field values, since it counts the levels from them.
    update_progress();
    save_profile();
    return paid;
}

// --- decoration ---

double decoration_price() {
    return 400;
}

Outcome buy_decoration() {
    Profile* p = profile();
    if (!p) return {Result::invalid, 0};
    // The decoration is a single piece: 1 means bought, and a second purchase is refused before
    // any coins go.
    if (p->item1 == 1) return {Result::owned, 0};
    const Outcome paid = pay(decoration_price());
    if (!paid.ok()) return paid;
    p->item1 = 1;
    save_profile();
    return paid;
}

}  // namespace front::shop
