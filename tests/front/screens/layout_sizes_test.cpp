// Every screen lays itself out from a small phone to a 4K monitor, in both languages: nothing sticks
// out of the screen at the sides, and no caption is wider than the box it was given. The phones
// (844x390 and 640x360) have the least room, their text being kept a finger's size.
#include <gtest/gtest.h>

#include "engine/font.h"
#include "engine/layout.h"
#include "front/front_session.h"
#include "front/screens/screen_fixture.h"
#include "global/text.h"

namespace {

class ScreenSizes : public fronttest::ScreenTest,
                    public ::testing::WithParamInterface<std::tuple<const char*, engine::Vec2, const char*>> {
};

TEST_P(ScreenSizes, FitTheScreen) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    const auto& [screen, size, lang] = GetParam();
    engine::catalogue().set_locale(lang);
    engine::set_visible_screen_size(size);
    front::sign_in_preview();
    engine::Node& scene = open(std::string("front/") + screen);
    tree.tick();
    std::vector<std::string> faults;
    fronttest::check_layout(scene, size, faults);
    for (const auto& f : faults) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, ScreenSizes,
    ::testing::Combine(
        ::testing::Values("sign_in", "menu", "days", "shop", "achievements", "settings", "keys", "rules"),
        ::testing::Values(engine::Vec2{640, 360}, engine::Vec2{844, 390}, engine::Vec2{1280, 720},
                          engine::Vec2{3840, 2160}, engine::Vec2{2400, 1080}, engine::Vec2{1024, 768}),
        ::testing::Values("en", "de")),
    [](const auto& c) {
        const engine::Vec2 s = std::get<1>(c.param);
        return std::string(std::get<0>(c.param)) + "_" + std::to_string(int(s.x)) + "x" +
               std::to_string(int(s.y)) + "_" + std::get<2>(c.param);
    });

}  // namespace

namespace {

// The notices a front screen shows at its foot (nothing can be saved, for every reason) stay inside the
// bar, in both languages and from a small phone up: they break into lines and shrink, never running
// off both sides of the screen.
class ScreenNotices : public fronttest::ScreenTest {};

TEST_F(ScreenNotices, TheLongestNoticesFitTheBarAtTheFoot) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    const std::pair<const char*, const char*> reasons[] = {{"LC_SAVE_WHY_FULL", "LC_SAVE_FIX_FULL"},
                                                           {"LC_SAVE_WHY_READ_ONLY", "LC_SAVE_FIX_READ_ONLY"},
                                                           {"LC_SAVE_WHY_FOLDER", "LC_SAVE_FIX_FOLDER"},
                                                           {"LC_SAVE_WHY_DEVICE", "LC_SAVE_FIX_AGAIN"},
                                                           {"LC_SAVE_WHY_NAME", "LC_SAVE_FIX_NAME"}};
    for (const char* lang : {"en", "de"}) {
        for (const engine::Vec2 size :
             {engine::Vec2{640, 360}, engine::Vec2{1280, 720}, engine::Vec2{1024, 768}}) {
            for (const auto& [why, fix] : reasons) {
                engine::catalogue().set_locale(lang);
                engine::set_visible_screen_size(size);
                front::sign_in_preview();
                const std::string notice =
                    texts::tr_fill("LC_SAVE_NOTHING_KEPT", {{"why", tr(why)}, {"fix", tr(fix)}});
                while (front::take_notice()) {
                }
                front::post_notice(notice);
                engine::Node& scene = open("front/shop");
                tree.tick();
                auto& message = find<engine::Label>(scene, "layer/ui/bottom/message");
                SCOPED_TRACE(testing::Message() << lang << " " << size << ": " << notice);
                ASSERT_EQ(message.text, notice);
                const double pixel = 1.0 / message.pixel_scale();
                EXPECT_LE(message.text_size().x, message.size.x + pixel) << "runs off the sides";
                EXPECT_LE(message.text_size().y, message.size.y + pixel) << "spills out of the bar";
                EXPECT_GE(message.drawn_font_size(), 10) << "still readable";
            }
        }
    }
}

}  // namespace
