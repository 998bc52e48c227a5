// The pause of a dive as a player meets it in the real binary: a pause before the dive's first tick (a
// focus lost as the dive opens) shows the dive as that first tick would, and the music switched in the
// pause menu stops at once and starts again when it is switched back on.
#include <string>
#include <vector>

#include "run_fixture.h"

namespace runtest {
namespace {

class PauseRunTest : public RunTest {};

// Keys through the pause menu: open it, go to its settings and flip the music switch, the second one.
constexpr const char* kOpenMusicSwitch =
    "press ui_pause\n+1 release ui_pause\n+2 press ui_down\n+3 release ui_down\n+4 press ui_accept\n"
    "+5 release ui_accept\n+7 press ui_down\n+8 release ui_down\n";

// A script whose lines "+N ..." stand N ticks after `at`.
std::string at_tick(int at, const std::string& lines) {
    std::string out;
    std::size_t start = 0;
    while (start < lines.size()) {
        const std::size_t end = lines.find('\n', start);
        std::string line = lines.substr(start, end - start);
        int t = at;
        if (line.starts_with('+')) {
            const std::size_t space = line.find(' ');
            t += std::stoi(line.substr(1, space - 1));
            line = line.substr(space + 1);
        }
        out += std::to_string(t) + " " + line + "\n";
        start = end == std::string::npos ? lines.size() : end + 1;
    }
    return out;
}

TEST_F(PauseRunTest, APauseBeforeTheFirstTickShowsTheDiveAsThatTickDoes) {
    struct Case {
        const char* name;
        const char* start;  // script lines before the dive is built
    };
    const std::vector<Case> cases = {
        {"a first dive, with its intro", ""},
        {"a dive without its intro", "0 set profile.rules 1\n0 set game_first_start false\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Paused from the start: the dive never ticks. Against it the same dive after its first tick.
        write("paused.txt", std::string(c.start) + "0 dump paused.json\n1 quit\n");
        write("first.txt", std::string(c.start) + "1 dump first.json\n2 quit\n");
        std::filesystem::remove_all(file("a"));
        std::filesystem::remove_all(file("b"));
        Result r = run("--screen pause --seed 5 --script paused.txt", "a");
        ASSERT_EQ(r.code, 0) << r.out;
        r = run("--day 0 --seed 5 --script first.txt", "b");
        ASSERT_EQ(r.code, 0) << r.out;
        const auto paused = dump("paused.json");
        const auto first = dump("first.json");
        ASSERT_EQ(paused["scene"], "game/game");
        ASSERT_EQ(paused["global"]["singleplayer"], 0) << "not one tick ran";

        // Every part of the HUD stands where the first tick puts it, shown or hidden as then; only the
        // dive button, which rests from the diver's first dive on, is still there.
        for (const auto& [path, node] : first["nodes"].items()) {
            if (!path.starts_with("Game/GUI/") || path.starts_with("Game/GUI/but_panel/diving")) continue;
            SCOPED_TRACE(path);
            ASSERT_TRUE(paused["nodes"].contains(path));
            EXPECT_EQ(paused["nodes"][path]["position"], node["position"]);
            EXPECT_EQ(paused["nodes"][path]["shown"], node["shown"]);
        }
        const auto shown_only_in = [](const nlohmann::json& d, const std::string& path) {
            return d["nodes"].contains(path) && d["nodes"][path]["shown"] == true;
        };
        EXPECT_FALSE(shown_only_in(paused, "Game/GUI/debag_info")) << "the debug panel goes at once";
        // The sea as light or dark as the first picture, the view on the boat.
        EXPECT_EQ(paused["nodes"]["Game/Mod"]["color"], first["nodes"]["Game/Mod"]["color"]);
        EXPECT_EQ(paused["profile"]["position"], first["profile"]["position"]);
    }
}

TEST_F(PauseRunTest, TheReadoutsOfADiveWithoutItsIntroShowBeforeItsFirstTick) {
    write("paused.txt", "0 set profile.rules 1\n0 set game_first_start false\n0 dump paused.json\n1 quit\n");
    Result r = run("--screen pause --script paused.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto nodes = dump("paused.json")["nodes"];
    EXPECT_EQ(nodes["Game/GUI/lifeando2/plife"]["value"], 100);
    EXPECT_EQ(nodes["Game/GUI/lifeando2/plife/caption"]["text"], "Health");
    EXPECT_EQ(nodes["Game/GUI/lifeando2/po2"]["value"], 100);
    EXPECT_EQ(nodes["Game/GUI/coin/infocoin"]["text"], ": 0");
    EXPECT_EQ(nodes["Game/GUI/infotext/info"]["text"], "Coins to go: 50 DIVE!");
    EXPECT_EQ(nodes["Game/GUI/audio_back"]["playing"], false) << "the readouts start no sound";
    EXPECT_EQ(nodes["Game/GUI/audio_water"]["playing"], false);

    // Nor do the first ticks tell of a boat far out: it lies beside the centre from the start.
    write("first.txt",
          "0 set profile.rules 1\n0 set game_first_start false\n1 dump t1.json\n2 dump t2.json\n3 quit\n");
    r = run("--day 0 --script first.txt", "data_b");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* name : {"t1.json", "t2.json"}) {
        SCOPED_TRACE(name);
        const auto d = dump(name)["nodes"];
        EXPECT_EQ(d["Game/GUI/infotext/info"]["text"], "Coins to go: 50 DIVE!");
        EXPECT_EQ(d["Game/GUI/lifeando2/distokat"]["shown"], false);
    }
}

TEST_F(PauseRunTest, MusicSwitchedOffInThePauseMenuStopsAtOnceAndOnAgainStartsTheTheme) {
    // A dive without its intro: the theme plays from half a second into play.
    std::string s = "0 set profile.rules 1\n0 set game_first_start false\n60 dump playing.json\n";
    s += at_tick(61, kOpenMusicSwitch);  // 61 to 69
    s += "70 press ui_accept\n71 release ui_accept\n73 dump off.json\n";
    // Back in the dive with the music off: nothing starts it.
    s += "74 press ui_back\n75 release ui_back\n76 press ui_back\n77 release ui_back\n140 dump silent.json\n";
    s += at_tick(141, kOpenMusicSwitch);  // 141 to 149
    s += "150 press ui_accept\n151 release ui_accept\n153 dump on.json\n";
    s += "154 press ui_back\n155 release ui_back\n156 press ui_back\n157 release ui_back\n";
    s += "170 dump waiting.json\n200 dump again.json\n201 quit\n";
    write("s.txt", s);
    const Result r = run("--day 0 --seed 2 --script s.txt");
    ASSERT_EQ(r.code, 0) << r.out;

    const auto music = [this](const std::string& name) { return dump(name)["nodes"]["Game/GUI/audio_back"]; };
    EXPECT_EQ(music("playing.json")["playing"], true);
    EXPECT_EQ(music("playing.json")["sound"], "sound/music/day_1_theme.ogg");

    EXPECT_EQ(dump("off.json")["global"]["set_music"], false);
    EXPECT_EQ(music("off.json")["playing"], false) << "stopped at once, in the pause menu";
    EXPECT_EQ(dump("silent.json")["global"]["singleplayer"], 1) << "back in play";
    EXPECT_EQ(music("silent.json")["playing"], false) << "and not started again while the setting is off";

    EXPECT_EQ(dump("on.json")["global"]["set_music"], true);
    // Switched on again: the day's theme from its start, half a second into the dive going on.
    EXPECT_EQ(music("on.json")["sound"], "sound/music/day_1_theme.ogg");
    EXPECT_EQ(music("waiting.json")["playing"], false) << "the half second of silence";
    EXPECT_EQ(music("again.json")["playing"], true);
    EXPECT_EQ(dump("again.json")["nodes"]["Game/GUI"]["fields"]["b_aud"], 1);
}

TEST_F(PauseRunTest, InThePauseSettingsTheRightKeyStaysOnTheFirstSwitch) {
    // Keys into Pause › Settings; the focus starts on the sound switch. Right has nothing beside it
    // in the menu's one column, so Enter then flips that switch, and no other setting changes.
    std::string s = "0 set profile.rules 1\n0 set game_first_start false\n";
    s += at_tick(30,
                 "press ui_pause\n+1 release ui_pause\n+2 press ui_down\n+3 release ui_down\n"
                 "+4 press ui_accept\n+5 release ui_accept\n+7 press ui_right\n+8 release ui_right\n"
                 "+9 press ui_accept\n+10 release ui_accept\n+12 dump after.json\n+13 quit\n");
    write("s.txt", s);
    const Result r = run("--day 0 --seed 2 --script s.txt");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto after = dump("after.json");
    EXPECT_EQ(after["global"]["set_sound"], false) << "the sound switch, which had the focus, flipped";
    EXPECT_EQ(after["global"]["set_music"], true);
}

}  // namespace
}  // namespace runtest
