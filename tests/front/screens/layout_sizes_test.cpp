// Every screen lays itself out from a small phone to a 4K monitor, in both languages: nothing sticks
// out of the screen at the sides, and no caption is wider than the box it was given.
#include <gtest/gtest.h>

#include "engine/font.h"
#include "engine/layout.h"
#include "front/screens/screen_fixture.h"
#include "front/session.h"

namespace {

class ScreenSizes : public fronttest::ScreenTest,
                    public ::testing::WithParamInterface<std::tuple<const char*, engine::Vec2, const char*>> {};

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
    ::testing::Combine(::testing::Values("sign_in", "menu", "days", "shop", "achievements", "settings", "keys",
                                         "rules"),
                       ::testing::Values(engine::Vec2{640, 360}, engine::Vec2{1280, 720}, engine::Vec2{3840, 2160},
                                         engine::Vec2{2400, 1080}, engine::Vec2{1024, 768}),
                       ::testing::Values("en", "de")),
    [](const auto& c) {
        const engine::Vec2 s = std::get<1>(c.param);
        return std::string(std::get<0>(c.param)) + "_" + std::to_string(int(s.x)) + "x" +
               std::to_string(int(s.y)) + "_" + std::get<2>(c.param);
    });

}  // namespace
