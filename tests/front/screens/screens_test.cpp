// The front screens run in a tree: signing in by typing, the day choice with its locked days, the shop
// answering presses, keys remapped by pressing them, settings saved as they change.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/device.h"
#include "engine/scroll_list.h"
#include "engine/storage.h"
#include "front/confirm.h"
#include "front/front_session.h"
#include "front/preferences.h"
#include "front/screens/screen_fixture.h"
#include "front/shop.h"
#include "front/sign_in.h"
#include "global/text.h"

namespace {

using Screens = fronttest::ScreenTest;
using engine::Widget;

// No field is picked by hand: the focus starts in the name, and Return leads on to the mail, then
// to the password, and there submits the form.
TEST_F(Screens, ANewPlayerSignsInByTypingAndLandsInTheMenu) {
    open("front/sign_in");
    type("Nemo");
    press(SDLK_RETURN);
    type("nemo@sea.org");
    press(SDLK_RETURN);
    type("pw");
    press(SDLK_RETURN);
    // Good only while the sign-in screen is the current scene; once the menu has replaced it
    // below, this reference must not be used.
    auto& screen = static_cast<front::SignInScreen&>(*tree.current_scene());
    EXPECT_EQ(screen.error(), tr("LC_SIGN_ERR_PASSWORD_SHORT"));
    EXPECT_EQ(scene_name(), "SignIn");
    // Typed without moving the focus, which shows that a refusal leaves it in the password field.
    type("deep-sea");
    press(SDLK_RETURN);
    tree.tick();
    EXPECT_EQ(scene_name(), "Menu");
    // The save is named after the mail address and is already written by the time the menu shows.
    EXPECT_TRUE(std::filesystem::exists(file("nemo@sea.org.diver")));
    EXPECT_TRUE(global.set_mail == "nemo@sea.org") << "remember me is on unless switched off";
}

TEST_F(Screens, AWrongPasswordKeepsTheSignInScreenWithItsReasonInsideItsFrame) {
    // Saves Kim with the password "kim-pass", so the attempt below meets an existing player and
    // fails on the password alone.
    player();
    for (const engine::Vec2 size : {engine::Vec2{1280, 720}, engine::Vec2{640, 360}}) {
        SCOPED_TRACE(testing::Message() << size);
        engine::set_visible_screen_size(size);
        // Clears the signed-in player from memory while the save stays on disk, so each round
        // starts signed out.
        global = Global{};
        auto& screen = open<front::SignInScreen>("front/sign_in");
        auto& form = find<engine::Widget>(screen.body(), "line/form");
        // The height without an error, to compare with after the refusal. An error added as an
        // extra row would make the form taller than the one pixel allowed.
        const double before = form.size.y;
        screen.mail_field().set_text("kim@sea.org");
        screen.password_field().set_text("wrong");
        screen.submit();
        tree.tick();
        ASSERT_EQ(scene_name(), "SignIn");
        EXPECT_EQ(screen.error(), tr("LC_SIGN_ERR_WRONG"));
        EXPECT_EQ(screen.password_field().text(), "") << "a refused password is not left in the field";
        EXPECT_LE(form.size.y, before + 1) << "the reason takes the hint's place";
        // On a phone the form is taller than the screen and scrolls: the reason is in view all the same.
        auto& error = find<engine::Widget>(screen.body(), "line/form/error");
        EXPECT_GE(error.to_global({0, 0}).y, 0) << "the reason is in view";
        EXPECT_LE(error.to_global(error.size).y, size.y) << "the reason is in view";
        // Lying within the screen is not enough, as a scrolling parent may still cut the reason
        // off; its centre must be inside the parents' clips as well.
        EXPECT_TRUE(engine::inside_parent_clips(error, error.to_global(error.size * 0.5)));
    }
    engine::set_visible_screen_size({1280, 720});
}

// On a phone the sign-in form scrolls: once the password has the focus, the button that signs in is in
// view beside it, where a finger finds it.
TEST_F(Screens, OnAPhoneThePasswordBringsTheSignInButtonIntoView) {
    // Only phone sizes are tried, because the test needs a form that does not fit its scroll area.
    for (const engine::Vec2 size : {engine::Vec2{844, 390}, engine::Vec2{640, 360}}) {
        SCOPED_TRACE(testing::Message() << size);
        engine::set_visible_screen_size(size);
        global = Global{};
        auto& screen = open<front::SignInScreen>("front/sign_in");
        auto& button = find<engine::Widget>(screen.body(), "line/form/sign_in");
        // Checks the premise: if the whole form fitted, the button would be in view from the start
        // and the rest would prove nothing.
        ASSERT_GT(screen.scroll().max_scroll(), 0) << "the form is taller than a phone's screen";
        EXPECT_FALSE(engine::inside_parent_clips(button, button.to_global(button.size * 0.5)))
            << "below the fold at first";
        screen.password_field().grab_focus(false);
        // The scrolling that follows the focus has been done by the end of this tick.
        tree.tick();
        for (const auto* w : {static_cast<const engine::Widget*>(&button),
                              static_cast<const engine::Widget*>(&screen.password_field())}) {
            // Two opposite corners are tested, not the centre, so the whole widget must be in
            // view. They are moved in by one pixel so that a corner exactly on the edge of a clip
            // does not decide the result.
            EXPECT_TRUE(engine::inside_parent_clips(*w, w->to_global({1, 1})));
            EXPECT_TRUE(engine::inside_parent_clips(*w, w->to_global(w->size - engine::Vec2{1, 1})));
        }
    }
    engine::set_visible_screen_size({1280, 720});
}

TEST_F(Screens, DaysPastTheFurthestAreLockedAndAChosenDayIsSetUpAndOpened) {
    // With a furthest day of 2, days 0 to 2 are open and 3 to 9 are locked.
    player(2);
    auto& days = open<front::DaysScreen>("front/days");
    for (int d = 0; d < 10; ++d) {
        auto& b = find<engine::TextButton>(days.body(), "grid/day" + std::to_string(d) + "/choose");
        EXPECT_EQ(b.disabled, d > 2) << d;
    }
    // start() refuses for two different reasons here: day 3 is locked, while day 1 is open but has
    // no scene to go to. Only the second is checked for its message.
    EXPECT_FALSE(days.start(3));
    EXPECT_FALSE(days.start(1)) << "no dive scene in this build";
    EXPECT_EQ(days.message(), tr("LC_DAYS_NO_DIVE"));
    // With a scene under this name the same start(1) that failed above succeeds. The fixture
    // removes it after the test.
    engine::PrefabRegistry::shared().add("game/game", [] { return std::make_unique<Game>(); });
    // Set to zero first, so the 100 found below can only come from start(1).
    global.sp_coin_target = 0;
    ASSERT_TRUE(days.start(1));
    tree.tick();
    EXPECT_EQ(global.sp_day_change, 1);
    EXPECT_EQ(global.sp_coin_target, 100) << "the day table's column of day 1";
    // Setting up the day stores the translated text, not its key, so it is in the language current
    // at that moment.
    EXPECT_EQ(global.sp0d1_i, tr("LC_SP_DIALOG13"));
    EXPECT_NE(dynamic_cast<Game*>(tree.current_scene()), nullptr);
}

TEST_F(Screens, TheShopAnswersPressesAndSaysWhyWhenTheBankIsShort) {
    // 410 pays for the second look, which costs 300, and leaves 110. That is too little for the
    // third look but enough for the first oxygen level at 60, which leaves 50.
    player(0, 410);
    auto& shop = open<front::ShopScreen>("front/shop");
    find<engine::TextButton>(shop.body(), "grid/look2/buy").activate();
    tree.tick();
    EXPECT_EQ(global.self_data->bankscore, 110);
    EXPECT_EQ(global.self_data->skin2, "yes");
    find<engine::TextButton>(shop.body(), "grid/look3/buy").activate();
    tree.tick();
    // A refused purchase takes nothing: the bank is still 110.
    EXPECT_EQ(global.self_data->bankscore, 110);
    EXPECT_EQ(shop.message(), texts::tr_fill("LC_SHOP_TOO_DEAR", {{"coins", "490"}}));
    // The looks and the upgrades are separate tabs, so the oxygen button is looked up only after
    // the switch.
    shop.show(front::ShopScreen::Tab::upgrades);
    tree.tick();
    auto& oxygen = find<engine::TextButton>(shop.body(), "grid/oxygen/buy");
    EXPECT_EQ(oxygen.text, texts::tr_fill("LC_SHOP_BUY_FOR", {{"coins", "60"}}));
    oxygen.activate();
    tree.tick();
    EXPECT_EQ(global.self_data->bankscore, 50);
    // The button is the one found before the purchase: buying updates its caption in place and
    // does not build the row anew.
    EXPECT_EQ(oxygen.text, texts::tr_fill("LC_SHOP_BUY_FOR", {{"coins", "120"}})) << "the next level's price";
}

TEST_F(Screens, AKeyIsRemappedByPressingIt) {
    player();
    auto& keys = open<front::KeysScreen>("front/keys");
    // Pressing a slot starts the capture, and the next key pressed is taken as the new binding
    // instead of doing its usual work.
    find<engine::TextButton>(keys.body(), "ui_meat/slot0").activate();
    EXPECT_TRUE(keys.capturing());
    press(SDLK_m);
    EXPECT_FALSE(keys.capturing());
    // Three places have to agree after the remapping: the input map the game reads, the caption of
    // the slot, and below, the list from current_keys().
    EXPECT_TRUE(engine::InputEvent::key_press(SDLK_m).is_action("ui_meat"));
    EXPECT_EQ(find<engine::TextButton>(keys.body(), "ui_meat/slot0").text, "M");
    // A click leaves the place as it was.
    find<engine::TextButton>(keys.body(), "ui_meat/slot1").activate();
    fronttest::tap(tree, {5, 5});
    EXPECT_FALSE(keys.capturing());
    // The list follows the slots: M is the new key in the first, and E is still in the second
    // because the click ended that capture without a change.
    EXPECT_EQ(front::current_keys("ui_meat"), (std::vector<int32_t>{SDLK_m, SDLK_e}));
}

TEST_F(Screens, SettingsAreSavedAsTheyChangeAndTheLanguageSwitchesTheScreen) {
    player();
    auto& settings = open<front::SettingsScreen>("front/settings");
    // Both switches start on, so one activation each turns them off.
    find<engine::Toggle>(settings.body(), "sound/set_sound").activate();
    find<engine::Toggle>(settings.body(), "picture/set_shadow").activate();
    EXPECT_FALSE(global.set_sound);
    // The file itself is read, with no save asked for, to show that each change is written at
    // once. A missing file becomes an empty object and a missing key counts as true, so either one
    // fails the checks below.
    const auto saved = nlohmann::json::parse(bytes_of(file("settings.dive")).value_or("{}"));
    EXPECT_EQ(saved.value("set_sound", true), false);
    EXPECT_EQ(saved.value("set_shadow", true), false);
    auto& lang = find<engine::Choice>(settings.body(), "language/set_locale");
    // One step on from English is German. The change replaces the whole screen, so neither `lang`
    // nor the widgets of `settings` may be used after the ticks.
    lang.shift(1);
    tree.tick();
    tree.tick();
    EXPECT_EQ(global.set_locale, "de");
    auto* again = dynamic_cast<front::SettingsScreen*>(tree.current_scene());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, &settings) << "the screen was built anew in German";
    EXPECT_EQ(find<engine::Toggle>(again->body(), "sound/set_sound").text, "Geräusche");
}

