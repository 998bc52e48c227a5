// Sharks against the real diver's area: one enter and one leave notice per contact, also when a shark
// goes, and bites that are short.
#include "case_names.h"
#include "sea/meat.h"
#include "sea/shark_tuning.h"
#include "sharks_fixture.h"

namespace sharktest {
namespace {

// One way for a shark to go while it touches the diver. The test calls remove between two ticks
// and then watches the diver's contact count; remove is a plain function pointer, so the lambdas
// given for it cannot capture anything.
struct RemovalCase {
    const char* name;
    void (*remove)(Shark&);
};

class ContactRemoval : public SharksTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(ContactRemoval, ASharkGoneWhileTouchingTheDiverEndsItsContactOnce) {
    ::diver& d = spawn_diver({1000, 0});
    tick();
    // Both sharks are put in contact with the diver, one on its centre and one 20 px beside it, so
    // evil_ob has to read 2. The second shark stays on so that a surplus leave notice shows as 0
    // instead of 1.
    Shark& shark = add_shark(d.skelet_diver()->global_position());
    Shark& other = add_shark(d.skelet_diver()->global_position() + Vec2{20, 0});
    tick();
    ASSERT_EQ(d.evil_ob, 2);
    EXPECT_EQ(profile().bleeding, 1);
    // The reference is not used after this call, since the shark may be freed in the ticks that
    // follow.
    GetParam().remove(shark);
    tick();
    EXPECT_EQ(d.evil_ob, 1) << "one leave for the shark that went";
    // A late second leave notice would pull the count down to 0 here although the other shark
    // still touches.
    tick(5);
    EXPECT_EQ(d.evil_ob, 1) << "and no more";
    other.kill(Shark::Killer::none);
    tick();
    EXPECT_EQ(d.evil_ob, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactRemoval,
                         ::testing::Values(RemovalCase{"harpooned", [](Shark& s) { s.harpoon_hit(); }},
                                           RemovalCase{"removed_by_the_sea",
                                                       [](Shark& s) { s.kill(Shark::Killer::none); }},
                                           RemovalCase{"freed", [](Shark& s) { s.queue_free(); }}),
                         case_names::CaseName{});

// A shark that is not hunting never swims through the diver, at the surface or beneath it.
class NotHunting : public SharksTest, public ::testing::WithParamInterface<bool> {};

// The parameter is true for a diver under water and false for one at the surface.
TEST_P(NotHunting, ASharkOnItsWayHomeSwervesRoundTheDiver) {
    ::diver& d = spawn_diver({1000, 0});
    if (!GetParam()) d._on_GUI_water_diving();  // up again
    tick();
    const Vec2 at = d.skelet_diver()->global_position();
    // Its way home runs straight through the diver.
    Shark& shark = add_shark(at - Vec2{300, 0});
    // Rotation 0 faces +x, so the shark starts out pointing straight at the diver, halfway along
    // its 600 px way home.
    shark.rotation = 0;
    shark.set_home(at + Vec2{300, 0});
    shark.go_home();
    // The under-water case leaves the sharks unstarted, because a started shark would hunt a diver
    // this near and leave its way home.
    if (!GetParam()) sharks_->start();  // play-time life: a diver at the surface is still not hunted
    int touching = 0;
    double closest = 1e9;
    for (int i = 0; i < 600 && shark.state() == Shark::State::home; ++i) {
        tick();
        touching += d.evil_ob > 0;
        // The distance is taken to the spot where the diver stood at the start, not to wherever it
        // is now.
        closest = std::min(closest, shark.global_position().distance_to(at));
    }
    EXPECT_EQ(touching, 0);
    EXPECT_GT(closest, shark_tuning::kBodyRadius + 60);
    EXPECT_EQ(profile().heath, 100);
    // This keeps a shark that stopped short or turned back from passing: it starts at at.x - 300,
    // so it must cover more than 400 px along x.
    EXPECT_GT(shark.global_position().x, at.x + 100) << "it got past";
}

INSTANTIATE_TEST_SUITE_P(Depths, NotHunting, ::testing::Values(true, false),
                         [](const auto& c) { return c.param ? "under_water" : "at_the_surface"; });

TEST_F(SharksTest, ADiverRunningIntoARestingSharkIsWarnedThenTouchedOnceAndTheSharkSwimsOff) {
    ::diver& d = spawn_diver({1000, 0});
    d._on_GUI_water_diving();  // at the surface, where nobody hunts
    tick();
    const Vec2 at = d.skelet_diver()->global_position();
    Shark& shark = add_shark(at + Vec2{150, 0});  // resting, right in the diver's way
    sharks_->start();
    // The diver drifts onto it (its idle drift heads along +x).
    bool warned_before = false;
    // A rise of evil_ob from one tick to the next counts as an enter, and run counts the touching
    // ticks in a row. Readings of 0, 1, 1, 0 give one enter and a longest run of 2.
    int enters = 0, longest = 0, run = 0, last = 0;
    for (int i = 0; i < 900; ++i) {
        // Read before the tick, so a badge that only lights up in the tick of the touch does not
        // count as a warning.
        const int badge = global.shark_indication;
        tick();
        if (d.evil_ob > last) {
            ++enters;
            if (enters == 1) warned_before = badge > 0;
        }
        run = d.evil_ob > 0 ? run + 1 : 0;
        longest = std::max(longest, run);
        last = d.evil_ob;
    }
    EXPECT_LE(enters, 1);
    EXPECT_LE(longest, 15) << "no lingering overlap";
    // No touch at all is fine too, and then there is no warning to check.
    if (enters == 1) {
        EXPECT_TRUE(warned_before) << "the badge showed it before the touch";
    }
    EXPECT_GT(shark.global_position().distance_to(d.skelet_diver()->global_position()), 150) << "it swam off";
    EXPECT_FALSE(shark.is_chasing());
}

TEST_F(SharksTest, BitesAreShortAndTheSharkComesBack) {
    ::diver& d = spawn_diver({1000, 0});
    tick();
    const Vec2 at = d.skelet_diver()->global_position();
    // 350 px is within the shark's seeing radius, so the hunt begins once the sharks are started.
    add_shark(at + Vec2{350, 0});
    sharks_->start();
    int bites = 0, longest = 0, run = 0, last = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        tick();
        // Only a rise counts, so a contact held over several ticks is still one bite.
        if (d.evil_ob > last) ++bites;
        run = d.evil_ob > 0 ? run + 1 : 0;
        longest = std::max(longest, run);
        last = d.evil_ob;
        // Health is refilled each tick, so the bites cannot end the run before the shark has had
        // time to return.
        profile().heath = 100;  // the diver lives on
    }
    EXPECT_GE(bites, 2) << "it comes back after a bite";
    EXPECT_LE(longest, 15) << "a bite is over in a quarter of a second";
}

}  // namespace
}  // namespace sharktest

