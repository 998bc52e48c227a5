// Preferences: remapped keys and the widget size kept in a file of their own, read back leniently,
// a key given to one action taken from the others of its group, and a remapped key steering.
#include "front/preferences.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene_tree.h"
#include "engine/widgets.h"
#include "front/front_fixtures.h"
#include "showcase/sandbox.h"

namespace {

using Preferences = fronttest::StoreTest;
using engine::Input;
using engine::InputEvent;

// The ASSERT leaves only this helper: after a failed write the calling test is marked as failed
// but runs on.
void write(const std::filesystem::path& p, const std::string& text) {
    ASSERT_TRUE(engine::write_file_atomic(p, text));
}

// M goes into the first of the action's two places and E stays in the second, so both are saved
// although only one was changed.
TEST_F(Preferences, KeysAndWidgetSizeComeBackFromTheirOwnFile) {
    ASSERT_TRUE(front::assign_key("ui_meat", 0, SDLK_m));
    front::set_ui_scale_preference(1.25);
    global.save_settings();
    const nlohmann::json doc = nlohmann::json::parse(bytes_of(file("preferences.dive")).value_or("{}"));
    EXPECT_EQ(doc["keys"]["ui_meat"], (nlohmann::json{"M", "E"})) << "keys are kept by name";
    const nlohmann::json settings = nlohmann::json::parse(bytes_of(file("settings.dive")).value_or("{}"));
    // Guards the split between the two files: a preference that slipped into the settings would
    // change this count.
    EXPECT_EQ(settings.size(), 16u) << "the settings file keeps exactly its own keys";

    // Defaults are applied first and checked with M, so the keys found after loading can only have
    // come from the file.
    front::preferences() = {};
    front::apply_preferences();
    EXPECT_FALSE(InputEvent::key_press(SDLK_m).is_action("ui_meat"));
    front::load_preferences();
    EXPECT_TRUE(InputEvent::key_press(SDLK_m).is_action("ui_meat"));
    EXPECT_FALSE(InputEvent::key_press(SDLK_1).is_action("ui_meat"));
    EXPECT_DOUBLE_EQ(engine::ui_scale_factor(), 1.25);
}

TEST_F(Preferences, AFaultyFileGivesDefaultsAndDropsWhatItCannotUse) {
    struct Case {
        const char* name;
        std::string text;
        double scale;
        bool meat_on_m;
    };
    // A fault costs only the part it touches. A scale of 40 is cut to the maximum, while one of
    // the wrong type falls back to 1. An unknown key name is skipped and the M after it still
    // counts, and of three keys at most two are kept.
    const Case cases[] = {
        {"not JSON", "{{{", 1.0, false},
        {"not an object", "[1,2]", 1.0, false},
        {"scale out of range", R"({"ui_scale":40})", front::kUiScaleMax, false},
        {"scale not a number", R"({"ui_scale":"big"})", 1.0, false},
        {"unknown action and key", R"({"keys":{"ui_fly":["M"],"ui_meat":["NoSuchKey","M"]}})", 1.0, true},
        {"too many keys", R"({"keys":{"ui_meat":["M","N","O"]}})", 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(file("preferences.dive"), c.text);
        front::load_preferences();
        EXPECT_DOUBLE_EQ(front::preferences().ui_scale, c.scale);
        EXPECT_EQ(InputEvent::key_press(SDLK_m).is_action("ui_meat"), c.meat_on_m);
        EXPECT_LE(front::current_keys("ui_meat").size(), 2u);
        // The unknown action must not stay in memory either, where the next save could write it
        // back.
        EXPECT_EQ(front::preferences().keys.count("ui_fly"), 0u);
    }
}

// Taking a key away works within a group only, since keys of different groups can share a meaning
// without getting in each other's way.
TEST_F(Preferences, AKeyGivenToOneActionLeavesTheOthersOfItsGroupOnly) {
    // Q drops an anchor by default; given to the meat it leaves the anchor with its other key.
    ASSERT_TRUE(front::assign_key("ui_meat", 1, SDLK_q));
    EXPECT_EQ(front::current_keys("ui_meat"), (std::vector<int32_t>{SDLK_1, SDLK_q}));
    EXPECT_EQ(front::current_keys("ui_anchor"), (std::vector<int32_t>{SDLK_2}));
    // Space both chooses in menus and uses a bandage in the dive: the groups do not touch.
    ASSERT_TRUE(front::assign_key("ui_pause", 0, SDLK_SPACE));
    EXPECT_TRUE(InputEvent::key_press(SDLK_SPACE).is_action("ui_accept"));
    // The pause and the bandage share a group, so the bandage loses Space, while accepting in
    // menus keeps it.
    EXPECT_FALSE(InputEvent::key_press(SDLK_SPACE).is_action("ui_space"));
    // An unknown action is refused by the return value and nothing is assigned.
    EXPECT_FALSE(front::assign_key("ui_fly", 0, SDLK_z));
}

TEST_F(Preferences, ClearingAndResettingKeys) {
    // The number is the place, counted from 0: this clears W and leaves the arrow key.
    front::clear_key("ui_up", 1);
    EXPECT_EQ(front::current_keys("ui_up"), (std::vector<int32_t>{SDLK_UP}));
    front::reset_keys();
    EXPECT_EQ(front::current_keys("ui_up"), (std::vector<int32_t>{SDLK_UP, SDLK_w}));
    // Resetting removes the player's entries instead of storing a copy of the defaults.
    EXPECT_TRUE(front::preferences().keys.empty());
}

// Both places are filled with other keys, yet the back key still pauses. It is not among
// current_keys, so it takes up no place and can't be remapped away.
TEST_F(Preferences, APhonesBackKeyStaysWithThePauseWhateverIsRemapped) {
    ASSERT_TRUE(front::assign_key("ui_pause", 0, SDLK_p));
    ASSERT_TRUE(front::assign_key("ui_pause", 1, SDLK_o));
    EXPECT_EQ(front::current_keys("ui_pause"), (std::vector<int32_t>{SDLK_p, SDLK_o}));
    EXPECT_TRUE(InputEvent::key_press(SDLK_AC_BACK).is_action("ui_pause"));
}

// Goes the whole way from an assigned key through the tree's input to the diver's steering, which
// the other tests check only as far as the action.
TEST_F(Preferences, ARemappedKeySteersTheDiver) {
    ASSERT_TRUE(front::assign_key("ui_left", 0, SDLK_j));
    global.player_name = "Kim";
    global.load_first_game();
    engine::SceneTree tree;
    engine::Node& scene = tree.root().add_child(make_sandbox_scene());
    tree.tick();
    auto* swimmer = scene.get_node_as<sandbox::Swimmer>("diver");
    ASSERT_NE(swimmer, nullptr);
    tree.push_input(InputEvent::key_press(SDLK_j));
    tree.tick();
    EXPECT_LT(swimmer->steering().x, 0);
    // J is let go before the arrow is pressed, so a steering of exactly 0 means that the arrow
    // adds nothing.
    tree.push_input(InputEvent::key_release(SDLK_j));
    tree.push_input(InputEvent::key_press(SDLK_LEFT));
    tree.tick();
    EXPECT_EQ(swimmer->steering().x, 0) << "the key it replaced steers no more";
    // The pad steers through the same action.
    tree.push_input(InputEvent::key_release(SDLK_LEFT));
    tree.push_input(InputEvent::pad_press(engine::kPadStickLeft));
    tree.tick();
    EXPECT_LT(swimmer->steering().x, 0);
    // The stick is released before the pad's down is pressed: x must return to 0, and down is
    // positive y.
    tree.push_input(InputEvent::pad_release(engine::kPadStickLeft));
    tree.push_input(InputEvent::pad_press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    tree.tick();
    EXPECT_EQ(swimmer->steering().x, 0);
    EXPECT_GT(swimmer->steering().y, 0);
}

}  // namespace
