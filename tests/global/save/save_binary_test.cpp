// The game binary as a player meets a save that fails or a file that is damaged: a full or read-only
// disk (simulated by the storage's test hook, since tests run as root), a data folder that is a file,
// a damaged latest save opened from the one before, one that opens from neither and is moved aside,
// `--player` checked as the sign-in checks, and the wait after wrong passwords.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/protected_file.h"
#include "front/sign_in.h"
#include "global/player_files.h"
#include "save_fixture.h"
#include "shell_run.h"

namespace {

namespace fs = std::filesystem;

using GameRun = ShellRun;  // standard output and error together

// Paths of the front screens' widgets, from each screen's root.
constexpr const char* kShop = "layer/ui/middle/scroll/body/sides/buttons/shop";
constexpr const char* kPlay = "layer/ui/middle/scroll/body/sides/buttons/play";
constexpr const char* kSignOut = "layer/ui/middle/scroll/body/sides/buttons/sign_out";
constexpr const char* kForm = "SignIn/layer/ui/middle/scroll/body/line/form/";
const std::string kGrid = "layer/ui/middle/scroll/body/grid/";
// Signing in by typing, as on a fresh sign-in screen: name, address, password.
constexpr const char* kTypeSignIn =
    "1 text Nemo\n2 press ui_accept\n3 text nemo@sea.org\n4 press ui_accept\n5 text deep-sea-1\n6 press "
    "ui_accept\n";

class SaveBinary : public SaveFixture {
  protected:
    // Scripts and dumps have a folder of their own beside the data folder, which a failing disk hits.
    fs::path work() const { return fs::path(dir().string() + "-run"); }
    void SetUp() override {
        SaveFixture::SetUp();
        fs::create_directories(work());
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(work(), ec);
        front::reset_tries();
        SaveFixture::TearDown();
    }
    // The game, headless, on this test's data folder and device; `env` adds to its environment.
    GameRun game(const std::string& args, const std::string& env = "", const fs::path& data = {}) const {
        const std::string cmd =
            "cd '" + work().string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
            "DEEPHAUL_DEVICE_ID=device-A DEEPHAUL_DATA_DIR='" + (data.empty() ? dir() : data).string() +
            "' " + env + " '" DEEPHAUL_BINARY "' --headless " + args + " 2>&1";
        return shell_run(cmd);
    }
    void script(const std::string& text) const { std::ofstream(work() / "script.txt") << text; }
    nlohmann::json dump(const std::string& name) const {
        return nlohmann::json::parse(read_raw(work() / name), nullptr, false);
    }
    // Every text a dump shows, one after another, to look for a message wherever it stands.
    static std::string texts(const nlohmann::json& dump) {
        std::string all;
        if (!dump.is_object() || !dump.contains("nodes")) return all;
        for (const auto& [path, node] : dump["nodes"].items())
            if (node.contains("text") && node["text"].is_string())
                all += node["text"].get<std::string>() + "\n";
        return all;
    }
    // A player signed in (with "remember me" or not), some coins in the bank, as the game leaves them.
    void remembered_player(double bank = 500, bool remember = true) {
        ASSERT_TRUE(front::sign_in({"Nemo", "nemo@sea.org", "deep-sea-1", remember}).ok());
        global.self_data->bankscore = bank;
        ASSERT_TRUE(global.save_game());
        global = Global{};
    }
    nlohmann::json profile_on_disk(const std::string& file = "nemo@sea.org.diver") const {
        return nlohmann::json::parse(read_protected_file(dir() / file, "device-A").value_or("null"), nullptr,
                                     false);
    }
};

TEST_F(SaveBinary, ABuyOnAFullDiskSaysItWasNotSavedAndKeepsThePurchaseInMemory) {
    remembered_player();
    const std::string before = read_raw(dir() / "nemo@sea.org.diver");
    script(std::string("5 click ") + kShop + "\n9 click layer/ui/middle/scroll/body/tabs/stock\n12 click " +
           kGrid + "meat/buy\n14 dump shop.json\n16 quit\n");
    const GameRun r = game("--screen start --script script.txt", "DEEPHAUL_TEST_WRITE_FAILURE=disk_full");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Nothing of this game can be saved: the disk is full."), std::string::npos) << r.out;
    const auto shop = dump("shop.json");
    EXPECT_EQ(shop["scene"], "front/shop");
    EXPECT_EQ(shop["profile"]["meat"], 20) << "the purchase is kept in memory";
    EXPECT_NE(
        texts(shop).find("Could not save: the disk is full. Your purchase is kept until you quit; free some "
                         "space and it will be saved."),
        std::string::npos)
        << texts(shop);
    EXPECT_EQ(texts(shop).find("Bought and saved."), std::string::npos) << "no success is claimed";
    EXPECT_EQ(read_raw(dir() / "nemo@sea.org.diver"), before);
}

TEST_F(SaveBinary, ANewPlayerOnAFullDiskPlaysOnUnsavedAsTheSignInScreenPromises) {
    script(std::string("3 dump sign_in.json\n") + kTypeSignIn + "12 dump menu.json\n14 click " + kPlay +
           "\n18 click " + kGrid +
           "day0/choose\n30 click GUI/skip\n300 click GUI/rules/ok\n"
           "320 click GUI/lifeando2/o2life\n330 dump result.json\n331 quit\n");
    const GameRun r = game("--screen start --script script.txt", "DEEPHAUL_TEST_WRITE_FAILURE=disk_full");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(texts(dump("sign_in.json")).find("You may play, but all is lost when you quit"),
              std::string::npos)
        << texts(dump("sign_in.json"));
    const auto menu = dump("menu.json");
    EXPECT_EQ(menu["scene"], "front/menu") << "signed in, not refused";
    EXPECT_EQ(menu["profile"]["nickname"], "Nemo");
    EXPECT_NE(texts(menu).find("Could not save: the disk is full. Your progress is kept until you quit; free "
                               "some space and it will be saved."),
              std::string::npos)
        << texts(menu);
    // A whole dive on, each save failing with its words.
    const auto result = dump("result.json");
    EXPECT_EQ(result["scene"], "game/game_over");
    EXPECT_EQ(result["profile"]["nickname"], "Nemo");
    EXPECT_NE(texts(result).find("This dive's result is kept until you quit"), std::string::npos)
        << texts(result);
    EXPECT_FALSE(fs::exists(dir() / "nemo@sea.org.diver")) << "nothing was written";

    // Space again: the same diver signs up anew, and this time is kept.
    script(std::string(kTypeSignIn) + "12 dump menu.json\n13 quit\n");
    ASSERT_EQ(game("--screen start --script script.txt").code, 0);
    EXPECT_EQ(dump("menu.json")["scene"], "front/menu");
    EXPECT_TRUE(fs::exists(dir() / "nemo@sea.org.diver"));
}

TEST_F(SaveBinary, TheNoticesOfAFullDiskSignInShowOneAfterAnother) {
    // The start-up says nothing can be kept; the sign-in then posts two notices at once, the profile
    // and the setting not saved. Those show at once, one after the other, each at the foot for its
    // twelve seconds; the start-up's, cut short, comes back after them. None is replaced unread.
    script(
        std::string(kTypeSignIn) +
        "12 dump a.json\n700 dump b.json\n740 dump c.json\n1460 dump d.json\n2180 dump e.json\n2181 quit\n");
    const GameRun r = game("--screen start --script script.txt", "DEEPHAUL_TEST_WRITE_FAILURE=disk_full");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto foot = [this](const std::string& name) {
        const auto d = dump(name);
        EXPECT_EQ(d["scene"], "front/menu") << name;
        return d["nodes"]["Menu/layer/ui/bottom/message"]["text"].get<std::string>();
    };
    const std::string first = foot("a.json");
    EXPECT_TRUE(first.starts_with("Could not save: the disk is full. Your progress is kept")) << first;
    EXPECT_EQ(foot("b.json"), first) << "still on show after eleven seconds";
    EXPECT_TRUE(foot("c.json").starts_with("Could not save: the disk is full. The setting is kept"))
        << foot("c.json");
    EXPECT_TRUE(foot("d.json").starts_with("Nothing of this game can be saved: the disk is full."))
        << foot("d.json");
    EXPECT_EQ(foot("e.json"), "") << "each said once, then the foot is clear";
}

TEST_F(SaveBinary, SigningOutOrQuittingUnsavedAsksFirstAndStayingKeepsThePlayer) {
    // A new player on a full disk: nothing of theirs was ever saved. Signing out or quitting tries once
    // more, then asks; each way of answering is tried, by the mouse, the keys and a finger.
    const std::string question = "confirm/layer/ui/frame/scroll/column/card/";
    const std::string buttons = "layer/ui/middle/scroll/body/sides/buttons/";
    // Where a finger finds the question's two buttons: a run that only opens the question.
    script(std::string(kTypeSignIn) + "20 click " + buttons + "sign_out\n22 dump asked.json\n23 quit\n");
    ASSERT_EQ(game("--screen start --script script.txt", "DEEPHAUL_TEST_WRITE_FAILURE=disk_full").code, 0);
    const auto asked = dump("asked.json");
    const auto finger = [&](const char* button) {
        const auto at = asked["nodes"]["Menu/" + question + "buttons/" + button]["position"];
        const std::string x = std::to_string(at[0].get<double>() + 24),
                          y = std::to_string(at[1].get<double>() + 24);
        return "touch_down 0 " + x + " " + y + "\n+1 touch_up 0 " + x + " " + y;
    };
    struct Case {
        const char* name;
        const char* button;    // sign_out or quit
        std::string stay, go;  // script lines, "+N" ticks after the question opened
        bool quits;
    };
    const Case cases[] = {
        {"sign out by the mouse", "sign_out", "click " + question + "buttons/stay",
         "click " + question + "buttons/go", false},
        {"quit by the keys", "quit", "press ui_back", "press ui_left\n+1 release ui_left\n+2 press ui_accept",
         true},
        {"sign out by a finger", "sign_out", finger("stay"), finger("go"), false},
    };
    const auto lines = [](int at, const std::string& text) {
        std::string out;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::string line = text.substr(start, end - start);
            int t = at;
            if (line.starts_with('+')) {
                t += std::stoi(line.substr(1));
                line = line.substr(line.find(' ') + 1);
            }
            out += std::to_string(t) + " " + line + "\n";
            start = end + 1;
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir());
        fs::create_directories(dir());
        fs::remove(work() / "gone.json");
        const std::string open = "click " + buttons + c.button;
        script(std::string(kTypeSignIn) + lines(20, open) + "22 dump asked.json\n" + lines(24, c.stay) +
               "28 dump stayed.json\n" + lines(30, open) + lines(32, c.go) + "40 dump gone.json\n41 quit\n");
        const GameRun r = game("--screen start --script script.txt", "DEEPHAUL_TEST_WRITE_FAILURE=disk_full");
        ASSERT_EQ(r.code, 0) << r.out;
        const auto asked_now = dump("asked.json");
        EXPECT_EQ(asked_now["scene"], "front/menu");
        EXPECT_EQ(
            asked_now["nodes"]["Menu/" + question + "question"]["text"],
            std::string(c.quits ? "Your progress could not be saved and will be lost if you quit now. Quit "
                                  "anyway?"
                                : "Your progress could not be saved and will be lost if you sign out now. "
                                  "Sign out anyway?"));
        EXPECT_EQ(asked_now["nodes"]["Menu/" + question + "buttons/stay"]["focus"], "ring")
            << "the focus waits on the safe answer";
        const auto stayed = dump("stayed.json");
        EXPECT_EQ(stayed["scene"], "front/menu");
        EXPECT_EQ(stayed["profile"]["nickname"], "Nemo") << "still signed in";
        EXPECT_FALSE(stayed["nodes"].contains("Menu/" + question + "question")) << "the question has gone";
        if (c.quits) {
            EXPECT_FALSE(fs::exists(work() / "gone.json")) << "the game ended";
        } else {
            const auto gone = dump("gone.json");
            EXPECT_EQ(gone["scene"], "front/sign_in");
            EXPECT_TRUE(gone["profile"].is_null());
        }
    }