TEST_F(Screens, TheFullscreenSwitchFollowsF11WhileTheSettingsAreOpen) {
    player();
    auto& settings = open<front::SettingsScreen>("front/settings");
    auto& fullscreen = find<engine::Toggle>(settings.body(), "picture/set_fullscreen");
    // Whichever way the switch starts, these three values make it change at least once in each
    // direction. Only the setting is written; the switch has to pick it up by itself within one
    // tick.
    for (bool on : {false, true, false}) {
        global.set_fullscreen = on;  // what F11 does to the setting while the screen is open
        tree.tick();
        EXPECT_EQ(fullscreen.on, on);
    }
}

TEST_F(Screens, EarnedAchievementsComeFirstAndThePageKeysScrollTheList) {
    player();
    // Listed in the reverse of the order expected on the screen, so sorting by when they were
    // earned would fail.
    global.self_data->rec_data = {"achiv5", "achiv30"};
    auto& screen = open<front::AchievementsScreen>("front/achievements");
    std::vector<std::string> order;
    for (const auto& c : screen.body().children()) order.push_back(c->name());
    // Gives the position of a row, or the number of rows if there is none of that name.
    const auto at = [&](const std::string& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    // Without this check a missing heading would pass for a position just past the end.
    ASSERT_LT(at("earned_heading"), static_cast<long>(order.size()));
    EXPECT_EQ(at("achiv30"), at("earned_heading") + 1) << "in the list's own order, not the order earned";
    EXPECT_EQ(at("achiv5"), at("earned_heading") + 2);
    for (const std::string& name : order) {
        // True for names that begin with "cat_". Each of these must come after achiv5, the last of
        // the two earned, so nothing earned is left among the categories.
        if (name.rfind("cat_", 0) == 0) {
            EXPECT_GT(at(name), at("achiv5")) << name;
        }
    }
    // The body is the content of the scroll list, so the list is found as its parent.
    auto* list = dynamic_cast<engine::ScrollList*>(screen.body().parent());
    ASSERT_NE(list, nullptr);
    press(SDLK_END);
    EXPECT_DOUBLE_EQ(list->scroll(), list->max_scroll());
    // Starts from the very end, where one page up must give a smaller offset; how long a page is
    // does not matter.
    press(SDLK_PAGEUP);
    EXPECT_LT(list->scroll(), list->max_scroll());
    press(SDLK_HOME);
    EXPECT_DOUBLE_EQ(list->scroll(), 0);
}

}  // namespace

