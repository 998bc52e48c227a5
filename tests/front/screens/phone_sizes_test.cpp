// A phone in landscape gets text a reader can read and targets a finger can hit: every text at least 14
// points high and every button and field at least 44x44 points (CSS pixels in a browser), on every
// front screen, the pause menu and its settings, and the dive's HUD in its intro, in play and with its
// rules open, measured from the widgets' own sizes at the ui scale the engine chooses for that screen.
// The phones: 844x390 (the browser build's everyday screen), the same page at a device pixel ratio of 3
// (drawn on 2532x1170 pixels), and a small one of 640x360. The result screen is checked with its
// layout (tests/front/result).
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/font.h"
#include "engine/sprite.h"
#include "engine/widget.h"
#include "front/front_session.h"
#include "front/pause.h"
#include "front/screens/screen_fixture.h"
#include "game/dive/dive_fixture.h"

namespace {

struct Phone {
    engine::Vec2 screen;  // in pixels
    double pixel_ratio;
};
constexpr Phone kPhones[] = {{{844, 390}, 1}, {{2532, 1170}, 3}, {{640, 360}, 1}};

std::string phone_name(const Phone& p) {
    return std::to_string(int(p.screen.x)) + "x" + std::to_string(int(p.screen.y)) + "_at_" +
           std::to_string(int(p.pixel_ratio));
}

void expect_phone_sizes(const engine::Node& node, const Phone& phone, bool writes = true) {
    std::vector<std::string> faults;
    fronttest::PhoneSizes smallest;
    fronttest::check_phone_sizes(node, phone.screen, phone.pixel_ratio, faults, smallest);
    for (const auto& f : faults) ADD_FAILURE() << f;
    if (writes) {
        EXPECT_LT(smallest.text, 1e9) << "no text was measured";
    }
}

class PhoneScreens : public fronttest::ScreenTest,
                     public ::testing::WithParamInterface<std::tuple<const char*, Phone, const char*>> {
  protected:
    void TearDown() override {
        engine::set_visible_screen_size({1280, 720});
        engine::catalogue().set_locale("en");
        ScreenTest::TearDown();
    }
};

TEST_P(PhoneScreens, ReadableAndTouchable) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    const auto& [screen, phone, lang] = GetParam();
    engine::catalogue().set_locale(lang);
    engine::set_visible_screen_size(phone.screen, phone.pixel_ratio);
    ASSERT_TRUE(engine::phone_screen(phone.screen, phone.pixel_ratio));
    front::sign_in_preview();
    engine::Node& scene = open(std::string("front/") + screen);
    tree.tick();
    expect_phone_sizes(scene, phone);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, PhoneScreens,
                         ::testing::Combine(::testing::Values("sign_in", "menu", "days", "shop",
                                                              "achievements", "settings", "keys", "rules"),
                                            ::testing::ValuesIn(kPhones), ::testing::Values("en", "de")),
                         [](const auto& c) {
                             return std::string(std::get<0>(c.param)) + "_" +
                                    phone_name(std::get<1>(c.param)) + "_" + std::get<2>(c.param);
                         });

class PhoneHud : public divetest::DiveTest, public ::testing::WithParamInterface<Phone> {
  protected:
    void SetUp() override {
        DiveTest::SetUp();
        pause_ = &tree_.root().add_child(std::make_unique<front::PauseController>());
        engine::set_visible_screen_size(GetParam().screen, GetParam().pixel_ratio);
    }
    front::PauseController* pause_ = nullptr;
};

TEST_P(PhoneHud, InPlayAndPausedReadableAndTouchable) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    open_in_play();
    tick(200);
    {
        SCOPED_TRACE("in play");
        expect_phone_sizes(gui(), GetParam());
        expect_phone_sizes(*pause_, GetParam(), false);  // the pause button
    }
    ASSERT_TRUE(pause_->open());
    tick();
    {
        SCOPED_TRACE("the pause menu");
        expect_phone_sizes(*pause_, GetParam());
    }
    pause_->show_settings();
    tick();
    {
        SCOPED_TRACE("the pause menu's settings");
        expect_phone_sizes(*pause_, GetParam());
    }
    pause_->resume();
    tick();
}

TEST_P(PhoneHud, TheIntroAndTheRulesReadableAndTouchable) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    for (const bool keys : {false, true}) {
        SCOPED_TRACE(keys ? "told by keys" : "told by touch");
        engine::set_touch_first(keys ? 0 : 1);
        global.game_first_start = true;
        open();
        tick(30);
        {
            SCOPED_TRACE("the intro");
            expect_phone_sizes(gui(), GetParam());
            // The skipper's portrait stays inside the short text box.
            const auto& box = at<engine::Widget>("infotext");
            const auto& foto = at<engine::Sprite>("infotext/foto");
            const engine::Rect r = foto.local_rect();
            EXPECT_GE(foto.position.y + r.y * foto.scale.y, 0);
            EXPECT_LE(foto.position.y + (r.y + r.h) * foto.scale.y, box.size.y + 1e-9);
        }
        profile().rules = 0;
        global.game_first_start = false;
        open();
        tick(5);
        ASSERT_TRUE(gui().rules_open());
        SCOPED_TRACE("the rules");
        expect_phone_sizes(gui(), GetParam());
    }
    engine::set_touch_first(-1);
}

INSTANTIATE_TEST_SUITE_P(EveryPhone, PhoneHud, ::testing::ValuesIn(kPhones),
                         [](const auto& c) { return phone_name(c.param); });

}  // namespace
