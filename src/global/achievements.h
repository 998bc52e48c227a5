#pragma once
// Achievement ladders as data: which profile counters earn which identifiers, and what each pays.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "global/profile.h"

namespace achievements {

// One identifier and the points it pays the first time it is earned.
struct Award {
    std::string id;
    double points;
};

// How a tier's value is held against the ladder's counter.
enum class Test {
    at_least,  // the counter reaches the value
    equals,    // the counter is exactly the value
};

// One rung: a counter passing its test earns this rung and every rung before it.
struct Tier {
    double value;
    Award award;
};

// A ladder over one counter of the profile; the counter is rounded half away from zero first.
struct TierLadder {
    double (*counter)(const Profile&);
    Test test;
    std::vector<Tier> tiers;
};

// A best time below `below` pays `awards`, in this order.
struct Band {
    double below;
    std::vector<Award> awards;
};

// A ladder over a stored best time, fastest band first. Times are compared as they are, because
// the clock runs in sixtieths of a second; a time of 0 is no record and earns nothing.
struct BandLadder {
    double Profile::*time;
    std::vector<Band> bands;
};

using Ladder = std::variant<TierLadder, BandLadder>;

// A category is checked by name; its ladders are checked in this order.
struct Category {
    std::string name;
    std::vector<Ladder> ladders;
};

// Every category, in a fixed order.
const std::vector<Category>& categories();

// The category of exactly this name (letter case included), or null.
const Category* find_category(std::string_view name);

}  // namespace achievements
