// Where the game finds its assets: the environment first, then an installation beside the binary, so
// an installed game never reads a build tree, then the build's own asset root, then a folder beside
// the binary.
#include "engine/asset_root.h"

#include <gtest/gtest.h>

#include "front/front_fixtures.h"

namespace {

TEST(AssetRoot, TheInstalledAssetsWinOverTheBuildTreeAndTheEnvironmentOverBoth) {
    fronttest::TempDir t("assets");
    namespace fs = std::filesystem;
    const fs::path prefix = t.path() / "prefix", built = t.path() / "build/assets",
                   beside = t.path() / "copy";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/deephaul/assets");
    fs::create_directories(built);
    fs::create_directories(beside / "assets");
    struct Case {
        const char* name;
        fs::path exe_dir, built, env, want;
    };
    const Case cases[] = {
        {"installed", prefix / "bin", built, {}, prefix / "share/deephaul/assets"},
        {"environment", prefix / "bin", built, "/elsewhere", "/elsewhere"},
        {"build tree", t.path() / "build", built, {}, built},
        {"copied with its assets", beside, {}, {}, beside / "assets"},
        {"build tree gone", beside, t.path() / "missing", {}, beside / "assets"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::asset_root_for(c.exe_dir, c.built, c.env).lexically_normal(),
                  c.want.lexically_normal())
            << c.name;
    }
    EXPECT_EQ(engine::installed_assets_from_executable(), fs::path("../share/deephaul/assets"));
}

}  // namespace
