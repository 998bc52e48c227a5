// Scripts and the store's names: lines read into commands, recordings read back into the same events,
// and store values set from JSON by their types.
#include "tools/script.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "app/key_bindings.h"
#include "global/global.h"
#include "tools/store_fields.h"

namespace {

using engine::InputEvent;
using engine::InputType;

// Every test starts from a fresh store and the default key bindings, because script lines name
// actions such as ui_left, which stand for keys only once the bindings are installed.
class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is one global object that the tests write to, so without this reset a value
        // set by one test would reach the next.
        global = Global{};
        install_default_bindings();
    }
    // A refused text fails the test with the parser's own message, yet still gives back an empty
    // script, so nothing dereferences an empty optional. Callers assert the command count before
    // they index into it.
    script::Script parse(const std::string& text) {
        std::string error;
        auto s = script::parse(text, error);
        EXPECT_TRUE(s.has_value()) << error;
        return s ? *s : script::Script{};
    }
};

TEST_F(ScriptTest, LinesApplyByTickInFileOrderWithCommentsAndOtherSpellings) {
    // The lines are out of order on purpose. Sorted by tick they run 5, 10, 10, 10, 15, 20, and
    // the three at tick 10 must keep their order in the text: press, touch, mouse. The four
    // settings at tick 0 fill fields of the script and add no command, hence six.
    const auto s = parse(
        "# a dive\n"
        "20 quit\n"
        "\n"
        "10 press ui_left   # left arrow\n"
        "10 touch down 0 640 360\n"
        "5 shot /tmp/a b.png\n"
        "10 mouse down right 3 4\n"
        "15 close\n"
        "0 seed 12\n0 player a@b.c\n0 day 4\n0 screen 640 360\n");
    ASSERT_EQ(s.commands.size(), 6u);
    EXPECT_EQ(s.commands[0].kind, script::Kind::Screenshot);
    EXPECT_EQ(s.commands[0].path, "/tmp/a b.png");
    EXPECT_EQ(s.commands[1].event.type, InputType::KeyPress);
    EXPECT_EQ(s.commands[1].event.key, SDLK_LEFT);
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[2].event.type, InputType::TouchPress);
    EXPECT_EQ(s.commands[2].event.position, (engine::Vec2{640, 360}));
    EXPECT_EQ(s.commands[3].event.type, InputType::MouseButtonPress);
    EXPECT_EQ(s.commands[3].event.button, engine::kMouseRight);
    EXPECT_EQ(s.commands[4].kind, script::Kind::Close);
    EXPECT_EQ(s.commands[5].kind, script::Kind::Quit);
    EXPECT_EQ(s.last_tick(), 20u);
    EXPECT_EQ(s.seed, 12u);
    EXPECT_EQ(s.player, "a@b.c");
    EXPECT_EQ(s.day, 4);
    EXPECT_EQ(s.screen, (engine::Vec2{640, 360}));
}

TEST_F(ScriptTest, EveryRecordedEventReadsBackAsTheSameEvent) {
    // W must not be written as ui_up, which would read back as the Up arrow. The thirds have no
    // short decimal form, so the line has to carry enough digits for the positions to compare
    // equal.
    const InputEvent events[] = {
        InputEvent::key_press(SDLK_UP),           InputEvent::key_press(SDLK_w),  // W is ui_up's second key
        InputEvent::key_press(SDLK_SPACE, true),  InputEvent::key_release(SDLK_x),
        InputEvent::key_press(SDLK_BACKSPACE),    InputEvent::mouse_press(engine::kMouseLeft, {10.25, 3}),
        InputEvent::mouse_release(5, {1, 2}),     InputEvent::mouse_motion({7.5, 8}, {0.1, -3}),
        InputEvent::touch_press(1, {100, 200}),   InputEvent::touch_drag(0, {1.0 / 3, 2.0 / 3}, {-1, 1}),
        InputEvent::touch_release(2, {0, 719.5}),
    };
    for (const InputEvent& e : events) {
        const std::string line = script::line_for(42, e);
        const auto s = parse(line + "\n");
        ASSERT_EQ(s.commands.size(), 1u) << line;
        const InputEvent& back = s.commands[0].event;
        EXPECT_EQ(s.commands[0].tick, 42u) << line;
        EXPECT_EQ(back.type, e.type) << line;
        EXPECT_EQ(back.key, e.key) << line;
        EXPECT_EQ(back.repeat, e.repeat) << line;
        EXPECT_EQ(back.button, e.button) << line;
        EXPECT_EQ(back.index, e.index) << line;
        EXPECT_EQ(back.position, e.position) << line;
        EXPECT_EQ(back.relative, e.relative) << line;
    }
    // The round trip would pass with any spelling that reads back right; this pins the action name
    // as the one written for an action's first key.
    EXPECT_EQ(script::line_for(3, InputEvent::key_press(SDLK_LEFT)), "3 press ui_left");
}

