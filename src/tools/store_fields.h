#pragma once
// The store's values and the profile's fields by their own names: read as JSON for state dumps and
// recordings, and set from JSON by scripted runs.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "global/global.h"

namespace store_fields {

using Json = nlohmann::ordered_json;

/// Every store value by its own name, in the store's order: vectors as [x, y], unset skin modifiers
/// as null. The profile map and record (players, self_data) are left out.
Json global_values(const Global& g);

/// All 112 fields of a profile by name. With `hide_secrets` a non-empty password shows as "***".
Json profile_fields(const Profile& p, bool hide_secrets = true);

/// The names `set` accepts: every store value, and every profile field as "profile.NAME".
bool is_known(std::string_view name);

/// Sets a store value ("sp_day_change") or a profile field ("profile.heath") from JSON. Returns ""
/// when done, else why not (an unknown name, a value of the wrong type, no signed-in profile). With
/// `check_only` nothing changes and a missing profile is no fault.
std::string set_value(Global& g, std::string_view name, const nlohmann::json& value, bool check_only = false);

/// The settings' names (set_*) and the saved profile fields' names, in order: what a recording
/// writes down to replay a session from the same start.
std::vector<std::string> setting_names();
std::vector<std::string> saved_profile_field_names();

/// One value as JSON, by a name `set` accepts; null for an unknown name or a missing profile.
Json value_of(const Global& g, std::string_view name);

}  // namespace store_fields