namespace sharktest {
namespace {

TEST_F(SharksTest, SharksEatMeatDroppedBeforeTheDiverWithoutBitingIt) {
    ::diver& d = spawn_diver({1000, 0});
    tick();
    const Vec2 at = d.skelet_diver()->global_position();
    // The two sharks are 380 px and about 361 px from the diver, near enough for both to be
    // chasing before the meat falls.
    add_shark(at + Vec2{0, 380});
    add_shark(at + Vec2{-300, 200});
    sharks_->start();
    tick();
    ASSERT_EQ(global.shark_indication, 2);
    auto& meat = drop<sea::Meat>(sea::Meat::kPrefab, at + Vec2{100, 0});
    const engine::Handle<sea::Meat> h = meat.handle<sea::Meat>();
    auto* area = d.get_node_as<engine::Area>("skelet_diver/A2D");
    ASSERT_NE(area, nullptr);
    int eating = 0, biting_while_eating = 0;
    while (h && h->left() > 0) {
        tick();
        // The meat can go during the tick, so the handle is tested again before the loop condition
        // reads left() through it.
        if (!h) break;
        for (Shark* s : sharks_->sharks()) {
            if (!s->is_eating()) continue;
            ++eating;
            // The overlap is asked for each eating shark, as evil_ob alone would not tell which
            // shark is touching.
            if (area->overlaps(*s)) ++biting_while_eating;
        }
        profile().heath = 100;
    }
    // Ticks are summed over both sharks, so 31 ticks of eating by each would do. Without this, a
    // meal that never took place would pass the next check.
    EXPECT_GT(eating, 60);
    EXPECT_EQ(biting_while_eating, 0) << "a shark at the meat keeps off the diver";
}

}  // namespace
}  // namespace sharktest
