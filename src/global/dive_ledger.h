#pragma once
// What the signed-in profile held when a dive began. The dive end resets the dive's own counters
// before the result screen opens, so what a dive earned (its achievements, its finds) is told by
// comparing the profile with this record.
#include <memory>
#include <string>
#include <vector>

#include "global/profile.h"

struct DiveLedger {
    std::weak_ptr<const Profile> profile;  // whose dive it is
    int day = 0;                           // the day of play
    std::vector<std::string> rec_data;     // the achievements earned before the dive
    double star_fish = 0, shell = 0, pearl = 0;
    double rec_shest = 0;
};

/// Notes the start of a dive for the signed-in profile (the dive root calls it as it enters the tree).
void note_dive_start();

/// The record of the last dive the signed-in profile began, or null when that profile began none
/// (nobody signed in, another player since, or no dive yet in this run).
const DiveLedger* dive_ledger();

/// Forgets the record.
void forget_dive_ledger();
