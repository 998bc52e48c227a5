// Scripted runs of the real binary: the normal start, state dumps, bad input, determinism and replays.
#include <algorithm>
#include <vector>

#include "run_fixture.h"

namespace runtest {
namespace {

// Each test writes a script into its own folder, runs the game on it as a separate process through
// run(), and judges the run by what is left behind: the exit code, the merged output and the
// files. Dumps are parsed with dump() when single fields matter and compared as raw text with
// read() when two runs must agree exactly. The exit code is asserted before a dump is parsed,
// because a run that failed may have left none. Runs that name the same data folder share the
// profile saved there, so the order of runs and the folder names are part of what is tested. After
// a failure the folder stays, with its scripts and dumps to look at.
class ScriptRunTest : public RunTest {};

TEST_F(ScriptRunTest, TheDumpHoldsTheStoreTheProfileAndTheSceneByPath) {
    // There is no quit line: the run is expected to end with its last command, at tick 90. That is
    // why end.json must show tick 90 and can match mid.json byte for byte.
    write("s.txt",
          "0 set profile.rules 1\n0 set game_first_start false  # no intro\n# a comment line\n"
          "90 dump mid.json  # and one after a command\n");
    const Result r = run("--player diver@sea.org --day 4 --seed 3 --script s.txt --dump-state end.json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto d = dump("end.json");
    EXPECT_EQ(d["tick"], 90);
    EXPECT_EQ(d["scene"], "game/game");
    EXPECT_EQ(d["global"]["sp_day_change"], 4);
    EXPECT_EQ(d["global"]["sp_coin_target"], 150);
    EXPECT_EQ(d["global"]["player_mail"], "diver@sea.org");
    // json{0, 0} builds an array of two numbers. The parentheses around it are needed because the
    // macro would otherwise split its arguments at the comma inside the braces.
    EXPECT_EQ(d["global"]["ship_position"], (nlohmann::json{0, 0})) << "a boat lying still tells nothing";
    EXPECT_NEAR(d["nodes"]["Game/ship/KB2D"]["position"][0].get<double>(), -5, 1e-4) << "Box2D keeps floats";
    EXPECT_TRUE(d["global"]["player_add_good_mode"].is_null() ||
                d["global"]["player_add_good_mode"].is_number());
    // d is const, and nlohmann's const operator[] must not be given a key that is absent, so
    // absence is asked with contains().
    EXPECT_FALSE(d["global"].contains("players"));
    EXPECT_FALSE(d["global"].contains("self_data"));
    // This pins the number of profile fields in the dump: adding or removing one means changing it
    // here.
    EXPECT_EQ(d["profile"].size(), 112u);
    EXPECT_EQ(d["profile"]["rules"], 1);
    EXPECT_EQ(d["profile"]["position"].size(), 2u);
    const auto& nodes = d["nodes"];
    // The nodes object is flat: the whole path, slashes included, is a single key, not a walk
    // through nested objects.
    const auto& life = nodes["Game/GUI/lifeando2/plife"];
    EXPECT_EQ(life["type"], "ProgressBar");
    EXPECT_EQ(life["value"], 100);
    EXPECT_EQ(life["text"], "Health");
    EXPECT_EQ(life["shown"], true);
    EXPECT_EQ(nodes["Game/GUI/but_panel/diving"]["type"], "ImageButton");
    EXPECT_EQ(nodes["Game/GUI/but_panel/diving"]["face"], "resourse/but/but_diving.png");
    EXPECT_EQ(nodes["Game/GUI/infotext/info"]["text"], "Coins to go: 150 DIVE!");
    EXPECT_EQ(nodes["Game/Mod"]["type"], "WorldTint");
    EXPECT_EQ(nodes["Game/Mod"]["color"], (nlohmann::json{1, 1, 1, 1}));
    EXPECT_EQ(nodes["Game/GUI"]["fields"]["memsp"], 1);
    EXPECT_EQ(nodes["Game"]["fields"]["memsp"], 1);
    EXPECT_EQ(nodes["Game/ship"]["fields"]["memsp"], 1);
    EXPECT_EQ(nodes["Game/divers/diver"]["fields"]["vect"], (nlohmann::json{1, 0}));
    EXPECT_EQ(nodes["Game/divers/diver"]["fields"]["evt_index"], -1);
    EXPECT_TRUE(nodes["Game/GUI/but_panel/diving/Tim"].contains("time_left")) << "resting after the dive";
    EXPECT_EQ(nodes["Game/GUI/audio_back"]["sound"], "sound/music/day_1_theme.ogg");
    EXPECT_EQ(read("mid.json"), read("end.json")) << "the same state at the same tick";
}

TEST_F(ScriptRunTest, AFirstRunMakesAndSavesAProfileThatTheNextRunLoads) {
    write("s.txt",
          "0 set profile.rules 1\n0 set game_first_start false\n0 set profile.bankscore 77\n"
          "10 click GUI/lifeando2/o2life\n20 quit\n");
    // The exit at the boat: nothing delivered, so the bank keeps what the set put there.
    Result r = run("--seed 1 --script s.txt --dump-state a.json");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(file("data") / "player@localhost.diver"));
    auto a = dump("a.json");
    EXPECT_EQ(a["scene"], "game/game_over");
    EXPECT_EQ(a["global"]["game_over_status"], "exit");
    EXPECT_EQ(a["nodes"]["game_over/layer/ui/actions/row/again"]["text"], "Dive again");
    // This script sets nothing and the run uses the same default data folder, so the 77 found
    // below can only come from the profile the first run saved.
    write("t.txt", "5 quit\n");
    r = run("--seed 1 --script t.txt --dump-state b.json");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump("b.json")["profile"]["bankscore"], 77);
    EXPECT_EQ(dump("b.json")["global"]["sp_day_change"], 0) << "the profile's furthest day";
}

TEST_F(ScriptRunTest, TheResultScreenLeadsToTheNextDive) {
    // The ten ticks between the clicks leave time for the result screen to replace the dive:
    // clicking a node the current scene lacks would end the run with code 2.
    write("s.txt",
          "0 set profile.rules 1\n0 set game_first_start false\n10 click GUI/lifeando2/o2life\n"
          "20 click game_over/layer/ui/actions/row/again\n30 quit\n");
    const Result r = run("--day 2 --seed 1 --script s.txt --dump-state a.json");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto a = dump("a.json");
    EXPECT_EQ(a["scene"], "game/game");
    EXPECT_EQ(a["global"]["sp_day_change"], 2);
    EXPECT_EQ(a["global"]["singleplayer"], 1) << "after an exit the next dive starts without the intro";
}

TEST_F(ScriptRunTest, TheResultScreensMenuLeadsToTheMenuWhoseQuitEndsTheRun) {
    // The dump at tick 100 is there to be missed. The menu's quit is clicked at tick 24, so the
    // final dump must show tick 24 and late.json must never appear.
    write("s.txt",
          "0 set profile.rules 1\n0 set game_first_start false\n10 click GUI/lifeando2/o2life\n"
          "20 click game_over/layer/ui/actions/row/menu\n22 dump menu.json\n"
          "24 click Menu/layer/ui/middle/scroll/body/sides/buttons/quit\n100 dump late.json\n");
    const Result r = run("--seed 1 --script s.txt --dump-state end.json");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump("menu.json")["scene"], "front/menu");
    EXPECT_EQ(dump("end.json")["tick"], 24);
    EXPECT_FALSE(std::filesystem::exists(file("late.json")));
}

