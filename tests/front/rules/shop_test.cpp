// The shop: nothing beyond the bank, what each purchase changes, the ladders it feeds, and the save
// after it.
#include "front/shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "front/front_fixtures.h"

namespace shop = front::shop;

namespace {

class Shop : public fronttest::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        global.player_name = "Kim";
        global.player_mail = "kim@sea.org";
        global.load_first_game();
        global.save_game();
    }
    Profile& p() { return *global.self_data; }
    bool earned(const std::string& id) {
        return std::find(p().rec_data.begin(), p().rec_data.end(), id) != p().rec_data.end();
    }
    // The profile as the file holds it now.
    Profile saved() {
        // load_game() overwrites the store, so the whole of it is kept and put back. The profile
        // has to be copied out before that, because afterwards self_data is the one in memory
        // again.
        const Global keep = global;
        global.load_game();
        Profile out = *global.self_data;
        global = keep;
        return out;
    }
};

struct Purchase {
    const char* name;
    std::function<shop::Outcome()> buy;
    double price;
};

// The prices are those of a first purchase: upgrade_price(1) matches the speed row only while
// speed is at level 0. Each test therefore buys every row at most once from a new profile.
const Purchase kPurchases[] = {
    {"look 5", [] { return shop::buy_look(5); }, shop::look_price(5)},
    {"meat", [] { return shop::buy_item(shop::Item::meat); }, shop::item_info(shop::Item::meat).price},
    {"anchor", [] { return shop::buy_item(shop::Item::anchor); }, shop::item_info(shop::Item::anchor).price},
    {"speed", [] { return shop::buy_upgrade(shop::Upgrade::speed); }, shop::upgrade_price(1)},
    {"pennant", [] { return shop::buy_decoration(); }, shop::decoration_price()},
};

TEST_F(Shop, APurchaseBeyondTheBankChangesNothingAndSaysHowMuchIsMissing) {
    for (const Purchase& c : kPurchases) {
        SCOPED_TRACE(c.name);
        // One coin short whatever the price, so the shortfall is 1 on every row.
        p().bankscore = c.price - 1;
        // Saved before the two snapshots are taken, so file and profile agree when the purchase is
        // tried.
        global.save_game();
        const Profile before = p();
        const auto file_before = bytes_of(file("kim@sea.org.diver"));
        const shop::Outcome o = c.buy();
        EXPECT_EQ(o.result, shop::Result::too_dear);
        EXPECT_DOUBLE_EQ(o.shortfall, 1);
        EXPECT_EQ(p(), before);
        EXPECT_EQ(bytes_of(file("kim@sea.org.diver")), file_before) << "nothing saved";
    }
}

TEST_F(Shop, APurchasePaysCountsTheSpendingAndIsSavedAtOnce) {
    for (const Purchase& c : kPurchases) {
        SCOPED_TRACE(c.name);
        // The bank is refilled for each row, while the spending keeps adding up over the rows;
        // that is why the sum so far is read again each time.
        p().bankscore = 5000;
        const double spent = p().rec_spend_dive;
        ASSERT_TRUE(c.buy().ok());
        EXPECT_DOUBLE_EQ(p().bankscore, 5000 - c.price);
        EXPECT_DOUBLE_EQ(p().rec_spend_dive, spent + c.price);
        const Profile on_disk = saved();
        EXPECT_DOUBLE_EQ(on_disk.bankscore, p().bankscore);
        EXPECT_DOUBLE_EQ(on_disk.rec_spend_dive, p().rec_spend_dive);
    }
    // By now the profile holds all five purchases, so a single load shows the effect of each:
    // meat, for example, has gone from a new profile's 15 to 20.
    const Profile on_disk = saved();
    EXPECT_EQ(on_disk.skin5, "yes");
    EXPECT_EQ(on_disk.skin, 5) << "a new look is worn at once";
    EXPECT_EQ(on_disk.meat, 15 + 5);
    EXPECT_EQ(on_disk.anchor, 1);
    EXPECT_DOUBLE_EQ(on_disk.speed_under_water, 2.1);
    EXPECT_EQ(on_disk.item1, 1);
}

TEST_F(Shop, CoinsSpentEarnTheSpendingLadder) {
    p().bankscore = 1000;
    ASSERT_TRUE(shop::buy_look(4).ok());  // 1000 coins at once: three rungs
    EXPECT_TRUE(earned("achiv4"));
    EXPECT_TRUE(earned("achiv17"));
    EXPECT_TRUE(earned("achiv32"));
    EXPECT_FALSE(earned("achiv55"));
    // The rungs are in the file too, so they have to be awarded before the purchase saves.
    EXPECT_EQ(saved().rec_data, p().rec_data);
}