    // With a disk that works, signing out asks nothing.
    fs::remove_all(dir());
    fs::create_directories(dir());
    script(std::string(kTypeSignIn) + "20 click " + buttons + "sign_out\n24 dump out.json\n25 quit\n");
    ASSERT_EQ(game("--screen start --script script.txt").code, 0);
    EXPECT_EQ(dump("out.json")["scene"], "front/sign_in");
}

TEST_F(SaveBinary, ClosingTheWindowUnsavedAsksAsQuitDoesAndASecondCloseQuits) {
    // The window's close button on the menu of a new player on a full disk: a last try to save, then
    // the question the menu's Quit asks. Stay keeps the game; closing again while asked ends it.
    const std::string question = "Menu/confirm/layer/ui/frame/scroll/column/card/";
    script(std::string(kTypeSignIn) +
           "20 close\n22 dump asked.json\n24 press ui_back\n28 dump stayed.json\n30 close\n32 dump "
           "again.json\n34 close\n40 dump gone.json\n41 quit\n");
    GameRun r = game("--screen start --script script.txt", "DEEPHAUL_TEST_WRITE_FAILURE=disk_full");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* name : {"asked.json", "again.json"}) {
        SCOPED_TRACE(name);
        const auto asked = dump(name);
        EXPECT_EQ(asked["scene"], "front/menu");
        EXPECT_EQ(asked["nodes"][question + "question"]["text"],
                  "Your progress could not be saved and will be lost if you quit now. Quit anyway?");
        EXPECT_EQ(asked["nodes"][question + "buttons/stay"]["focus"], "ring") << "on the safe answer";
    }
    const auto stayed = dump("stayed.json");
    EXPECT_EQ(stayed["scene"], "front/menu");
    EXPECT_EQ(stayed["profile"]["nickname"], "Nemo") << "still signed in, the game running";
    EXPECT_FALSE(stayed["nodes"].contains(question + "question"));
    EXPECT_FALSE(fs::exists(work() / "gone.json")) << "the second close ended the game";

    // A disk that works: the close ends the game at once, the new player kept. A dive, which is no
    // front screen, closes at once too.
    struct Case {
        const char* name;
        std::string args, lines;
        const char* nickname;  // as the sign-in saved it
    };
    const Case cases[] = {
        {"menu", "--screen start", std::string(kTypeSignIn) + "20 close\n", "Nemo"},
        {"dive", "--day 0 --seed 2 --player nemo@sea.org", "20 close\n", "nemo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir());
        fs::create_directories(dir());
        fs::remove(work() / "late.json");
        script(c.lines + "24 dump late.json\n25 quit\n");
        r = game(c.args + " --script script.txt");
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_FALSE(fs::exists(work() / "late.json")) << "nothing ran after the close";
        EXPECT_EQ(profile_on_disk()["nickname"], c.nickname);
    }
}

