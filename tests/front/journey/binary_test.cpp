// The game binary as a player starts it: the first screen, window sizes, the system's language at the
// first start, "remember me" across runs, and the installed game running from anywhere on its own
// installed assets.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/protected_file.h"
#include "front/front_fixtures.h"
#include "front/sign_in.h"
#include "shell_run.h"

namespace {

using Outcome = ShellRun;

// Runs a shell command line, stdout and stderr together.
Outcome shell(const std::string& command) {
    return shell_run(command + " 2>&1");
}

std::string sh_quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// The game with the dummy drivers, a data folder and a device of its own.
Outcome game(const std::filesystem::path& data, const std::string& args, const std::string& env = "",
             const std::string& binary = DEEPHAUL_BINARY) {
    return shell(
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEEPHAUL_DEVICE_ID=binary-test DEEPHAUL_DATA_DIR=" +
        sh_quoted(data) + " " + env + " " + sh_quoted(binary) + " " + args);
}

engine::Vec2 png_size(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return {0, 0};
    const engine::Vec2 size{double(s->w), double(s->h)};
    SDL_FreeSurface(s);
    return size;
}

TEST(FrontBinary, HelpListsTheScreenAndSizeOptionsAndBadValuesAreRefused) {
    fronttest::TempDir data("help");
    const Outcome help = game(data.path(), "--help");
    EXPECT_EQ(help.code, 0);
    for (const char* o : {"--screen", "--size"}) EXPECT_NE(help.out.find(o), std::string::npos) << o;
    for (const char* bad : {"--size 10x10", "--size wide", "--screen lobby"}) {
        EXPECT_EQ(game(data.path(), bad).code, 2) << bad;
    }
}

TEST(FrontBinary, EveryScreenOpensAtAnySizeAndTheFirstStartTakesTheSystemsLanguage) {
    fronttest::TempDir data("sizes");
    const auto shot = data.path() / "shot.png";
    const Outcome first =
        game(data.path(), "--headless --ticks 3 --size 640x360 --screenshot " + sh_quoted(shot),
             "LANG=de_DE.UTF-8 LANGUAGE= LC_ALL=");
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_EQ(png_size(shot), (engine::Vec2{640, 360}));
    const auto settings =
        nlohmann::json::parse(engine::read_file(data.path() / "settings.dive", 1 << 16).value_or("{}"));
    EXPECT_EQ(settings.value("set_locale", ""), "de");
    for (const char* screen :
         {"menu", "days", "shop", "achievements", "settings", "keys", "rules", "pause"}) {
        const Outcome r = game(data.path(), std::string("--headless --ticks 3 --size 1024x768 --screen ") +
                                                screen + " --screenshot " + sh_quoted(shot));
        EXPECT_EQ(r.code, 0) << screen << ": " << r.out;
        EXPECT_EQ(png_size(shot), (engine::Vec2{1024, 768})) << screen;
    }
    EXPECT_FALSE(std::filesystem::exists(data.path() / ".diver")) << "the preview profile is never saved";
}

TEST(FrontBinary, EveryFrontScreenAndTheResultStartWithTheRingOnTheirFirstControl) {
    // On a desktop, keys and a pad see where they start, with no arrow pressed first: on the way the
    // player most likely takes (the menu's Dive, the furthest day open, a won dive's next day), else
    // the first control. The state dump marks the focused widget and whether its ring shows.
    const std::string body = "layer/ui/middle/scroll/body/";
    // A day-0 dive without its intro: the diver swims off, takes 50 coins, surfaces and comes back to
    // the boat, which wins the day; the outro is skipped.
    const std::string won =
        "0 set profile.rules 1\n0 set game_first_start false\n0 set ob_coin_max 0\n5 press ui_down\n"
        "60 release ui_down\n61 set profile.selfscore 50\n250 click GUI/but_panel/diving\n"
        "260 press ui_up\n400 release ui_up\n460 click GUI/skip\n700 dump focus.json\n701 quit\n";
    const std::string left =
        "0 set profile.rules 1\n0 set game_first_start false\n10 click GUI/lifeando2/o2life\n"
        "40 dump focus.json\n41 quit\n";
    const std::string opened = "0 set profile.day 3\n2 dump focus.json\n3 quit\n";
    struct Case {
        const char* name;
        std::string args, script, scene, focused;
    };
    const Case cases[] = {
        {"sign-in", "--screen sign_in", opened, "front/sign_in", "SignIn/" + body + "line/form/name"},
        {"menu", "--screen menu", opened, "front/menu", "Menu/" + body + "sides/buttons/play"},
        {"days", "--screen days", opened, "front/days", "Days/" + body + "grid/day3/choose"},
        {"shop", "--screen shop", opened, "front/shop", "Shop/" + body + "tabs/looks"},
        {"achievements", "--screen achievements", opened, "front/achievements",
         "Achievements/" + body + "achiv1"},
        {"settings", "--screen settings", opened, "front/settings", "Settings/" + body + "sound/set_sound"},
        {"keys", "--screen keys", opened, "front/keys", "Keys/" + body + "ui_up/slot0"},
        {"rules", "--screen rules", opened, "front/rules", "Rules/layer/ui/top/bar/back"},
        {"won dive", "--day 0 --seed 4", won, "game/game_over", "game_over/layer/ui/actions/row/next"},
        {"dive left at the boat", "--day 0 --seed 4", left, "game/game_over",
         "game_over/layer/ui/actions/row/again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fronttest::TempDir data("focus");
        const auto dump_file = data.path() / "focus.json";
        std::string script = c.script;
        script.replace(script.find("focus.json"), 10, dump_file.string());
        std::ofstream(data.path() / "script.txt") << script;
        const Outcome r = game(data.path(), "--headless --player nemo@sea.org " + c.args + " --script " +
                                                sh_quoted(data.path() / "script.txt"));
        ASSERT_EQ(r.code, 0) << r.out;
        const auto dump =
            nlohmann::json::parse(engine::read_file(dump_file, 1 << 24).value_or("{}"), nullptr, false);
        ASSERT_TRUE(dump.is_object() && dump.contains("nodes"));
        EXPECT_EQ(dump["scene"], c.scene);
        std::vector<std::string> focused;
        for (const auto& [path, node] : dump["nodes"].items())
            if (node.contains("focus")) focused.push_back(path + ": " + node["focus"].get<std::string>());
        EXPECT_EQ(focused, std::vector<std::string>{c.focused + ": ring"});
    }
}

// A player signed in with "remember me" in the data folder, as the game itself would leave it.
void remembered_player(const std::filesystem::path& data) {
    fronttest::ScopedEnv dir("DEEPHAUL_DATA_DIR", data.string());
    fronttest::ScopedEnv device("DEEPHAUL_DEVICE_ID", "binary-test");
    global = Global{};
    ASSERT_TRUE(front::sign_in({"Marina", "marina@sea.org", "sesam-42", true}).ok());
    global = Global{};
}

TEST(FrontBinary, ARememberedPlayerIsSignedInAtTheNextStartAndNothingIsForgotten) {
    fronttest::TempDir data("remember");
    remembered_player(data.path());
    const auto token = engine::read_file(data.path() / "password.dive", 1 << 16);
    const auto profile = engine::read_file(data.path() / "marina@sea.org.diver", 1 << 20);
    const Outcome r = game(data.path(), "--headless --ticks 30");
    ASSERT_EQ(r.code, 0) << r.out;
    // A token that failed would have been forgotten, and a sign-in that changed the profile saved it.
    EXPECT_EQ(engine::read_file(data.path() / "password.dive", 1 << 16), token);
    EXPECT_EQ(engine::read_file(data.path() / "marina@sea.org.diver", 1 << 20), profile);
    const auto settings =
        nlohmann::json::parse(engine::read_file(data.path() / "settings.dive", 1 << 16).value_or("{}"));
    EXPECT_EQ(settings.value("set_mail", ""), "marina@sea.org");
    const std::string plain =
        read_protected_file(data.path() / "marina@sea.org.diver", "binary-test").value_or("");
    EXPECT_EQ(plain.find("sesam-42"), std::string::npos)
        << "the player file never holds the password in clear";
}

TEST(FrontBinary, TheInstalledGameRunsFromAnywhereOnItsInstalledAssets) {
    fronttest::TempDir prefix("install");
    const std::filesystem::path build = std::filesystem::path(DEEPHAUL_BINARY).parent_path();
    const Outcome install =
        shell("cmake --install " + sh_quoted(build) + " --prefix " + sh_quoted(prefix.path()));
    ASSERT_EQ(install.code, 0) << install.out;
    const auto root = prefix.path();
    for (const char* f :
         {"bin/deephaul", "share/deephaul/assets/locale/en.json", "share/deephaul/assets/locale/de.json",
          "share/deephaul/assets/front/backdrop.png",
          "share/applications/io.github.deephaul.DeepHaul.desktop",
          "share/metainfo/io.github.deephaul.DeepHaul.metainfo.xml",
          "share/icons/hicolor/scalable/apps/io.github.deephaul.DeepHaul.svg",
          "share/icons/hicolor/256x256/apps/io.github.deephaul.DeepHaul.png", "share/doc/deephaul/LICENSE"}) {
        EXPECT_TRUE(std::filesystem::exists(root / f)) << f;
    }
    const std::string binary = (root / "bin/deephaul").string();
    fronttest::TempDir elsewhere("elsewhere");
    const std::string from = "cd " + sh_quoted(elsewhere.path()) + " && ";
    const Outcome version = shell(from + sh_quoted(binary) + " --version");
    EXPECT_NE(version.out.find("assets: " + (root / "share/deephaul/assets").string()), std::string::npos)
        << version.out;
    const Outcome check =
        shell(from + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + sh_quoted(binary) + " --check-data");
    EXPECT_EQ(check.code, 0) << check.out;
    fronttest::TempDir data("installed_data");
    const auto shot = elsewhere.path() / "shot.png";
    for (const char* run : {"--headless --ticks 60", "--headless --ticks 120 --sandbox"}) {
        const Outcome r = shell(
            from + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEEPHAUL_DATA_DIR=" + sh_quoted(data.path()) +
            " " + sh_quoted(binary) + " " + run + " --screenshot " + sh_quoted(shot));
        EXPECT_EQ(r.code, 0) << run << ": " << r.out;
        EXPECT_EQ(png_size(shot), (engine::Vec2{1280, 720})) << run;
    }
    // The metadata passes AppStream's strictest check. The one hint it may give is the capitals of the
    // application's id, which names the installed desktop entry and icons and so stays as it is.
    ASSERT_EQ(shell("command -v appstreamcli").code, 0) << "appstreamcli (package appstream) is missing";
    const Outcome valid = shell("appstreamcli validate --no-net --pedantic " +
                                sh_quoted(root / "share/metainfo/io.github.deephaul.DeepHaul.metainfo.xml"));
    EXPECT_EQ(valid.code, 0) << valid.out;
    std::istringstream lines(valid.out);
    for (std::string line; std::getline(lines, line);) {
        const bool finding =
            line.size() > 2 && line[1] == ':' && std::string("EWIP").find(line[0]) != std::string::npos;
        if (finding) {
            EXPECT_NE(line.find("cid-contains-uppercase-letter"), std::string::npos) << line;
        }
    }
    const std::string metadata =
        engine::read_file(root / "share/metainfo/io.github.deephaul.DeepHaul.metainfo.xml", 1 << 20)
            .value_or("");
    EXPECT_NE(metadata.find("<project_license>MIT AND CC-BY-4.0</project_license>"), std::string::npos);
    EXPECT_EQ(engine::read_file(root / "share/doc/deephaul/LICENSE", 1 << 20),
              engine::read_file(std::filesystem::path(DEEPHAUL_SOURCE_DIR) / "LICENSE", 1 << 20));
}

}  // namespace
