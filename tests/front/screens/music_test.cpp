// The front screens' theme: one tune from screen to screen, by the music setting, silent for a dive.
#include <gtest/gtest.h>

#include "engine/sound.h"
#include "front/screen_frame.h"
#include "front/screens/screen_fixture.h"
#include "global/global.h"

namespace {

// Audio is closed before each test and again after it, so no test starts with a device or a tune
// left open by the one before.
class FrontMusic : public fronttest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::close_audio();
        // A skip in SetUp keeps the test body from running, but TearDown still runs and closes the
        // audio.
        if (!engine::audio_available()) GTEST_SKIP() << "the dummy audio driver did not open";
    }
    void TearDown() override {
        engine::close_audio();
        ScreenTest::TearDown();
    }
};

TEST_F(FrontMusic, TheThemeGoesOnFromScreenToScreenFollowsTheSettingAndStopsForADive) {
    // A furthest day of 3 is needed for days.start(2) below, since later days are locked.
    player(3);
    open("front/menu");
    EXPECT_EQ(engine::kept_music(), front::kMenuTheme);
    auto& settings = open<front::SettingsScreen>("front/settings");
    EXPECT_EQ(engine::kept_music(), front::kMenuTheme);

    auto& music = find<engine::Toggle>(settings.body(), "sound/set_music");
    music.activate();
    tree.tick();
    ASSERT_FALSE(global.set_music);
    EXPECT_EQ(engine::kept_music(), "") << "switched off where it is set";
    open("front/achievements");
    EXPECT_EQ(engine::kept_music(), "") << "and stays off on the next screen";
    // The first settings screen was replaced when the achievements opened, so its switch has to be
    // looked up again in the new one.
    auto& again = open<front::SettingsScreen>("front/settings");
    find<engine::Toggle>(again.body(), "sound/set_music").activate();
    tree.tick();
    EXPECT_EQ(engine::kept_music(), front::kMenuTheme);

    // Without a prefab of this name days.start() returns false. ScreenTest's TearDown removes it
    // again.
    engine::PrefabRegistry::shared().add("game/game", [] { return std::make_unique<Game>(); });
    auto& days = open<front::DaysScreen>("front/days");
    EXPECT_EQ(engine::kept_music(), front::kMenuTheme);
    ASSERT_TRUE(days.start(2));
    tree.tick();
    EXPECT_EQ(scene_name(), "Game");
    EXPECT_EQ(engine::kept_music(), "") << "the intro of a dive is silent";
}

}  // namespace