TEST_F(SaveBinary, ASettingChangedOnAFullDiskSaysItIsKeptOnlyUntilTheGameEnds) {
    script("5 click layer/ui/middle/scroll/body/sound/set_music\n8 dump settings.json\n9 quit\n");
    const GameRun r = game("--screen settings --script script.txt", "DEEPHAUL_TEST_WRITE_FAILURE=disk_full");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto settings = dump("settings.json");
    EXPECT_EQ(settings["global"]["set_music"], false) << "changed in memory";
    EXPECT_NE(texts(settings).find(
                  "Could not save: the disk is full. The setting is kept until you quit; free some "
                  "space and it will be saved."),
              std::string::npos)
        << texts(settings);
}

TEST_F(SaveBinary, ADiveOnAReadOnlyDiskShowsTheResultAsUnsaved) {
    script(
        "0 set profile.rules 1\n0 set game_first_start false\n10 click GUI/lifeando2/o2life\n20 dump "
        "end.json\n"
        "21 quit\n");
    const GameRun r = game("--seed 1 --script script.txt", "DEEPHAUL_TEST_WRITE_FAILURE=not_writable");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("Nothing of this game can be saved: the data folder cannot be written to."),
              std::string::npos)
        << r.out;
    const auto end = dump("end.json");
    EXPECT_EQ(end["scene"], "game/game_over");
    EXPECT_EQ(
        end["nodes"]["game_over/layer/ui/middle/scroll/body/sides/summary/unsaved"]["text"],
        "Could not save: the data folder cannot be written to. This dive's result is kept until you quit; "
        "make the data folder writable and it will be saved.");
    EXPECT_FALSE(fs::exists(dir() / "player@localhost.diver"));
}

