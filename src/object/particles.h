#pragma once
// The actors' particle descriptions, read once: harpoons and bursts are made many times a minute.
#include <string_view>

#include "engine/emitter.h"

/// Gives the emitter the description in the asset file, read on the first ask and kept for every later
/// one; false (and nothing changes) when the file is missing or faulty.
bool load_particles(engine::Emitter& emitter, std::string_view asset);