namespace {

TEST_F(Screens, APadAnswersTheQuestionBeforeSigningOutUnsaved) {
    // This save with 300 coins succeeds, as the write fault is only set further down.
    player(2, 300);
    // The destructor also runs when an ASSERT returns early, so the fault cannot reach later
    // tests.
    struct Mended {
        ~Mended() { engine::set_write_fault(engine::WriteFault::none); }
    } mended;  // the disk works again for the tests after this one, however it ends
    engine::set_write_fault(engine::WriteFault::half_written);
    // Now memory holds 350 and the disk 300: this is the unsaved change that makes signing out ask
    // first.
    global.self_data->bankscore = 350;
    ASSERT_FALSE(front::save_profile()) << "the last save failed";
    engine::Node& menu = open("front/menu");
    // Looks the question up afresh on each call, because the node goes away when answered. It
    // needs the menu to be alive, so it is not called after signing out.
    const auto question = [&] { return front::open_question(menu); };
    find<engine::TextButton>(menu, "layer/ui/middle/scroll/body/sides/buttons/sign_out").activate();
    tree.tick();
    ASSERT_NE(question(), nullptr);
    tree.push_input(engine::InputEvent::pad_press(SDL_CONTROLLER_BUTTON_B));
    tree.tick();
    tree.tick();
    EXPECT_EQ(question(), nullptr) << "B stays";
    EXPECT_EQ(scene_name(), "Menu");
    find<engine::TextButton>(menu, "layer/ui/middle/scroll/body/sides/buttons/sign_out").activate();
    tree.tick();
    ASSERT_NE(question(), nullptr);
    // Left comes first because A presses whatever has the focus, and the question does not open on
    // the button that signs out.
    for (const auto button : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_A}) {
        tree.push_input(engine::InputEvent::pad_press(button));
        tree.tick();
    }
    tree.tick();
    EXPECT_EQ(scene_name(), "SignIn") << "left to the way ahead, and A signs out";
    EXPECT_FALSE(front::signed_in());
}

}  // namespace