TEST_F(SaveBinary, ARunWhoseDataFolderIsAFileSaysAtStartThatNothingIsKept) {
    const fs::path not_a_folder = dir() / "data-is-a-file";
    write_raw(not_a_folder, "x");
    script("3 dump start.json\n4 quit\n");
    const GameRun r = game("--player nemo@sea.org --day 0 --script script.txt", "", not_a_folder);
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string words =
        "Nothing of this game can be saved: the data folder is missing or is not a folder. You may play, but "
        "all is "
        "lost when you quit; make the data folder a folder again and it will be saved.";
    EXPECT_NE(r.out.find(words), std::string::npos) << r.out;
    EXPECT_EQ(dump("start.json")["nodes"]["Game/GUI/save_warning/text"]["text"], words);
}

TEST_F(SaveBinary, SignOutThatCannotForgetThePlayerSaysSo) {
    remembered_player();
    script(std::string("5 click ") + kSignOut + "\n8 dump out.json\n9 quit\n");
    const GameRun r = game("--screen start --script script.txt", "DEEPHAUL_TEST_WRITE_FAILURE=not_writable");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto out = dump("out.json");
    EXPECT_EQ(out["scene"], "front/sign_in");
    EXPECT_NE(
        texts(out).find("Could not save: the data folder cannot be written to. You are signed out now, but "
                        "this device could not forget you and would sign you in again at the next start"),
        std::string::npos)
        << texts(out);
    // On a full disk the token's file can still go, and then nobody is signed in by it.
    const GameRun full = game("--screen start --script script.txt", "DEEPHAUL_TEST_WRITE_FAILURE=disk_full");
    ASSERT_EQ(full.code, 0) << full.out;
    EXPECT_EQ(texts(dump("out.json")).find("could not forget you"), std::string::npos);
    script("3 dump again.json\n4 quit\n");
    ASSERT_EQ(game("--screen start --script script.txt").code, 0);
    EXPECT_EQ(dump("again.json")["scene"], "front/sign_in") << "not signed straight back in";
}

