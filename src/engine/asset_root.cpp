/*
 * Picks the folder that assets are loaded from and says what is wrong with it. asset_root()
 * gathers the environment, the build setting and the executable's folder, and asset_root_for()
 * chooses among them. Nothing is cached, so each asset_path() call makes the choice afresh.
 */
#include "engine/asset_root.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

bool is_dir(const std::filesystem::path& p) {
    // With an error_code a failed lookup gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

std::filesystem::path executable_dir() {
    // SDL_GetBasePath needs no SDL_Init and knows every platform's way of asking.
    char* base = SDL_GetBasePath();
    if (!base) return std::filesystem::current_path();
    std::filesystem::path dir(base);
    SDL_free(base);
    return dir;
}

}  // namespace

std::filesystem::path installed_assets_from_executable() {
#ifdef DEEPHAUL_INSTALLED_ASSET_DIR
    return std::filesystem::path(DEEPHAUL_INSTALLED_ASSET_DIR);
#else
    return std::filesystem::path("..") / "share" / "deephaul" / "assets";
#endif
}

std::filesystem::path asset_root_for(const std::filesystem::path& exe_dir, const std::filesystem::path& built,
                                     const std::filesystem::path& env) {
    // Taken without a look at the disk: a mistyped override is not passed over for another folder,
    // and asset_root_fault() can name it.
    if (!env.empty()) return env;
    // "/opt/g/bin" with the relative default gives "/opt/g/share/deephaul/assets"; an absolute
    // installed path replaces exe_dir altogether.
    if (auto installed = (exe_dir / installed_assets_from_executable()).lexically_normal(); is_dir(installed))
        return installed;
    if (!built.empty() && is_dir(built)) return built;
    return exe_dir / "assets";
}

std::filesystem::path asset_root() {
    std::filesystem::path env;
    // A variable set to nothing counts as unset.
    if (const char* e = std::getenv("DEEPHAUL_ASSET_DIR"); e && *e) env = e;
    std::filesystem::path built;
#ifdef DEEPHAUL_BUILD_ASSET_DIR
    built = DEEPHAUL_BUILD_ASSET_DIR;
#endif
    return asset_root_for(executable_dir(), built, env);
}

std::string asset_root_fault(const std::filesystem::path& root) {
    const std::string where = "the asset root " + root.string();
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return where + " does not exist";
    if (!is_dir(root)) return where + " is not a folder";
    if (!std::filesystem::is_regular_file(root / kAssetList, ec))
        return where + " holds none of the game's assets (it has no " + std::string(kAssetList) + ")";
    return {};
}

std::filesystem::path asset_path(std::string_view relative) {
    return asset_root() / std::filesystem::path(relative);
}

}  // namespace engine