namespace {

TEST_F(Screens, OnATouchScreenNoRingShowsWhereTheFocusStarts) {
    // The same screens on a desktop start with their ring shown (the binary's dump shows it); a finger
    // needs none, yet the focus waits in the same place for a pad plugged in later.
    player(3);
    // The focused paths depend on the player above: a furthest day of 3 puts the focus on day3,
    // and with nothing earned the achievements start at achiv1. On the rules screen the focus
    // starts on the back button in the top bar.
    const struct {
        const char* prefab;
        const char* focused;
    } cases[] = {
        {"front/sign_in", "layer/ui/middle/scroll/body/line/form/name"},
        {"front/menu", "layer/ui/middle/scroll/body/sides/buttons/play"},
        {"front/days", "layer/ui/middle/scroll/body/grid/day3/choose"},
        {"front/shop", "layer/ui/middle/scroll/body/tabs/looks"},
        {"front/achievements", "layer/ui/middle/scroll/body/achiv1"},
        {"front/settings", "layer/ui/middle/scroll/body/sound/set_sound"},
        {"front/keys", "layer/ui/middle/scroll/body/ui_up/slot0"},
        {"front/rules", "layer/ui/top/bar/back"},
    };
    // Takes the touch choice back when the test ends, an early return included.
    struct Desktop {
        ~Desktop() { engine::set_touch_first(-1); }
    } desktop;
    for (const bool touch : {true, false}) {
        // Set before the screens open, since opening a screen places the focus and settles whether
        // its ring shows.
        engine::set_touch_first(touch ? 1 : 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.prefab << (touch ? ", touch" : ", keys"));
            auto& w = find<Widget>(open(c.prefab), c.focused);
            // The focus is expected in both modes and only the ring differs, so hiding the ring
            // must not be done by dropping the focus.
            EXPECT_TRUE(w.has_focus());
            EXPECT_EQ(w.shows_focus(), !touch);
        }
    }
}

}  // namespace
