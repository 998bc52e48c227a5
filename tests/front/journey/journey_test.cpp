// A player's whole way through the real binary, scripted and headless from the front screens: signing
// up by typing, a won first day, the shop, the next day, and at the next start "remember me" with
// everything kept; a wrong password refused with the file unchanged; no password in clear anywhere.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/protected_file.h"
#include "engine/storage.h"
#include "front/front_fixtures.h"
#include "shell_run.h"
#include "tools/script.h"

namespace {

class Journey : public ::testing::Test {
  protected:
    fronttest::TempDir dir{"journey"};
    std::filesystem::path data() const { return dir.path() / "data"; }

    void SetUp() override { std::filesystem::create_directories(data()); }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir.path() / name) << text;
    }
    nlohmann::json dump(const std::string& name) const {
        return nlohmann::json::parse(engine::read_file(dir.path() / name, 1 << 24).value_or("null"));
    }
    // The game started as a player starts it, driven by a script from the first screen.
    int play(const std::string& script, const std::string& extra = "") const {
        const std::string cmd = "cd '" + dir.path().string() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DEEPHAUL_DEVICE_ID=journey "
                                "DEEPHAUL_DATA_DIR='" +
                                data().string() +
                                "' '" DEEPHAUL_BINARY "' --headless --screen start --script " + script + " " +
                                extra + " 2>&1";
        const ShellRun r = shell_run(cmd);
        if (!r.out.empty()) ADD_FAILURE() << r.out;
        return r.code;
    }
    std::string profile_text() const {
        return read_protected_file(data() / "nemo@sea.org.diver", "journey").value_or("");
    }
};

// Paths of the screens' widgets from each screen's root.
constexpr const char* kPlay = "layer/ui/middle/scroll/body/sides/buttons/play";
constexpr const char* kShop = "layer/ui/middle/scroll/body/sides/buttons/shop";
constexpr const char* kSignOut = "layer/ui/middle/scroll/body/sides/buttons/sign_out";
const std::string kGrid = "layer/ui/middle/scroll/body/grid/";
const std::string kEarned = "game_over/layer/ui/middle/scroll/body/sides/earned/";
constexpr const char* kResultMenu = "game_over/layer/ui/actions/row/menu";

TEST_F(Journey, FromSigningUpToTheNextDayAndBackByRememberMe) {
    // A new diver signs up by typing, wins day 0 and sees the result.
    write("first.txt", std::string() +
                           "1 text Nemo\n2 press ui_accept\n3 text nemo@sea.org\n4 press ui_accept\n"
                           "5 text deep-sea\n6 press ui_accept\n8 dump menu.json\n"
                           "10 click " +
                           kPlay + "\n14 click " + kGrid +
                           "day0/choose\n"
                           "30 click GUI/skip\n300 click GUI/rules/ok\n"
                           "320 press ui_down\n440 release ui_down\n450 set profile.selfscore 50\n"
                           "460 press ui_up\n760 release ui_up\n870 click GUI/skip\n880 dump result.json\n"
                           "882 click " +
                           kResultMenu + "\n884 dump after.json\n890 quit\n");
    ASSERT_EQ(play("first.txt", "--seed 4 --record first_rec.txt"), 0);
    EXPECT_EQ(dump("menu.json")["scene"], "front/menu");
    const auto result = dump("result.json");
    EXPECT_EQ(result["scene"], "game/game_over");
    EXPECT_EQ(result["global"]["game_over_status"], "win");
    EXPECT_EQ(result["profile"]["day"], 1);
    const double bank = result["profile"]["bankscore"];
    EXPECT_GE(bank, 50);
    // The result shows what the win earned, each with its name and points, kept in the file: day 1
    // reached, day 0 won in under a minute (all three of its times), and the score those paid.
    const nlohmann::json earned = {"achiv5", "achiv88", "achiv66", "achiv46", "achiv3", "achiv16"};
    const auto& screen = result["nodes"]["game_over"]["fields"];
    EXPECT_EQ(screen["earned"], earned);
    EXPECT_EQ(screen["changed"], true);
    EXPECT_EQ(result["nodes"][kEarned + "achiv5/words/name"]["text"], "New Diver");
    EXPECT_EQ(result["nodes"][kEarned + "achiv5/points"]["text"], "100 points");
    EXPECT_EQ(result["nodes"]["game_over/layer/ui/actions/row/next"]["text"], "Next day");
    EXPECT_EQ(result["profile"]["rec_data"], earned);
    EXPECT_EQ(dump("after.json")["scene"], "front/menu") << "the result's way to the menu";

    const std::string rec = engine::read_file(dir.path() / "first_rec.txt", 1 << 20).value_or("");
    EXPECT_NE(rec.find("1 text Nemo"), std::string::npos) << rec;
    EXPECT_EQ(rec.find("deep-sea"), std::string::npos) << "a typed password is never written down";

    // The next start: "remember me" opens the menu; a look and meat are bought; day 1 opens.
    write("second.txt", std::string() + "5 dump menu.json\n6 set profile.bankscore " +
                            std::to_string(int(bank) + 300) + "\n8 click " + kShop + "\n12 click " + kGrid +
                            "look2/buy\n"
                            "14 click layer/ui/middle/scroll/body/tabs/stock\n18 click " +
                            kGrid +
                            "meat/buy\n"
                            "20 dump shop.json\n22 press ui_back\n26 click " +
                            kPlay + "\n30 click " + kGrid + "day1/choose\n40 dump dive.json\n41 quit\n");
    ASSERT_EQ(play("second.txt"), 0);
    EXPECT_EQ(dump("menu.json")["scene"], "front/menu") << "signed in by remember me";
    EXPECT_EQ(dump("menu.json")["profile"]["rec_data"], earned);
    const auto shop = dump("shop.json");
    EXPECT_EQ(shop["profile"]["skin2"], "yes");
    EXPECT_EQ(shop["profile"]["skin"], 2);
    EXPECT_EQ(shop["profile"]["meat"], 20);
    EXPECT_DOUBLE_EQ(shop["profile"]["bankscore"].get<double>(), bank + 300 - 300 - 35);
    const auto dive = dump("dive.json");
    EXPECT_EQ(dive["scene"], "game/game");
    EXPECT_EQ(dive["global"]["sp_day_change"], 1);
    EXPECT_EQ(dive["global"]["sp_coin_target"], 100);

    // And again: everything kept. Signing out makes the token worthless, and changes nothing else; a
    // wrong password leaves the file as it is.
    const auto fields = [this] {
        auto object = nlohmann::json::parse(profile_text(), nullptr, false);
        if (object.is_object()) object.erase("remember");
        return object;
    };
    const auto file_before = fields();
    write("third.txt", std::string() + "5 dump menu.json\n8 click " + kSignOut +
                           "\n12 text Nemo\n13 press ui_accept\n14 text nemo@sea.org\n15 press ui_accept\n"
                           "16 text wrong-pw\n17 press ui_accept\n20 dump refused.json\n21 quit\n");
    ASSERT_EQ(play("third.txt"), 0);
    const auto menu = dump("menu.json");
    EXPECT_EQ(menu["scene"], "front/menu");
    EXPECT_EQ(menu["profile"]["skin2"], "yes");
    EXPECT_EQ(menu["profile"]["day"], 1);
    EXPECT_EQ(menu["profile"]["meat"], 20);
    const auto refused = dump("refused.json");
    EXPECT_EQ(refused["scene"], "front/sign_in");
    EXPECT_TRUE(refused["profile"].is_null()) << "nobody is signed in";
    EXPECT_EQ(refused["nodes"]["SignIn/layer/ui/middle/scroll/body/line/form/error"]["text"],
              "Wrong password for this mail address. Nothing was changed.");
    EXPECT_EQ(fields(), file_before);
    EXPECT_EQ(nlohmann::json::parse(profile_text()).value("remember", ""), "-") << "no token opens it now";
    const std::string profile = profile_text();
    ASSERT_FALSE(profile.empty());
    EXPECT_EQ(profile.find("deep-sea"), std::string::npos)
        << "the player file never holds the password in clear";
}

