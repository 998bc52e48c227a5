#pragma once
// The achievements as the screens show them: every identifier a rule awards, in the order of its
// category, with its points.
#include <string>
#include <vector>

namespace front {

struct AchievementEntry {
    std::string id;        // "achiv13"
    int number;            // 13
    std::string category;  // "up_diver"; "sea" for leaving the sea
    double points;         // the most it pays
};

/// Leaving the sea first, then the ladders' identifiers category by category, each once.
const std::vector<AchievementEntry>& achievement_list();

/// The catalogue keys of an identifier's name and description: "LC_ACHIV13_NAME", "LC_ACHIV13_DESC".
std::string achievement_name_key(int number);
std::string achievement_desc_key(int number);
/// The key of a category's heading: "LC_ACHIV_CAT_UP_DIVER".
std::string achievement_category_key(const std::string& category);

}  // namespace front
