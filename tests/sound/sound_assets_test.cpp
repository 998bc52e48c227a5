// The built sounds against their budgets: every piece of music at -16 LUFS, every effect peaking at or
// under -1 dBFS, nothing clipped, each sound within its length, every looping sound joining its end to
// its start without a jump, and all the music small enough for the browser build to fetch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "engine/asset_root.h"
#include "loudness.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { music, effect };

struct Budget {
    const char* file;
    Kind kind;
    double shortest, longest;  // seconds
    bool loops;
};

// Effects keep the lengths they had before they were made anew; music is as long as the game needs.
constexpr Budget kBudgets[] = {
    {"sound/music/day_1_theme.ogg", Kind::music, 90, 150, true},
    {"sound/music/day_5_theme.ogg", Kind::music, 60, 120, true},
    {"sound/music/menu_theme.ogg", Kind::music, 60, 120, true},
    {"sound/sting/win.ogg", Kind::music, 2, 4, false},
    {"sound/sting/dead.ogg", Kind::music, 2, 4, false},
    {"sound/sting/exit.ogg", Kind::music, 2, 4, false},
    {"sound/coin/coin1.ogg", Kind::effect, 0.1, 0.22, false},
    {"sound/coin/coin2.ogg", Kind::effect, 0.1, 0.22, false},
    {"sound/coin/coin3.ogg", Kind::effect, 0.1, 0.22, false},
    {"sound/coin/coin4.ogg", Kind::effect, 0.1, 0.22, false},
    {"sound/coin/cointransfer.ogg", Kind::effect, 0.3, 0.71, false},
    {"sound/diver/heath_exp.ogg", Kind::effect, 0.3, 0.8, false},
    {"sound/heath/bandage.ogg", Kind::effect, 0.2, 0.38, false},
    {"sound/heath/oxy_war.ogg", Kind::effect, 0.3, 0.6, true},
    {"sound/heath/shark_info.ogg", Kind::effect, 0.4, 0.8, false},
    {"sound/menu/push.ogg", Kind::effect, 0.03, 0.07, false},
    {"sound/shark/anchor.ogg", Kind::effect, 0.2, 0.45, false},
    {"sound/shark/kill.ogg", Kind::effect, 0.2, 0.55, false},
    {"sound/shark/net.ogg", Kind::effect, 0.3, 0.7, false},
    {"sound/shest/shest.ogg", Kind::effect, 0.4, 0.96, false},
    {"sound/ship/reshim.ogg", Kind::effect, 1, 2, true},
    {"sound/ship/start.ogg", Kind::effect, 5, 9.7, false},
    {"sound/ship/stop.ogg", Kind::effect, 1.5, 3, false},
    {"sound/storm/storm.ogg", Kind::effect, 6, 12, true},
    {"sound/water/water_down.ogg", Kind::effect, 0.5, 1.3, false},
    {"sound/water/water_dunamic.ogg", Kind::effect, 1, 2, true},
    {"sound/water/water_off.ogg", Kind::effect, 0.2, 0.45, false},
    {"sound/water/water_on.ogg", Kind::effect, 0.3, 0.85, false},
    {"sound/water/water_up.ogg", Kind::effect, 0.3, 0.75, false},
};

constexpr double kMusicLufs = -16;
constexpr double kMusicLufsRoom = 1;
constexpr double kEffectPeakDbfs = -1;
constexpr std::uintmax_t kMusicBytes = 4'000'000;

// Lengths are read from decoded frames; an encoder may add or drop a frame or two.
constexpr double kLengthRoom = 0.002;