TEST_F(Journey, WithKeysOnlyANewPlayerReachesTheFirstDiveReadsTheRulesClosesThemAndDives) {
    // Enter through the sign-in and the menus, the intro sailed in whole, Enter on the rules panel.
    write("keys.txt",
          "1 text Nemo\n2 press ui_accept\n3 text nemo@sea.org\n4 press ui_accept\n"
          "5 text deep-sea\n6 press ui_accept\n10 press ui_accept\n11 release ui_accept\n"
          "18 press ui_accept\n19 release ui_accept\n3800 dump rules.json\n"
          "3801 key_press 13\n3802 key_release 13\n3810 dump closed.json\n"
          "3811 press ui_down\n3900 release ui_down\n3901 dump swum.json\n3902 quit\n");
    ASSERT_EQ(play("keys.txt", "--seed 4"), 0);
    const auto rules = dump("rules.json");
    ASSERT_EQ(rules["scene"], "game/game");
    EXPECT_EQ(rules["global"]["singleplayer"], 1);
    EXPECT_EQ(rules["nodes"]["Game/GUI/rules"]["shown"], true);
    EXPECT_EQ(rules["nodes"]["Game/GUI/skip"]["shown"], false);
    const std::string how = rules["nodes"]["Game/GUI/rules/controls"]["text"];
    for (const char* key : {"Up/Left/Down/Right", "Right mouse button", "Space", "X", "Esc"})
        EXPECT_NE(how.find(key), std::string::npos) << how << " lacks " << key;
    const auto closed = dump("closed.json");
    EXPECT_EQ(closed["nodes"]["Game/GUI/rules"]["shown"], false);
    EXPECT_EQ(closed["profile"]["rules"], 1);
    EXPECT_EQ(closed["profile"]["under_water"], true);
    const auto swum = dump("swum.json");
    EXPECT_GT(swum["profile"]["position"][1].get<double>(),
              closed["profile"]["position"][1].get<double>() + 50)
        << "the down key steered the diver";
}

TEST(ScriptText, TypedTextTakesTheRestOfTheLineAndARecordingWritesItBack) {
    std::string error;
    const auto s = script::parse("5 text Jürgen the diver  # a comment\n6 text\n", error);
    EXPECT_FALSE(s) << "a text line needs its text";
    const auto ok = script::parse("5 text Jürgen the diver  # a comment\n", error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->commands.size(), 1u);
    EXPECT_EQ(ok->commands[0].event.type, engine::InputType::TextInput);
    EXPECT_EQ(ok->commands[0].event.text, "Jürgen the diver");
    EXPECT_EQ(script::line_for(7, engine::InputEvent::text_input("a@b.org")), "7 text a@b.org");
}

}  // namespace
