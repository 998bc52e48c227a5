#pragma once
// Where the game's finished assets (images, sounds, catalogues, data) live.
#include <filesystem>
#include <string_view>

namespace engine {

// DEEPHAUL_ASSET_DIR when set; else the asset root built beside the sources, when it exists;
// else the folder "assets" beside the executable.
std::filesystem::path asset_root();

// An asset path such as "sound/coin/coin1.ogg" resolved under asset_root().
std::filesystem::path asset_path(std::string_view relative);

}  // namespace engine
