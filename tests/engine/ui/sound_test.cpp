// SoundPlayer: silent without a device, and with one (SDL's dummy driver) play, stop and ownership.
#include "engine/sound.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/scene_tree.h"
#include "ui_fixtures.h"

using namespace engine;

namespace {

// Each test gets the device state it asks for, and leaves it closed.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        close_audio();
        dir_.write("sound/long.wav", ui_test::wav(3.0));
        dir_.write("sound/blip.wav", ui_test::wav(0.02));
        dir_.write("sound/broken.wav", "RIFF but nothing a decoder could use");
        dir_.write("sound/noise.ogg", "not a sound at all");
    }
    void TearDown() override { close_audio(); }

    ui_test::TempDir dir_{"sound"};
    ui_test::ScopedEnv root_{"DEEPHAUL_ASSET_DIR", dir_.path().string()};
};

TEST_F(SoundTest, WithoutADeviceEverythingIsASilentNoOp) {
    ui_test::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_audio_driver");
    EXPECT_FALSE(audio_available());
    SceneTree tree;
    auto& effect = tree.root().emplace_child<SoundPlayer>("sound/long.wav");
    auto& music = tree.root().emplace_child<SoundPlayer>("sound/long.wav", true);
    for (SoundPlayer* p : {&effect, &music}) {
        EXPECT_FALSE(p->loaded());
        p->loop = true;
        p->play();
        EXPECT_FALSE(p->is_playing());
        p->stop();
        EXPECT_FALSE(p->load("sound/blip.wav", p->is_music()));
    }
    play_sound_once("sound/long.wav");
    tree.tick();
    EXPECT_FALSE(audio_available());  // tried once, not again on every call

    // The data check can still tell a sound file from something else.
    EXPECT_EQ(check_sound_file(dir_.path() / "sound/long.wav"), SoundCheck::Unverified);
    EXPECT_EQ(check_sound_file(dir_.path() / "sound/noise.ogg"), SoundCheck::Broken);
    EXPECT_EQ(check_sound_file(dir_.path() / "sound/absent.ogg"), SoundCheck::Broken);
}

class DummyDeviceTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        if (!audio_available()) GTEST_SKIP() << "the dummy audio driver did not open";
    }
    ui_test::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(DummyDeviceTest, PlayStopAndPlayingBelongToEachPlayer) {
    SoundPlayer a("sound/long.wav"), b("sound/long.wav");
    ASSERT_TRUE(a.loaded());
    ASSERT_TRUE(b.loaded());
    EXPECT_FALSE(a.is_playing());
    a.play();
    b.play();
    EXPECT_TRUE(a.is_playing());
    EXPECT_TRUE(b.is_playing());
    a.stop();
    EXPECT_FALSE(a.is_playing());
    EXPECT_TRUE(b.is_playing());  // the same sound on another channel plays on
    a.play();
    a.play();  // starting again restarts rather than stacking
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(DummyDeviceTest, ARemovedPlayerStopsItsSoundButAOneOffPlaysOn) {
    {
        SceneTree tree;
        auto& p = tree.root().emplace_child<SoundPlayer>("sound/long.wav");
        p.play();
        EXPECT_EQ(Mix_Playing(-1), 1);
        p.queue_free();
        tree.tick();
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    play_sound_once("sound/long.wav");
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(DummyDeviceTest, AChannelReusedByAnotherSoundIsNotTakenForTheFirst) {
    SoundPlayer first("sound/blip.wav"), other("sound/long.wav");
    first.play();
    // Wait out the 20 ms blip (the dummy device consumes sound in real time).
    for (int i = 0; i < 100 && first.is_playing(); ++i) SDL_Delay(10);
    ASSERT_FALSE(first.is_playing());
    other.play();  // most likely on the channel the blip had
    EXPECT_FALSE(first.is_playing());
    first.stop();  // must not stop the other's sound
    EXPECT_TRUE(other.is_playing());
}

TEST_F(DummyDeviceTest, MusicStreamsOneTuneAtATime) {
    SoundPlayer calm("sound/long.wav", true), alarm("sound/long.wav", true);
    ASSERT_TRUE(calm.loaded());
    calm.loop = true;
    calm.play();
    EXPECT_TRUE(calm.is_playing());
    alarm.play();
    EXPECT_TRUE(alarm.is_playing());
    EXPECT_FALSE(calm.is_playing());
    calm.stop();  // not its tune any more: the alarm plays on
    EXPECT_TRUE(alarm.is_playing());
    alarm.stop();
    EXPECT_FALSE(alarm.is_playing());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(DummyDeviceTest, KeptMusicGoesOnUntilStoppedOrTaken) {
    keep_music("sound/long.wav");
    EXPECT_EQ(kept_music(), "sound/long.wav");
    SDL_Delay(60);  // the dummy device plays in real time
    const double at = Mix_GetMusicPosition(nullptr);
    keep_music("sound/long.wav");  // the next screen asks again: it goes on, not from the start
    EXPECT_EQ(kept_music(), "sound/long.wav");
    if (at >= 0) {
        EXPECT_GE(Mix_GetMusicPosition(nullptr), at);
    }

    SoundPlayer dive("sound/long.wav", true);
    dive.stop();  // a player that is not playing leaves the kept tune alone
    EXPECT_EQ(kept_music(), "sound/long.wav");
    dive.play();  // a player's tune takes the channel
    EXPECT_EQ(kept_music(), "");
    keep_music("");  // stopping what is no longer kept leaves the player's tune alone
    EXPECT_TRUE(dive.is_playing());

    keep_music("sound/long.wav");
    EXPECT_FALSE(dive.is_playing());
    keep_music("sound/none.ogg");  // another tune that is missing: the old one stops, nothing plays
    EXPECT_EQ(kept_music(), "");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    keep_music("sound/long.wav");
    keep_music("");
    EXPECT_EQ(kept_music(), "");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(DummyDeviceTest, MissingAndBrokenSoundsStaySilent) {
    SoundPlayer missing("sound/none.ogg"), broken("sound/broken.wav"), tune("sound/none.ogg", true);
    for (SoundPlayer* p : {&missing, &broken, &tune}) {
        EXPECT_FALSE(p->loaded());
        p->play();
        EXPECT_FALSE(p->is_playing());
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(check_sound_file(dir_.path() / "sound/long.wav"), SoundCheck::Ok);
    EXPECT_EQ(check_sound_file(dir_.path() / "sound/broken.wav"), SoundCheck::Broken);
}

TEST_F(DummyDeviceTest, ClosingTheDeviceLeavesPlayersHarmless) {
    SoundPlayer p("sound/long.wav");
    p.play();
    close_audio();
    EXPECT_FALSE(p.is_playing());
    p.play();  // its sound was freed with the device
    EXPECT_FALSE(p.is_playing());
    EXPECT_TRUE(p.load("sound/long.wav"));  // opens the device again
    p.play();
    EXPECT_TRUE(p.is_playing());
}

}  // namespace
