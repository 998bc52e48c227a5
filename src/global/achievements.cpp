// Achievements: the direct award of one identifier and the ladder check of a category.
#include "global/achievements.h"

#include <algorithm>
#include <cmath>

#include "global/global.h"

namespace achievements {
namespace {

// Turns a pointer to a double member into a plain function. The member is a template argument
// rather than a captured value, so each instance has an ordinary address that fits
// TierLadder::counter, just as a computed counter like owned_skins does.
template <double Profile::*Field>
double field(const Profile& p) {
    return p.*Field;
}

// Counts the skin fields that hold exactly "yes"; other text, an empty string included, counts as
// not owned. The result runs from 0 to 8 and the buy_all_skins rung asks for 8, so another skin
// field has to be added here and in that rung together.
double owned_skins(const Profile& p) {
    double owned = 0;
    // The list holds addresses, so the loop reads the profile's own strings without copying them.
    for (const std::string* skin :
         {&p.skin1, &p.skin2, &p.skin3, &p.skin4, &p.skin5, &p.skin6, &p.skin7, &p.skin8}) {
        if (*skin == "yes") owned += 1;
    }
    return owned;
}

// The endless day's dive ladder: a rung every 50 coins from 100 to 1000, identifiers 108 to 126.
TierLadder endless_dive_ladder() {
    TierLadder ladder{&field<&Profile::rec_day9_dive>, Test::at_least, {}};
    // Value and identifier both follow from k: k = 9 gives 50 * 10 = 500 coins and "achiv116".
    // Since lower rungs are paid too, a first record of 250 coins passes 100, 150, 200 and 250 and
    // pays 4 * 500 = 2000 points.
    for (int k = 1; k <= 19; ++k) {
        ladder.tiers.push_back({50.0 * (k + 1), {"achiv" + std::to_string(107 + k), 500}});
    }
    return ladder;
}

// Category names must stay unique, because find_category returns the first match. The rungs of a
// TierLadder must stand in the order they are to be earned, because check pays by position up to
// the last one passed. Identifiers are what rec_data remembers, so renaming one makes it payable
// again to players who already have it.
std::vector<Category> build_categories() {
    using T = Test;
    std::vector<Category> list;
    // Rungs add up: a first check with a counter of 60 passes 10, 25 and 50 and pays 100 + 200 +
    // 300 = 600 points.
    list.push_back({"up_diver",
                    {TierLadder{&field<&Profile::progress_upgrade>,
                                T::at_least,
                                {{10, {"achiv13", 100}},
                                 {25, {"achiv29", 200}},
                                 {50, {"achiv52", 300}},
                                 {75, {"achiv76", 400}},
                                 {100, {"achiv107", 500}}}}}});
    // One check of this category runs three ladders, each with its own counter, so progress on one
    // never stands in for another.
    list.push_back({"dive",
                    {TierLadder{&field<&Profile::rec_spend_dive>,
                                T::at_least,
                                {{100, {"achiv4", 100}},
                                 {500, {"achiv17", 200}},
                                 {1000, {"achiv32", 300}},
                                 {5000, {"achiv55", 400}},
                                 {10000, {"achiv79", 500}}}},
                     TierLadder{&field<&Profile::rec_win_dive>,
                                T::at_least,
                                {{100, {"achiv2", 100}},
                                 {500, {"achiv15", 200}},
                                 {1000, {"achiv30", 300}},
                                 {5000, {"achiv53", 400}},
                                 {10000, {"achiv77", 500}}}},
                     endless_dive_ladder()}});
    // This ladder's counter is the same all_score that award raises, but check reads it once
    // before paying. With 900 points the first rung pays 100 and makes 1000, yet "achiv16" is not
    // paid until the category is checked again.
    list.push_back({"score",
                    {TierLadder{&field<&Profile::all_score>,
                                T::at_least,
                                {{500, {"achiv3", 100}},
                                 {1000, {"achiv16", 200}},
                                 {5000, {"achiv31", 300}},
                                 {10000, {"achiv54", 400}},
                                 {50000, {"achiv78", 500}}}}}});
    list.push_back({"shest",
                    {TierLadder{&field<&Profile::rec_shest>,
                                T::at_least,
                                {{3, {"achiv22", 200}},
                                 {10, {"achiv23", 200}},
                                 {25, {"achiv37", 300}},
                                 {50, {"achiv59", 400}},
                                 {100, {"achiv81", 500}}}}}});
    // The two ladders share rung values but not counters: 25 in rec_shark_kill and 10 in rec_dead
    // pay "achiv10", "achiv26" and "achiv11".
    list.push_back({"shark_kill",
                    {TierLadder{&field<&Profile::rec_shark_kill>,
                                T::at_least,
                                {{10, {"achiv10", 100}},
                                 {25, {"achiv26", 200}},
                                 {50, {"achiv43", 300}},
                                 {100, {"achiv63", 400}},
                                 {500, {"achiv85", 500}}}},
                     TierLadder{&field<&Profile::rec_dead>,
                                T::at_least,
                                {{10, {"achiv11", 100}},
                                 {25, {"achiv27", 200}},
                                 {50, {"achiv44", 300}},
                                 {100, {"achiv64", 400}},
                                 {500, {"achiv86", 500}}}}}});
    list.push_back({"meat",
                    {TierLadder{&field<&Profile::rec_use_meat>,
                                T::at_least,
                                {{10, {"achiv38", 300}},
                                 {25, {"achiv39", 300}},
                                 {50, {"achiv40", 300}},
                                 {100, {"achiv60", 400}},
                                 {500, {"achiv82", 500}}}}}});
    list.push_back({"health_box",
                    {TierLadder{&field<&Profile::rec_use_health_box>,
                                T::at_least,
                                {{10, {"achiv8", 100}},
                                 {25, {"achiv24", 200}},
                                 {50, {"achiv41", 300}},
                                 {100, {"achiv61", 400}},
                                 {500, {"achiv83", 500}}}}}});
    // Its third rung shares "achiv32" with the first dive ladder: whichever gets there first pays it.
    list.push_back({"bandage",
                    {TierLadder{&field<&Profile::rec_use_bandage>,
                                T::at_least,
                                {{10, {"achiv9", 100}},
                                 {25, {"achiv25", 200}},
                                 {50, {"achiv32", 300}},
                                 {100, {"achiv62", 400}},
                                 {500, {"achiv84", 500}}}}}});
    list.push_back({"dead_face",
                    {TierLadder{&field<&Profile::rec_dead_face>,
                                T::at_least,
                                {{10, {"achiv12", 100}},
                                 {25, {"achiv28", 200}},
                                 {50, {"achiv45", 300}},
                                 {100, {"achiv65", 400}},
                                 {500, {"achiv87", 500}}}}}});
    list.push_back({"network",
                    {TierLadder{&field<&Profile::rec_use_network>,
                                T::at_least,
                                {{10, {"achiv130", 300}},
                                 {25, {"achiv131", 300}},
                                 {50, {"achiv132", 300}},
                                 {100, {"achiv133", 400}},
                                 {250, {"achiv134", 500}}}}}});
    list.push_back({"anchor",
                    {TierLadder{&field<&Profile::rec_use_anchor>,
                                T::at_least,
                                {{5, {"achiv135", 300}},
                                 {10, {"achiv136", 300}},
                                 {25, {"achiv137", 300}},
                                 {50, {"achiv138", 400}},
                                 {100, {"achiv139", 500}}}}}});
    // The star_fish, shell and pearl ladders have the same values and points, so a change of
    // balance in one must be repeated in the others to keep them level. A counter that later falls
    // takes nothing back, because the identifiers stay in rec_data.
    list.push_back({"star_fish",
                    {TierLadder{&field<&Profile::star_fish>,
                                T::at_least,
                                {{5, {"achiv140", 100}},
                                 {10, {"achiv141", 200}},
                                 {25, {"achiv142", 300}},
                                 {50, {"achiv143", 400}},
                                 {100, {"achiv144", 500}}}}}});
    list.push_back({"shell",
                    {TierLadder{&field<&Profile::shell>,
                                T::at_least,
                                {{5, {"achiv145", 100}},
                                 {10, {"achiv146", 200}},
                                 {25, {"achiv147", 300}},
                                 {50, {"achiv148", 400}},
                                 {100, {"achiv149", 500}}}}}});
    list.push_back({"pearl",
                    {TierLadder{&field<&Profile::pearl>,
                                T::at_least,
                                {{5, {"achiv150", 100}},
                                 {10, {"achiv151", 200}},
                                 {25, {"achiv152", 300}},
                                 {50, {"achiv153", 400}},
                                 {100, {"achiv154", 500}}}}}});
    // The furthest day unlocked must match a rung exactly: a player past day 8 earns nothing here.
    list.push_back({"day",
                    {TierLadder{&field<&Profile::day>,
                                T::equals,
                                {{1, {"achiv5", 100}},
                                 {2, {"achiv6", 100}},
                                 {3, {"achiv19", 200}},
                                 {4, {"achiv20", 200}},
                                 {5, {"achiv33", 300}},
                                 {6, {"achiv35", 300}},
                                 {7, {"achiv56", 400}},
                                 {8, {"achiv58", 400}}}}}});
    // Each faster band lists the slower bands' identifiers as well, because check stops at the
    // first band that fits. For day 0 a first record of 59 pays 500 + 400 + 300; exactly 60 is not
    // below 60 and falls to the second band; 180 or more pays nothing. A player who already holds
    // "achiv46" and improves to 59 gets only the other two, 900 points.
    list.push_back({"time",
                    {BandLadder{&Profile::rec_day0_time,
                                {{60, {{"achiv88", 500}, {"achiv66", 400}, {"achiv46", 300}}},
                                 {120, {{"achiv66", 400}, {"achiv46", 300}}},
                                 {180, {{"achiv46", 300}}}}},
                     BandLadder{&Profile::rec_day1_time,
                                {{180, {{"achiv89", 500}, {"achiv67", 400}, {"achiv47", 300}}},
                                 {240, {{"achiv67", 400}, {"achiv47", 300}}},
                                 {300, {{"achiv47", 300}}}}},
                     BandLadder{&Profile::rec_day2_time,
                                {{420, {{"achiv90", 500}, {"achiv68", 400}, {"achiv48", 300}}},
                                 {480, {{"achiv68", 400}, {"achiv48", 300}}},
                                 {540, {{"achiv48", 300}}}}},
                     BandLadder{&Profile::rec_day3_time,
                                {{300, {{"achiv91", 500}, {"achiv69", 400}, {"achiv49", 300}}},
                                 {360, {{"achiv69", 400}, {"achiv49", 300}}},
                                 {420, {{"achiv49", 300}}}}},
                     BandLadder{&Profile::rec_day4_time,
                                {{300, {{"achiv92", 500}, {"achiv70", 400}, {"achiv50", 300}}},
                                 {360, {{"achiv70", 400}, {"achiv50", 300}}},
                                 {420, {{"achiv50", 300}}}}},
                     BandLadder{&Profile::rec_day5_time,
                                {{540, {{"achiv93", 500}, {"achiv71", 400}, {"achiv51", 300}}},
                                 {600, {{"achiv71", 400}, {"achiv51", 300}}},
                                 {660, {{"achiv51", 300}}}}},
                     BandLadder{&Profile::rec_day6_time,
                                {{660, {{"achiv94", 500}, {"achiv73", 400}, {"achiv72", 400}}},
                                 {720, {{"achiv73", 400}, {"achiv72", 300}}},
                                 {780, {{"achiv72", 300}}}}},
                     BandLadder{&Profile::rec_day7_time,
                                {{780, {{"achiv95", 500}, {"achiv75", 400}, {"achiv74", 400}}},
                                 {840, {{"achiv75", 400}, {"achiv74", 400}}},
                                 {900, {{"achiv74", 400}}}}}}});
    // A single rung over a computed counter: seven skins pay nothing and there is no partial
    // award.
    list.push_back({"buy_all_skins", {TierLadder{&owned_skins, T::at_least, {{8, {"achiv128", 500}}}}}});
    return list;
}

// Holds one counter against one rung. A not-a-number counter fails both tests, so it earns
// nothing.
bool passes(Test test, double counter, double value) {
    switch (test) {
        case Test::at_least:
            return counter >= value;
        // Exact comparison of doubles is sound here because check rounds the counter first and the
        // rungs using this test are whole numbers.
        case Test::equals:
            return counter == value;
    }
    // Reached only by a value outside the enumerators, which then passes no rung.
    return false;
}

// Pays an identifier the first time it is earned; a second award of it is ignored.
void award(Profile& p, const Award& a) {
    // The identifier alone decides, not the points: an identifier listed in two places pays the
    // amount of whichever award comes first. Calling award again is harmless, which is what lets
    // both check functions offer every earned award each time.
    if (std::find(p.rec_data.begin(), p.rec_data.end(), a.id) != p.rec_data.end()) return;
    p.rec_data.push_back(a.id);
    // Both totals rise by the same amount, and only past the duplicate test, so repeated checks
    // cannot inflate either.
    p.all_score += a.points;
    p.weekly_score += a.points;
}

// Finds the highest rung passed, then pays from the bottom up to it. Rungs missed between two
// checks are therefore caught up, and those already paid drop out in award.
void check(Profile& p, const TierLadder& ladder) {
    // Rounding makes 99.5 count as 100, so a fractional counter can reach a rung slightly early.
    // The value is taken once, before any award changes the profile.
    const double counter = std::round(ladder.counter(p));
    size_t reached = 0;
    for (size_t i = 0; i < ladder.tiers.size(); ++i) {
        // The last passing rung wins, with no early exit. Under Test::equals the rungs below fail
        // their own test but are still paid: day 3 matches only the third rung, giving reached =
        // 3, and pays "achiv5", "achiv6" and "achiv19".
        if (passes(ladder.test, counter, ladder.tiers[i].value)) reached = i + 1;
    }
    for (size_t i = 0; i < reached; ++i) award(p, ladder.tiers[i].award);
}

// Pays one band only, the first whose limit lies above the time, so the bands must run from the
// smallest limit to the largest. With the slowest band first, a fast time would stop there and
// miss the better awards.
void check(Profile& p, const BandLadder& ladder) {
    const double time = p.*ladder.time;
    // Without this exit a missing record of 0 would lie below the first limit and pay the fastest
    // band.
    if (time == 0) return;
    for (const Band& band : ladder.bands) {
        if (time < band.below) {
            for (const Award& a : band.awards) award(p, a);
            return;
        }
    }
}

}  // namespace

const std::vector<Category>& categories() {
    // Built on the first call and kept unchanged until the program ends, so the pointers
    // find_category hands out into it stay valid.
    static const std::vector<Category> list = build_categories();
    return list;
}

const Category* find_category(std::string_view name) {
    for (const Category& c : categories()) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

}  // namespace achievements

// The flag chooses what ach means. False takes it as an identifier and pays score points for it;
// true takes it as a category name, ignores score and pays what the table lists.
void Global::achiv_control(bool flag, std::string ach, double score) {
    auto found = players.find(player_name);
    // A player name without a profile, or with an empty one, earns nothing and raises no error.
    if (found == players.end() || !found->second) return;
    Profile& p = *found->second;
    if (!flag) {
        // The text is moved into the award, so ach must not be read after this; the return below
        // sees to that.
        achievements::award(p, {std::move(ach), score});
        return;
    }
    const achievements::Category* category = achievements::find_category(ach);
    // An unknown category name is ignored silently, so a misspelt name shows only as awards that
    // never come.
    if (!category) return;
    for (const achievements::Ladder& ladder : category->ladders) {
        // The visit picks the check overload by the type the variant holds. A new kind of ladder
        // needs its own check overload, or this line will not compile.
        std::visit([&p](const auto& l) { achievements::check(p, l); }, ladder);
    }
}
