#pragma once
// Where the game's finished assets (images, sounds, catalogues, data) live.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// DEEPHAUL_ASSET_DIR when set; else the installed assets relative to the executable
// (bin/../share/deephaul/assets) when they are there, so an installed game never reads a build tree;
// else the asset root built beside the sources, when it exists; else the folder "assets" beside the
// executable.
std::filesystem::path asset_root();

// The same choice for an executable in `exe_dir`, a built asset root `built` (empty: none) and the
// environment's DEEPHAUL_ASSET_DIR `env` (empty: unset).
std::filesystem::path asset_root_for(const std::filesystem::path& exe_dir, const std::filesystem::path& built,
                                     const std::filesystem::path& env);

// The installed assets' place relative to the executable's folder ("../share/deephaul/assets").
std::filesystem::path installed_assets_from_executable();

// The file in an asset root listing every asset it holds, one relative path a line.
inline constexpr const char* kAssetList = "assets.list";

// Why `root` cannot serve as the game's asset root, or "" when it can: it is missing, not a folder, or
// holds no asset list (an empty or foreign folder). Whether every listed file is there is for
// --check-data to tell.
std::string asset_root_fault(const std::filesystem::path& root);

// An asset path such as "sound/coin/coin1.ogg" resolved under asset_root().
std::filesystem::path asset_path(std::string_view relative);

}  // namespace engine