TEST_F(Shop, TheLastLookBoughtEarnsTheWardrobe) {
    // look_state() gives a reference into the profile, so looks 2 to 7 become owned without
    // spending anything and only look 8 is left to buy.
    for (int look = 2; look <= 7; ++look) shop::look_state(p(), look) = "yes";
    // Exactly the price: a bank that comes out at 0 is enough.
    p().bankscore = shop::look_price(8);
    EXPECT_FALSE(earned("achiv128"));
    ASSERT_TRUE(shop::buy_look(8).ok());
    EXPECT_TRUE(earned("achiv128"));
    // The bank is empty now, yet the answer is owned and not too_dear, so ownership is looked at
    // before the price.
    EXPECT_EQ(shop::buy_look(8).result, shop::Result::owned);
}

TEST_F(Shop, OnlyOwnedLooksCanBeWorn) {
    EXPECT_FALSE(shop::choose_look(3));
    EXPECT_EQ(p().skin, 1);
    shop::look_state(p(), 3) = "yes";
    EXPECT_TRUE(shop::choose_look(3));
    EXPECT_EQ(saved().skin, 3);
    // 0 and 9 lie just outside the looks 1 to 8.
    EXPECT_FALSE(shop::choose_look(0));
    EXPECT_FALSE(shop::choose_look(9));
}

TEST_F(Shop, UpgradesClimbTenLevelsToExactValuesAndStop) {
    p().bankscore = 1e6;
    for (int i = 0; i < shop::kMaxLevel; ++i) ASSERT_TRUE(shop::buy_upgrade(shop::Upgrade::oxygen).ok()) << i;
    EXPECT_EQ(shop::level(p(), shop::Upgrade::oxygen), shop::kMaxLevel);
    EXPECT_NEAR(p().oxy_take, 0.04, 1e-12);
    EXPECT_NEAR(p().oxy_add, 0.2, 1e-12);
    // Most of the million is still in the bank, so only the level can be the reason for the
    // refusal.
    EXPECT_EQ(shop::buy_upgrade(shop::Upgrade::oxygen).result, shop::Result::maxed);
    // Prices grow with the level: 60, 120, ... 600.
    EXPECT_DOUBLE_EQ(p().rec_spend_dive, 60.0 * 55);
}

TEST_F(Shop, LevelsAreReadFromTheProfilesOwnValues) {
    struct Case {
        double Profile::*field;
        double value;
        shop::Upgrade upgrade;
        int level;
    };
    // Turning starts at 0.05 and gains 0.01 a level, so 0.08 is level 3 and 0.15 level 10. Such
    // fractions are not exact in binary, so the level must not drop by one through rounding.
    const Case cases[] = {
        {&Profile::angle_water, 0.05, shop::Upgrade::turning, 0},
        {&Profile::angle_water, 0.08, shop::Upgrade::turning, 3},
        {&Profile::angle_water, 0.15, shop::Upgrade::turning, 10},  // an old profile's default
        {&Profile::heath_take, 0.4, shop::Upgrade::health, 10},
        {&Profile::heath_take, 5.0, shop::Upgrade::health, 0},  // worse than new counts as none
        {&Profile::ship_attack_radius, 2000, shop::Upgrade::ship_ray, 10},
    };
    for (const auto& c : cases) {
        Profile q;
        q.*c.field = c.value;
        EXPECT_EQ(shop::level(q, c.upgrade), c.level) << c.value;
    }
}

TEST_F(Shop, UpgradeProgressIsTheShareBoughtAndFeedsItsLadder) {
    p().bankscore = 1e6;
    shop::update_progress();
    EXPECT_EQ(p().progress_upgrade, 0);
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(shop::buy_upgrade(shop::kUpgrades[i % 7]).ok());
    // Seven levels bought out of 7 x 10 make 10 percent. The purchases refresh the number
    // themselves, as update_progress() is not called in between.
    EXPECT_EQ(p().progress_upgrade, 10);
    EXPECT_TRUE(earned("achiv13"));
    // Not saved, so a load forgets it and the shop works it out again.
    global.load_game();
    EXPECT_EQ(p().progress_upgrade, 0);
    shop::update_progress();
    EXPECT_EQ(p().progress_upgrade, 10);
}

TEST_F(Shop, StocksStopAtTheirLimit) {
    p().bankscore = 1e6;
    // Two below the limit the purchase still goes through and ends exactly on the limit; only a
    // full stock is refused.
    p().bandage = shop::kStockLimit - 2;
    ASSERT_TRUE(shop::buy_item(shop::Item::bandage).ok());
    EXPECT_EQ(p().bandage, shop::kStockLimit);
    EXPECT_EQ(shop::buy_item(shop::Item::bandage).result, shop::Result::full);
}

TEST_F(Shop, EveryLookSaysWhatItChanges) {
    for (int look = 1; look <= shop::kLookCount; ++look) {
        const auto lines = shop::look_effects(look);
        ASSERT_FALSE(lines.empty()) << look;
        // Text keys begin with LC_, so finding one here means a line was shown without its
        // translation.
        for (const auto& l : lines) EXPECT_EQ(l.find("LC_"), std::string::npos) << l;
    }
    EXPECT_EQ(shop::look_effects(3), (std::vector<std::string>{"Bites hurt 20 % less", "Turns 50 % faster"}));
}

}  // namespace
