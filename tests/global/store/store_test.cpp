// The profile record's first-game values, the store's start values, and the shared profile record.
#include <cmath>
#include <sstream>
#include <vector>

#include "store_fixture.h"

namespace {

// Pins the values that a new Profile and a new Global start with, and the two habits other code
// leans on: assigning Global{} restores the start state, and self_data shares one record with the
// player's entry in players. The fixture assigns a fresh store before each test, so the start
// values can be read from the global store directly. A changed default has to be changed here too.
class Store : public StoreTest {};

TEST_F(Store, AFreshProfileHoldsTheFirstGameValues) {
    const Profile p;
    EXPECT_EQ(p.rules, 0);
    EXPECT_EQ(p.skin, 1);
    EXPECT_EQ(p.skin1, "yes");
    // skin1 is left out because it alone starts as "yes"; the other eight looks start as "buy".
    for (const std::string* look :
         {&p.skin0, &p.skin2, &p.skin3, &p.skin4, &p.skin5, &p.skin6, &p.skin7, &p.skin8})
        EXPECT_EQ(*look, "buy");
    EXPECT_EQ(p.bandage, 15);
    EXPECT_EQ(p.heath_box, 15);
    EXPECT_EQ(p.meat, 15);
    EXPECT_EQ(p.bullet, 50);
    EXPECT_EQ(p.network, 0);
    EXPECT_EQ(p.anchor, 0);
    EXPECT_EQ(p.day, 0);
    EXPECT_EQ(p.position, Vec2(0, -100));
    EXPECT_EQ(p.heath, 100);
    EXPECT_EQ(p.oxy, 100);
    EXPECT_EQ(p.save_version, 1.05);
    EXPECT_EQ(p.noad_day, -1);
    EXPECT_EQ(p.last_day, -1);
    EXPECT_EQ(p.auto_auth, -1);
    EXPECT_EQ(p.love, 1000);
    EXPECT_EQ(p.coin_find_radius, 250);
    EXPECT_EQ(p.ship_attack_radius, 400);
    EXPECT_TRUE(p.rec_data.empty());
    EXPECT_TRUE(p.warning1 && p.warning6);
    EXPECT_FALSE(p.under_water || p.lock_diving);
}

TEST_F(Store, TheStoreStartsAsTheProgramDoes) {
    EXPECT_EQ(global.game_version, 1.05);
    EXPECT_EQ(global.game_status, "RELISE");
    EXPECT_TRUE(global.game_first_start);
    EXPECT_EQ(global.set_locale, "en");
    EXPECT_EQ(global.debag_day, -1);
    EXPECT_EQ(global.sp_day_max, 9);
    EXPECT_EQ(global.space_sun_pos, Vec2(8000, -8000));
    EXPECT_EQ(global.space_wave_direction, Vec2(-1, 1));
    EXPECT_TRUE(global.players.empty());
    EXPECT_EQ(global.self_data, nullptr);
    // These modifiers start unset, which is not the same as holding 0, so the check asks for a
    // value and not for a number.
    for (const auto* modifier :
         {&global.player_add_heath, &global.player_add_rotate, &global.player_add_speed,
          &global.player_add_oxy, &global.player_add_zoom, &global.player_add_hide,
          &global.player_add_ship_attack, &global.player_add_good_mode})
        EXPECT_FALSE(modifier->has_value());
}

TEST_F(Store, AssigningAFreshStoreBringsBackTheStartState) {
    // The reference is made before any change, and the changes below touch the players, a map, a
    // number, an optional and a text.
    const Global start;
    sign_in();
    global.day_change(8);
    global.player_add_good_mode = 1;
    global.skelet_data["a"] = Vec2(1, 2);
    global.game_time_s = 99;
    global.sp0d1_i = "line";
    // Without this check, a comparison that always answered true would let the test pass.
    ASSERT_FALSE(global == start);
    global = Global{};
    // StoreTest resets the store with the same assignment, so a field that survived it would leak
    // from one test into the next.
    EXPECT_TRUE(global == start);
}

TEST_F(Store, SelfDataAndThePlayersEntryAreOneRecord) {
    sign_in("Ann");
    // Writes through one handle and reads through the other, then the reverse, so a copy on either
    // side would be noticed.
    global.self_data->day = 4;
    EXPECT_EQ(global.players["Ann"]->day, 4);
    global.players["Ann"]->rec_data.push_back("achiv1");
    EXPECT_EQ(global.self_data->rec_data, std::vector<std::string>{"achiv1"});
}

TEST_F(Store, AWholeValuedRealPrintsAsAWholeNumber) {
    // Counts are doubles: a count read back from a file as 15.0 must print as 15 on the HUD.
    Profile p;
    std::ostringstream out;
    // A stream drops the trailing zeros of a double by default, so 15.0 prints as 15;
    // std::to_string would give 15.000000.
    out << p.bandage << ' ' << p.skin;
    EXPECT_EQ(out.str(), "15 1");
}

}  // namespace