TEST_F(ScriptTest, StoreValuesAndProfileFieldsTakeJsonOfTheirOwnType) {
    global.player_name = "Marin";
    // The profile rows below and the dereference of self_data need a signed-in player.
    global.load_first_game();
    struct Case {
        const char* name;
        const char* json;
        bool fits;
        const char* after;  // the value read back, when it fits
    };
    // Rows run in order on the same store. A whole-number field refuses 3.5, a switch refuses 0,
    // and set_version and player_add_heath each take two kinds of value.
    const Case cases[] = {
        {"sp_day_change", "3", true, "3"},
        {"sp_day_change", "3.5", false, nullptr},
        {"sp_day_change", "\"3\"", false, nullptr},
        {"game_time_s", "12.25", true, "12.25"},
        {"set_sound", "false", true, "false"},
        {"set_sound", "0", false, nullptr},
        {"game_over_info", "\"line\\nbreak\"", true, "\"line\\nbreak\""},
        {"ship_position", "[10, -20.5]", true, "[10,-20.5]"},
        {"ship_position", "[10]", false, nullptr},
        {"set_version", "\"\"", true, "\"\""},
        {"set_version", "1.05", true, "1.05"},
        {"player_add_heath", "null", true, "null"},
        {"player_add_heath", "0.5", true, "0.5"},
        {"skelet_data", "{\"a\": [1, 2]}", true, "{\"a\":[1,2]}"},
        {"skelet_data", "{\"a\": 1}", false, nullptr},
        {"profile.heath", "42.5", true, "42.5"},
        {"profile.rec_data", "[\"achiv1\"]", true, "[\"achiv1\"]"},
        {"profile.rec_data", "[1]", false, nullptr},
        {"profile.position", "[1, 2]", true, "[1,2]"},
        {"profile.warning1", "false", true, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.json);
        const std::string fault = store_fields::set_value(global, c.name, nlohmann::json::parse(c.json));
        EXPECT_EQ(fault.empty(), c.fits) << fault;
        if (c.fits) {
            // dump() writes no spaces, so "[10, -20.5]" comes back as "[10,-20.5]". The library
            // would print a floating 10 as 10.0, so whole coordinates must come back as integers.
            EXPECT_EQ(store_fields::value_of(global, c.name).dump(), c.after);
        }
    }
    EXPECT_FALSE(store_fields::is_known("players"));
    EXPECT_FALSE(store_fields::is_known("self_data"));
    EXPECT_FALSE(store_fields::is_known("profile.nothing"));
    // These exact counts change whenever a field is added or removed, and must be updated with it.
    EXPECT_EQ(store_fields::global_values(global).size(), 126u);
    EXPECT_EQ(store_fields::profile_fields(*global.self_data).size(), 112u);
    EXPECT_EQ(store_fields::saved_profile_field_names().size(), 95u);

    // Without a signed-in player a profile field cannot be set, though a check passes.
    global.players.clear();
    // This has to come after the count above, which dereferences self_data.
    global.self_data.reset();
    EXPECT_TRUE(store_fields::set_value(global, "profile.heath", 5, /*check_only=*/true).empty());
    EXPECT_FALSE(store_fields::set_value(global, "profile.heath", 5).empty());
}

}  // namespace
