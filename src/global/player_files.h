#pragma once
// Whether a player already has a file on this device, for signing in without overwriting it.
#include <string>

/// True when a player file for this mail address exists in the data directory (readable or not).
bool player_file_exists(const std::string& mail);
