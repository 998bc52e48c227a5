#pragma once
// The signed-in player's profile record: saved bank, stocks, records and looks, plus the state of the
// dive in progress. Numbers and 0/1 flags are doubles because a load from the player file gives reals.
#include <string>
#include <vector>

#include "engine/vec2.h"
#include "global/profile_fields.h"

// One player's record, reached as *global.players[global.player_name] or *global.self_data.
// Default member initializers are the first-game values; nickname, password and mail are filled by
// load_first_game from the sign-in values.
struct Profile {
    // Every field from the one list (global/profile_fields.h): the saved ones in the player file's
    // order, then the dive in progress.
#define DH_PROFILE_MEMBER(type, name, ...) type name{__VA_ARGS__};
    DH_PROFILE_SAVED_FIELDS(DH_PROFILE_MEMBER)
    DH_PROFILE_DIVE_FIELDS(DH_PROFILE_MEMBER)
#undef DH_PROFILE_MEMBER

    // Kept by the player file beside the record's own fields (under "remember"), never dumped or
    // recorded: the hash of the "remember me" token this device holds, "" when none is valid.
    std::string remember_hash;

    friend bool operator==(const Profile&, const Profile&) = default;
};
