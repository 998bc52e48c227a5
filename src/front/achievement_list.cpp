/*
 * Flattens the achievement ladders, tiers and bands alike, into one vector of entries with no
 * identifier twice, built on the first request and kept for the rest of the run. build() walks the
 * categories and add() merges what it finds, while the key functions turn an entry's number or
 * category into catalogue keys.
 */
#include "front/achievement_list.h"

#include <algorithm>
#include <cctype>
#include <variant>

#include "global/achievements.h"

namespace front {
namespace {

void add(std::vector<AchievementEntry>& out, const std::string& category, const achievements::Award& a) {
    auto it = std::find_if(out.begin(), out.end(), [&](const AchievementEntry& e) { return e.id == a.id; });
    if (it != out.end()) {
        // An identifier awarded in several places keeps the category it was first met in and the
        // highest points: 50 and then 80 leave one entry worth 80.
        it->points = std::max(it->points, a.points);
        return;
    }
    // Skips the five letters of "achiv", so "achiv13" gives 13; std::stoi throws when no digits
    // follow.
    out.push_back({a.id, std::stoi(a.id.substr(5)), category, a.points});
}

std::vector<AchievementEntry> build() {
    std::vector<AchievementEntry> out;
    // The one identifier no ladder holds: awarded when the diver swims past the edge of the sea.
    out.push_back({"achiv1", 1, "sea", 100});
    for (const achievements::Category& c : achievements::categories()) {
        for (const achievements::Ladder& ladder : c.ladders) {
            if (const auto* tiers = std::get_if<achievements::TierLadder>(&ladder)) {
                for (const auto& t : tiers->tiers) add(out, c.name, t.award);
            } else if (const auto* bands = std::get_if<achievements::BandLadder>(&ladder)) {
                for (const auto& b : bands->bands)
                    for (const auto& a : b.awards) add(out, c.name, a);
            }
        }
    }
    return out;
}

}  // namespace

const std::vector<AchievementEntry>& achievement_list() {
    static const std::vector<AchievementEntry> list = build();
    return list;
}

std::string achievement_name_key(int number) {
    return "LC_ACHIV" + std::to_string(number) + "_NAME";
}

std::string achievement_desc_key(int number) {
    return "LC_ACHIV" + std::to_string(number) + "_DESC";
}

std::string achievement_category_key(const std::string& category) {
    std::string key = "LC_ACHIV_CAT_";
    // std::toupper is undefined for negative values other than EOF, hence the step through
    // unsigned char.
    for (char c : category) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace front
