// The result screen's stings: one for each way a dive ends, by the music setting, and no menu theme.
#include <gtest/gtest.h>

#include "case_names.h"
#include "engine/sound.h"
#include "front/result/result_fixture.h"

namespace {

using resulttest::ResultTest;

struct StingCase {
    const char* name;
    int ending;  // 0 exit, 1 dead, 2 win
    const char* sting;
};

class Stings : public ResultTest, public ::testing::WithParamInterface<StingCase> {
  protected:
    // Audio is closed once the base fixture is up and again before it goes down, so no sound of
    // another test is still playing or kept when a sting is checked.
    void SetUp() override {
        ResultTest::SetUp();
        engine::close_audio();
    }
    void TearDown() override {
        engine::close_audio();
        ResultTest::TearDown();
    }
};

TEST_P(Stings, EachEndingPlaysItsOwnOnceByTheMusicSetting) {
    const StingCase& c = GetParam();
    for (const bool music : {true, false}) {
        SCOPED_TRACE(music ? "music on" : "music off");
        // Set before the dive ends, since the result screen opens with its sting already decided
        // by this setting.
        global.set_music = music;
        player(1);
        begin_dive(1);
        GameOver* screen = end_dive(c.ending);
        ASSERT_NE(screen, nullptr);
        tree.tick();
        const auto* sting = screen->get_node_as<engine::SoundPlayer>("sting");
        // With music off the node must not exist at all; a silent player would fail here. The
        // checks inside the `if` therefore run for the first round only.
        ASSERT_EQ(sting != nullptr, music);
        if (sting) {
            EXPECT_EQ(sting->stream(), c.sting);
            EXPECT_FALSE(sting->loop);
            // A machine without an audio device can still check which sound was chosen, but not
            // that it plays.
            if (engine::audio_available()) {
                EXPECT_TRUE(sting->is_playing());
            }
        }
        EXPECT_EQ(engine::kept_music(), "") << "the menu theme waits for the menu";
    }
}

INSTANTIATE_TEST_SUITE_P(EachEnding, Stings,
                         ::testing::Values(StingCase{"Exit", 0, "sound/sting/exit.ogg"},
                                           StingCase{"Death", 1, "sound/sting/dead.ogg"},
                                           StingCase{"Win", 2, "sound/sting/win.ogg"}),
                         case_names::CaseName{});

}  // namespace