TEST_F(SaveBinary, ADamagedLatestSaveOpensFromThePreviousOneAndSaysWhich) {
    remembered_player(500);
    ASSERT_TRUE(front::sign_in({"", "nemo@sea.org", "deep-sea-1", true}).ok());
    global.self_data->bankscore = 600;
    ASSERT_TRUE(global.save_game());
    global = Global{};
    std::string latest = read_raw(dir() / "nemo@sea.org.diver");
    latest[latest.size() / 2] ^= 0x20;  // one damaged byte
    write_raw(dir() / "nemo@sea.org.diver", latest);
    const std::string when = file_time_text(dir() / "nemo@sea.org.diver.previous");

    script("3 dump menu.json\n4 quit\n");
    const GameRun r = game("--screen start --script script.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto menu = dump("menu.json");
    EXPECT_EQ(menu["scene"], "front/menu") << "remember me still works";
    EXPECT_EQ(menu["profile"]["bankscore"], 500) << "the save before the damaged one";
    EXPECT_NE(texts(menu).find("The latest save of nemo@sea.org was damaged; the save of " + when +
                               " was restored."),
              std::string::npos)
        << texts(menu);
}

TEST_F(SaveBinary, ASaveThatOpensFromNeitherCopyMayBeMovedAsideAndStartAfresh) {
    remembered_player(500, false);
    ASSERT_TRUE(front::sign_in({"", "nemo@sea.org", "deep-sea-1", false}).ok());
    ASSERT_TRUE(global.save_game());  // the previous generation exists now
    global = Global{};
    for (const char* f : {"nemo@sea.org.diver", "nemo@sea.org.diver.previous"}) {
        ASSERT_TRUE(fs::exists(dir() / f)) << f;
        write_raw(dir() / f, read_raw(dir() / f).substr(0, 70));  // cut short
    }
    // The move gives the name field the focus again, with the name and the address still filled in.
    // The offered way out has the focus.
    script(std::string(kTypeSignIn) +
           "8 dump refused.json\n10 press ui_accept\n16 dump moved.json\n18 press ui_accept\n20 press "
           "ui_accept\n22 text fresh-pw\n"
           "24 press ui_accept\n30 dump fresh.json\n31 quit\n");
    const GameRun r = game("--screen start --script script.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto refused = dump("refused.json");
    EXPECT_EQ(refused["nodes"][std::string(kForm) + "error"]["text"],
              "This diver's latest save is damaged and no earlier save opens. You may move the damaged file "
              "aside (it "
              "is kept, renamed with today's date) and start afresh with this address.");
    EXPECT_TRUE(refused["nodes"][std::string(kForm) + "move_aside"]["visible"].get<bool>());
    const std::string moved_text = dump("moved.json")["nodes"][std::string(kForm) + "error"]["text"];
    EXPECT_NE(moved_text.find("The old file is kept as \"nemo@sea.org.diver.damaged-"), std::string::npos)
        << moved_text;
    const auto fresh = dump("fresh.json");
    EXPECT_EQ(fresh["scene"], "front/menu") << texts(fresh);
    EXPECT_EQ(fresh["profile"]["bankscore"], 0) << "a fresh diver";
    int kept = 0;
    for (const auto& name : entries()) kept += name.find(".damaged-") != std::string::npos ? 1 : 0;
    EXPECT_EQ(kept, 2) << "both damaged copies are kept";
}

TEST_F(SaveBinary, AnotherDevicesFileIsNotCalledDamaged) {
    remembered_player(500, false);
    script(std::string(kTypeSignIn) + "8 dump refused.json\n9 quit\n");
    const GameRun r = game("--screen start --script script.txt", "DEEPHAUL_DEVICE_ID=device-B");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump("refused.json")["nodes"][std::string(kForm) + "error"]["text"],
              "This diver's save was made on another device and opens only there. You may move it aside (it "
              "is kept, "
              "renamed with today's date) and start afresh here with this address.");
}

TEST_F(SaveBinary, PlayerIsCheckedAsTheSignInChecksAndAPasswordOpensTheSignIn) {
    const std::vector<std::string> refused = {"'two@at@sea.org'", "'no-at-sign'",
                                              "\"$(printf 'tab\\t@sea.org')\"",
                                              std::string(250, 'm') + "@x.org"};
    for (const std::string& bad : refused) {
        const GameRun r = game("--player " + bad + " --ticks 3");
        EXPECT_EQ(r.code, 2) << bad << ": " << r.out;
        EXPECT_NE(r.out.find("--player:"), std::string::npos) << r.out;
    }
    for (const auto& name : entries()) EXPECT_EQ(name.find(".diver"), std::string::npos) << name;

    // Not remembered: the address on the sign-in screen comes from --player. Enter on the empty name
    // goes on to the address, which is filled in, then to the password.
    remembered_player(500, false);
    script(
        "3 dump start.json\n4 press ui_accept\n5 press ui_accept\n6 text deep-sea-1\n7 press ui_accept\n"
        "10 dump in.json\n11 quit\n");
    const GameRun r = game("--player NEMO@sea.org --script script.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto start = dump("start.json");
    EXPECT_EQ(start["scene"], "front/sign_in") << "not played without its password";
    EXPECT_TRUE(start["profile"].is_null());
    const auto in = dump("in.json");
    EXPECT_EQ(in["scene"], "front/menu") << texts(in);
    EXPECT_EQ(in["profile"]["bankscore"], 500);
}

TEST_F(SaveBinary, WrongPasswordsInARowMakeTheNextTryWaitAndTheScreenCountsDown) {
    remembered_player(500, false);
    std::string s = "1 text Nemo\n2 press ui_accept\n3 text nemo@sea.org\n4 press ui_accept\n";
    int t = 5;
    for (int i = 0; i < 6; ++i) {
        s += std::to_string(t) + " text wrong-" + std::to_string(i) + "\n" + std::to_string(t + 1) +
             " press ui_accept\n";
        t += 2;
    }
    s += std::to_string(t) + " dump wait.json\n";
    s += std::to_string(t + 90) + " dump later.json\n";
    s += std::to_string(t + 91) + " text deep-sea-1\n" + std::to_string(t + 92) + " press ui_accept\n";
    s += std::to_string(t + 95) + " dump in.json\n" + std::to_string(t + 96) + " quit\n";
    script(s);
    const GameRun r = game("--screen start --script script.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump("wait.json")["nodes"][std::string(kForm) + "error"]["text"],
              "Too many wrong passwords. Try again in 1 s.");
    EXPECT_EQ(dump("later.json")["nodes"][std::string(kForm) + "error"]["text"],
              "You may try your password again now.");
    EXPECT_EQ(dump("in.json")["scene"], "front/menu");
}

TEST_F(SaveBinary, ASaveThatFailedIsMadeByTheNextOneThatWorks) {
    ASSERT_TRUE(front::sign_in({"Nemo", "nemo@sea.org", "deep-sea-1", false}).ok());
    engine::set_write_fault(engine::WriteFault::half_written);
    global.self_data->bankscore = 900;
    EXPECT_FALSE(global.save_game());
    EXPECT_EQ(last_game_save_problem(), SaveProblem::disk_full);
    EXPECT_FALSE(global.save_settings());
    EXPECT_EQ(last_settings_save_problem(), SaveProblem::disk_full);
    engine::set_write_fault(engine::WriteFault::none);
    global.self_data->meat = 30;
    EXPECT_TRUE(global.save_game());
    EXPECT_EQ(last_game_save_problem(), SaveProblem::none);
    EXPECT_EQ(profile_on_disk()["bankscore"], 900) << "what the failed save held is in the next one";
    EXPECT_EQ(profile_on_disk()["meat"], 30);
}

}  // namespace