std::string name_of(const ::testing::TestParamInfo<Budget>& info) {
    std::string name = fs::path(info.param.file).parent_path().filename().string() + "_" +
                       fs::path(info.param.file).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class SoundBudget : public ::testing::TestWithParam<Budget> {};

TEST_P(SoundBudget, MeetsItsBudget) {
    const Budget& b = GetParam();
    std::string error;
    const auto sound = loudness::decode_ogg(engine::asset_path(b.file), &error);
    ASSERT_TRUE(sound) << error;
    EXPECT_GE(sound->seconds(), b.shortest - kLengthRoom) << b.file;
    EXPECT_LE(sound->seconds(), b.longest + kLengthRoom) << b.file;
    EXPECT_EQ(loudness::clipped_samples(*sound), 0u) << b.file;
    if (b.kind == Kind::music) {
        EXPECT_NEAR(loudness::integrated_lufs(*sound), kMusicLufs, kMusicLufsRoom) << b.file;
    } else {
        EXPECT_LE(loudness::peak_dbfs(*sound), kEffectPeakDbfs) << b.file;
    }
    if (b.loops) {
        const loudness::Seam s = loudness::seam(*sound);
        EXPECT_TRUE(loudness::seam_is_clean(s, b.kind == Kind::music))
            << b.file << ": the end jumps by " << s.join_step
            << " into the start, where neighbouring samples differ by " << s.largest_step
            << " at most; the last 20 ms at " << s.tail_db << " dB, the first at " << s.head_db
            << " dB, the whole at " << s.whole_db << " dB";
    }
}

INSTANTIATE_TEST_SUITE_P(Built, SoundBudget, ::testing::ValuesIn(kBudgets), name_of);

// A sound the table does not know has no budget: it is named here, so it gets one.
TEST(SoundBudgets, EverySoundHasOne) {
    std::set<std::string> known;
    for (const Budget& b : kBudgets) known.insert(b.file);
    const fs::path root = engine::asset_root();
    std::set<std::string> built;
    for (const auto& entry : fs::recursive_directory_iterator(root / "sound"))
        if (entry.path().extension() == ".ogg")
            built.insert(entry.path().lexically_relative(root).generic_string());
    for (const std::string& file : built) EXPECT_TRUE(known.count(file)) << file << " has no budget";
    for (const std::string& file : known) EXPECT_TRUE(built.count(file)) << file << " was not built";
}

TEST(SoundBudgets, AllTheMusicFitsTheBrowserBuild) {
    std::uintmax_t bytes = 0;
    for (const Budget& b : kBudgets)
        if (b.kind == Kind::music) bytes += fs::file_size(engine::asset_path(b.file));
    EXPECT_LE(bytes, kMusicBytes);
}

// The measures themselves, on sounds made here: a 1 kHz sine at full scale in one channel is -3.01 LUFS
// (the same in both channels adds 3 dB, half the amplitude takes 6 dB off), and a loop cut mid-wave
// jumps where a whole number of cycles does not.
TEST(Loudness, MeasuresMadeSounds) {
    loudness::Sound s;
    s.rate = 48000;
    s.channels = 2;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 48000 * 2; ++i) {
        const auto x = static_cast<float>(0.5 * std::sin(2 * pi * 1000 * i / 48000.0));
        s.samples.push_back(x);
        s.samples.push_back(x);
    }
    EXPECT_NEAR(loudness::integrated_lufs(s), -3.01 - 6.02 + 3.01, 0.1);
    EXPECT_NEAR(loudness::peak_dbfs(s), -6.02, 0.05);
    EXPECT_EQ(loudness::clipped_samples(s), 0u);
    EXPECT_TRUE(loudness::seam_is_clean(loudness::seam(s), true)) << "a whole number of cycles";

    s.samples.resize(s.samples.size() - 2 * 12);  // a quarter cycle short: the end stops at a crest
    EXPECT_FALSE(loudness::seam_is_clean(loudness::seam(s), false));

    loudness::Sound gap = s;  // the last 30 ms silent: a hole at the seam
    std::fill(gap.samples.end() - 2 * 1440, gap.samples.end(), 0.0f);
    EXPECT_TRUE(loudness::seam_is_clean(loudness::seam(gap), false))
        << "no jump from silence into a rising sine";
    EXPECT_FALSE(loudness::seam_is_clean(loudness::seam(gap), true)) << "but music has a gap";

    for (float& x : s.samples) x *= 2.5f;
    EXPECT_GT(loudness::clipped_samples(s), 0u);
}

}  // namespace