TEST_F(ScriptRunTest, BadInputEndsTheRunWithCode2AndAMessageNamingTheCause) {
    // The message is only a fragment searched for in the merged output, so the wording around it
    // can change without breaking a row.
    struct Case {
        const char* what;
        std::string script;  // empty: no script file at all
        std::string args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a missing script", "", "--script nowhere.txt", "cannot be read"},
        {"an unknown verb", "10 jump high\n", "", "line 1: no verb is called \"jump\""},
        {"an unknown action", "0 set profile.rules 1\n5 press ui_fly\n", "", "line 2: no input action"},
        {"an unknown store value", "5 set sp_day_chnage 3\n", "", "no store value or profile field"},
        {"an unknown profile field", "5 set profile.hearth 3\n", "", "no store value or profile field"},
        {"a value of the wrong type", "5 set sp_day_change \"three\"\n", "", "takes a whole number"},
        {"a fraction for a whole number", "5 set sp_day_change 2.5\n", "", "takes a whole number"},
        {"a value that is not JSON", "5 set profile.heath {oops\n", "", "is not JSON"},
        {"a tick that is no number", "soon quit\n", "", "starts with its tick"},
        {"a start line late", "5 seed 3\n", "", "goes at tick 0"},
        {"a touch with a word for a place", "5 touch_down 0 left 3\n", "", "is not a number of pixels"},
        {"a dump into no folder", "5 dump no/such/folder/d.json\n", "", "no folder"},
        {"a state dump into no folder", "5 quit\n", "--dump-state no/such/never.json", "no folder"},
        {"a node the scene lacks", "5 click GUI/but_panel/parachute\n", "",
         "line 1 (5 click GUI/but_panel/parachute)"},
        {"a node that is not a widget", "5 click GUI/audio_back\n", "", "is not a widget"},
        {"a day out of range", "5 quit\n", "--day 12", "--day wants a day from 0 to 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string args = c.args;
        if (!c.script.empty()) {
            write("bad.txt", c.script);
            args += " --script bad.txt";
        }
        // Gives the run a dump target so that the last check has a file to look for. The row that
        // brings its own --dump-state keeps it, since that missing folder is what it tests.
        if (args.find("--dump-state") == std::string::npos) args += " --dump-state never.json";
        const Result r = run(args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        // Nothing deletes never.json between rows, so if one row wrongly writes it, the rows after
        // it fail here too; the first trace that fails is the one to look at.
        EXPECT_FALSE(std::filesystem::exists(file("never.json"))) << "no dump of a failed run";
    }
}

TEST_F(ScriptRunTest, EveryKindOfBlankAndLineEndReadsAsOneWayOrEndsWithCode2NamingTheLine) {
    struct Case {
        const char* what;
        std::string script;
        int code;
        const char* out;  // in the output (code 2), or the dump's profile.rules (code 0)
    };
    const std::vector<Case> cases = {
        {"a line of only a form feed", "\f\n0 set profile.rules 3\n5 quit\n", 0, "3"},
        {"a line of only a vertical tab", "\v\n\v \f\t\n0 set profile.rules 3\n5 quit\n", 0, "3"},
        {"blanks of every kind in set", "0 set\vprofile.rules\f3\n5\tquit\n", 0, "3"},
        {"old Mac line endings", "0 set profile.rules 3\r5 quit\r", 0, "3"},
        {"Windows line endings", "0 set profile.rules 3\r\n\r\n5 quit\r\n", 0, "3"},
        {"a carriage return between the words of set", "0 set profile.rules\r3\n5 quit\n", 2,
         "line 1: usage: T set NAME VALUE"},
        {"a carriage return after set's name", "\n5 set\rprofile.rules 3\n", 2, "line 2: usage: T set"},
        {"a tick alone after a form feed", "\f\n\f7\f\n", 2, "line 2: a tick without a verb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("odd.txt", c.script);
        std::error_code ignored;
        // Without this, a row whose run wrote no dump could be judged by the dump of the row
        // before. The error_code overload keeps a failed removal from throwing out of the test.
        std::filesystem::remove(file("odd.json"), ignored);
        const Result r = run("--day 1 --seed 2 --script odd.txt --dump-state odd.json");
        EXPECT_EQ(r.code, c.code) << r.out;
        if (c.code == 0) {
            // The code was already checked above without stopping the test. Parsing a dump that
            // was never written would throw on the empty text and cut off the remaining rows.
            if (r.code == 0) {
                // The value is turned back into JSON text, so the number 3 gives "3" while a
                // string would keep its quotes and fail: the type is checked along with the value.
                EXPECT_EQ(dump("odd.json")["profile"]["rules"].dump(), c.out);
            }
        } else {
            EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        }
    }
}

TEST_F(ScriptRunTest, TheSameSeedAndScriptGiveTheSameDumpByteForByte) {
    write("s.txt",
          "0 set profile.rules 1\n60 press ui_right\n100 release ui_right\n120 touch_down 0 900 400\n"
          "130 drag 0 950 420\n140 touch_up 0 950 420\n150 mouse_down right 10 10\n151 mouse_up right 10 10\n"
          "400 quit\n");
    // Separate data folders keep the second run from starting with the profile the first one
    // saved.
    ASSERT_EQ(run("--day 9 --seed 42 --script s.txt --dump-state a.json", "data_a").code, 0);
    ASSERT_EQ(run("--day 9 --seed 42 --script s.txt --dump-state b.json", "data_b").code, 0);
    EXPECT_EQ(read("a.json"), read("b.json"));
    // Shows that the runs lasted until their quit line; two runs that both stopped early could
    // also have equal dumps.
    EXPECT_EQ(dump("a.json")["tick"], 400);
}

TEST_F(ScriptRunTest, EffectsOnOrOffLeaveEveryRuleOfTheDiveAsItIs) {
    // Ten minutes of a day-9 dive, the diver kept alive and swimming a square over and over: the
    // looks draw from a stream of their own, so switching the effects off changes nothing but looks.
    std::string script = "0 set profile.rules 1\n0 set game_first_start false\n0 set debag_dont_kill true\n";
    const char* keys[] = {"ui_up", "ui_left", "ui_down", "ui_right"};
    // Each key is held for 500 ticks and followed by 100 of rest, so a round of four takes 2400.
    // The limit is tested only between rounds: the 15th starts at 33630, its last key goes down at
    // 35430 and up at 35930, still before the quit at 36000.
    for (int t = 30; t < 36000;)
        for (const char* key : keys) {
            script += std::to_string(t) + " press " + key + "\n" + std::to_string(t + 500) + " release " +
                      key + "\n";
            t += 600;
        }
    script += "36000 quit\n";
    write("on.txt", script);
    // The extra first line is the only difference between the two scripts, so any other difference
    // in the dumps comes from the effects switch.
    write("off.txt", "0 set set_effect false\n" + script);
    ASSERT_EQ(run("--day 9 --seed 5 --script on.txt --dump-state on.json", "data_on").code, 0);
    ASSERT_EQ(run("--day 9 --seed 5 --script off.txt --dump-state off.json", "data_off").code, 0);
    auto on = dump("on.json"), off = dump("off.json");
    ASSERT_EQ(on["tick"], 36000);
    ASSERT_EQ(on["scene"], "game/game") << "the dive still runs";
    EXPECT_EQ(on["global"]["set_effect"], true);
    EXPECT_EQ(off["global"]["set_effect"], false);
    // The switch is the one value meant to differ. It is checked first and then taken out of both
    // dumps, so that the whole stores can be compared.
    on["global"].erase("set_effect");
    off["global"].erase("set_effect");
    EXPECT_EQ(on["global"], off["global"]);
    EXPECT_EQ(on["profile"], off["profile"]);
    EXPECT_GT(on["profile"]["rec_dead"].get<double>(), 0) << "sharks chased the diver";
    // The nodes the rules move; pictures, animations, particles, waves and clouds are looks.
    const std::vector<std::string> rule_types{"Game",  "Sea",  "Sharks",        "Shark", "Finds",
                                              "Chest", "Coin", "CoinFieldView", "ship",  "Divers",
                                              "diver", "Body", "StaticBody",    "Area",  "RayCast"};
    // Keeps the nodes whose type is in the list, under their paths. Other types are dropped
    // silently, so a new node type that the rules move has to be added to rule_types or it is not
    // compared.
    auto rules_of = [&](const nlohmann::json& d) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [path, node] : d["nodes"].items())
            if (std::find(rule_types.begin(), rule_types.end(), node["type"]) != rule_types.end())
                out[path] = node;
        return out;
    };
    const auto rules_on = rules_of(on), rules_off = rules_of(off);
    // Guards against an empty comparison: if the type names stopped matching, the loop below would
    // pass without checking anything.
    EXPECT_GT(rules_on.size(), 20u);
    // A path missing from the other run yields null, which no node equals, so it shows up as a
    // mismatch instead of an exception. Nodes present only with the effects off are caught by the
    // size check after the loop.
    for (const auto& [path, node] : rules_on.items())
        EXPECT_EQ(node, rules_off.value(path, nlohmann::json{})) << path;
    EXPECT_EQ(rules_on.size(), rules_off.size());
}

TEST_F(ScriptRunTest, ARecordedSessionReplaysToTheSameDump) {
    write("s.txt",
          "0 set profile.rules 1\n0 set profile.heath 80\n30 press ui_up\n31 key_press 122\n40 key_release "
          "122\n"
          "45 release ui_up\n60 touch_down 0 300 500\n75 drag 0 340 520 40 20\n80 touch_up 0 340 520\n"
          "90 set shark_indication 1\n200 dump mid.json\n300 quit\n");
    Result r = run("--day 5 --seed 9 --script s.txt --record rec.txt --dump-state a.json", "data_a");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string rec = read("rec.txt");
    // rfind with position 0 can match only at the very start, so this is a "starts with" test. The
    // version and the stream number are part of the text and have to be updated here when they
    // change.
    EXPECT_EQ(rec.rfind("# A session of Deep Haul 1.05 (random streams 2", 0), 0u) << "it says what made it";
    // The script has no seed or day line; both came from the command line. The recording has to
    // write them as tick 0 lines, because the replays below pass neither option.
    EXPECT_NE(rec.find("0 seed 9\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("0 day 5\n"), std::string::npos);
    EXPECT_NE(rec.find("30 press ui_up\n"), std::string::npos);
    EXPECT_NE(rec.find("31 key_press 122\n"), std::string::npos);
    EXPECT_NE(rec.find("75 drag 0 340 520 40 20\n"), std::string::npos);
    EXPECT_NE(rec.find("90 set shark_indication 1\n"), std::string::npos);
    EXPECT_NE(rec.find("300 quit\n"), std::string::npos);
    EXPECT_EQ(rec.find("password"), std::string::npos) << "no secret is written down";

    // In a fresh folder and in the one the session left behind (with its profile saved since).
    r = run("--script rec.txt --dump-state b.json", "data_b");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(read("a.json"), read("b.json"));
    // data_a now holds the profile saved by the recorded session. An equal dump shows that a
    // replay does not depend on what its folder already contains.
    r = run("--script rec.txt --dump-state c.json", "data_a");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(read("a.json"), read("c.json"));
}

TEST_F(ScriptRunTest, HelpDescribesTheNewOptionsAndTheScriptVerbs) {
    const Result r = run("--help");
    ASSERT_EQ(r.code, 0);
    for (const char* word : {"--player", "--day", "--seed", "--script", "--dump-state", "--record",
                             "touch_down", "click NODE", "set NAME VALUE", "screenshot PATH"}) {
        // A missing word does not stop the loop, so a single run reports all of them. Renaming an
        // option or a verb in the help means changing the list above.
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace runtest
