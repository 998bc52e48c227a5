// Numbers in content files stay within sane ranges: a typing slip in a particle, animation or locale
// file is refused with the file and the field named, and an emitter never stalls a tick whatever its
// rate.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "case_names.h"
#include "engine/animation.h"
#include "engine/catalogue.h"
#include "engine/check_data.h"
#include "engine/emitter.h"
#include "engine/scene_tree.h"
#include "ui_fixtures.h"

using namespace engine;

namespace {

// Holds bare pointers, so the texts must outlive the test run: literals do, and built strings need
// static storage.
struct FileCase {
    const char* name;
    const char* json;
    const char* named;  // what the error must name
};

// googletest puts this into the test's name, so a case name must be unique in its suite and use
// just letters, digits and underscores.
std::string case_name(const ::testing::TestParamInfo<FileCase>& info) {
    return info.param.name;
}

// ---------------------------------------------------------------- particles

class ParticleRange : public ::testing::TestWithParam<FileCase> {};

// `named` is matched as a part of the message, so a case can pin the whole wording, as huge_rate
// does, or merely the field.
TEST_P(ParticleRange, IsRefusedNamingTheField) {
    std::string error;
    EXPECT_FALSE(parse_particles(nlohmann::json::parse(GetParam().json), &error).has_value());
    EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
}

// Each text sets a single field and leaves the rest at their defaults, so the refusal can come
// from that field alone. Channels are counted from 1: in [1, 2, 1] the value 2 is reported as
// channel 2.
INSTANTIATE_TEST_SUITE_P(
    Fields, ParticleRange,
    ::testing::Values(FileCase{"huge_rate", R"({"rate": 1e20})", "\"rate\" 1e+20 is outside 0 to 10000"},
                      FileCase{"rate_of_ten_billion", R"({"rate": 1e10})", "\"rate\""},
                      FileCase{"size_past_any_screen", R"({"size": 5e6})", "\"size\""},
                      FileCase{"life_of_a_year", R"({"lifetime": 3.2e7})", "\"lifetime\""},
                      FileCase{"speed_of_light", R"({"speed": 3e10})", "\"speed\""},
                      FileCase{"gravity_beyond_reason", R"({"gravity": [0, -1e12]})", "\"gravity\" y"},
                      FileCase{"colour_above_one", R"({"color": [1, 2, 1]})", "\"color\" channel 2"},
                      FileCase{"many_turns", R"({"direction": 1e9})", "\"direction\""},
                      FileCase{"spread_past_a_turn", R"({"spread": 40})", "\"spread\""},
                      FileCase{"damping_beyond_stopping", R"({"damping": 1e6})", "\"damping\""},
                      FileCase{"emission_disc_of_a_planet", R"({"emission_radius": 1e9})",
                               "\"emission_radius\""},
                      FileCase{"a_million_particles", R"({"max_particles": 1000000})", "\"max_particles\""},
                      FileCase{"size_end_past_growth", R"({"size_end": 1e5})", "\"size_end\""}),
    case_name);

// The range ends are inclusive: 10000 passes here while the message above gives the range as 0 to
// 10000. As a plain TEST it runs once, not once per FileCase.
TEST(ParticleRange, TheLimitsThemselvesAreAccepted) {
    const auto p = parse_particles(nlohmann::json::parse(
        R"({"rate": 10000, "max_particles": 10000, "lifetime": 600, "size": 1024, "direction": -6.28})"));
    ASSERT_TRUE(p.has_value());
    EXPECT_DOUBLE_EQ(p->rate, 10000);
    EXPECT_EQ(p->max_particles, 10000);
}

// ---------------------------------------------------------------- animations

// One track of `property` with one key at `time` holding `value`.
std::string one_key(const char* property, const char* time, const char* value) {
    // `time` and `value` are pasted in as raw JSON, so a string value would need its own quotes.
    // one_key("rotation", "1e9", "0") gives one track with the key {"time": 1e9, "value": 0}.
    // Messages therefore speak of animation "a", track 1 and key 1.
    return std::string(R"({"a": {"tracks": [{"property": ")") + property + R"(", "keys": [{"time": )" + time +
           R"(, "value": )" + value + "}]}]}}";
}

class AnimationRange : public ::testing::TestWithParam<FileCase> {};

// The animation's name is expected in every message, while the track and key are left to `named`,
// because a fault in the length belongs to no track.
TEST_P(AnimationRange, IsRefusedNamingTheAnimationTrackAndKey) {
    std::string error;
    EXPECT_FALSE(parse_animations(nlohmann::json::parse(GetParam().json), &error).has_value());
    EXPECT_NE(error.find("animation \"a\""), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
}

// Kept at namespace scope because FileCase stores their c_str(); a temporary string would be gone
// before its test ran. `kDeepZ` also serves as a file's content in the data check below.
const std::string kFarPosition = one_key("position", "0", "[1e300, 0]");
const std::string kLateKey = one_key("rotation", "1e9", "0");
const std::string kDeepZ = one_key("z_index", "0", "1e12");
const std::string kBrightTint = one_key("tint", "0", "[1, 1, 3]");
const std::string kHugeRegion = one_key("region", "0", "[0, 0, 1e9, 4]");
const std::string kGiantScale = one_key("scale", "0", "[1e9, 1]");
const std::string kSpin = one_key("rotation", "0", "1e9");

// The expected numbers are in the message's own short form, so 1e9 in the JSON appears as 1e+09.
// The length case has an empty track list, so nothing but the length can be refused.
INSTANTIATE_TEST_SUITE_P(
    Fields, AnimationRange,
    ::testing::Values(
        FileCase{"position_beyond_the_world", kFarPosition.c_str(),
                 "track 1 (\"position\"), key 1: \"value\""},
        FileCase{"key_after_an_hour", kLateKey.c_str(), "\"time\" 1e+09 is outside 0 to 3600"},
        FileCase{"draw_order_out_of_any_layer", kDeepZ.c_str(), "\"value\" 1e+12 is outside -4096 to 4096"},
        FileCase{"tint_above_one", kBrightTint.c_str(), "\"value\" 3 is outside 0 to 1"},
        FileCase{"region_past_any_texture", kHugeRegion.c_str(), "\"value\""},
        FileCase{"scale_past_reason", kGiantScale.c_str(), "\"value\""},
        FileCase{"turn_floats_cannot_hold", kSpin.c_str(), "\"value\""},
        FileCase{"length_of_a_day", R"({"a": {"length": 86400, "tracks": []}})", "\"length\" 86400"}),
    case_name);

// ---------------------------------------------------------------- the emitter at run time

struct RateCase {
    // Becomes part of the test's name through case_names::CaseName, so the same limits on
    // characters apply.
    const char* name;
    double rate;
};

class EmitterRate : public ::testing::TestWithParam<RateCase> {};

// A rate set in code (or one that slipped past a check) fills the emitter up to its cap in one tick
// and goes on holding it there; it never loops in a tick for what it cannot hold.
TEST_P(EmitterRate, OneTickSpawnsAtMostTheRoomLeft) {
    SceneTree tree;
    ParticleParams p;
    p.rate = GetParam().rate;
    // A life of 100 seconds outlasts the six ticks of this test, so no particle dies and the
    // counts show spawning alone.
    p.lifetime = 100;
    p.max_particles = 50;
    auto& e = tree.root().emplace_child<Emitter>("bubbles", p);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) tree.tick();
    EXPECT_EQ(e.particle_count(), 50u);
    // The cap is read again on each tick: raising it from 50 to 80 leaves room for 30 more, and a
    // single tick fills it.
    e.params.max_particles = 80;
    tree.tick();
    EXPECT_EQ(e.particle_count(), 80u);
    // Not a timing goal: a stuck loop never gets here, a working one is far inside this.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// 1e20 is past the point where doubles can count in ones: taking 1 from it gives 1e20 again, so a
// loop that paid off its debt one particle at a time would never end. The largest double is the
// extreme of the finite rates.
INSTANTIATE_TEST_SUITE_P(Rates, EmitterRate,
                         ::testing::Values(RateCase{"ten_billion", 1e10}, RateCase{"past_double_steps", 1e20},
                                           RateCase{"largest_double", std::numeric_limits<double>::max()}),
                         case_names::CaseName{});

// These two differ from a huge finite rate, which fills up to the cap. NaN compares false with
// everything, so a plain "greater than the limit" test would let it through. Both rates go to the
// same emitter, so anything left over from the infinite one would show in the second round.
TEST(EmitterRate, EndlessOrNotANumberMakesNothing) {
    SceneTree tree;
    ParticleParams p;
    p.max_particles = 50;
    auto& e = tree.root().emplace_child<Emitter>("bubbles", p);
    for (double rate : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        e.params.rate = rate;
        tree.tick();
        EXPECT_EQ(e.particle_count(), 0u) << rate;
    }
}

TEST(EmitterRate, AHugeBurstStopsAtTheCap) {
    SceneTree tree;
    ParticleParams p;
    p.max_particles = 30;
    auto& e = tree.root().emplace_child<Emitter>("blood", p);
    // With emission off, burst() is the sole source of particles, and it adds them at once without
    // a tick. INT_MAX is cut to the cap of 30, and a negative count neither adds nor removes any.
    e.emitting = false;
    e.burst(INT_MAX);
    EXPECT_EQ(e.particle_count(), 30u);
    e.burst(-5);
    EXPECT_EQ(e.particle_count(), 30u);
}

// ---------------------------------------------------------------- the data check

class CheckDataRanges : public ::testing::Test {
  protected:
    // The empty list marks the folder as an asset root. Without it check_data() reports that the
    // folder holds none of the game's assets, which would add to the counts below.
    void SetUp() override { dir_.write("assets.list", ""); }
    int run(std::string& report) {
        std::ostringstream out;
        const int errors = check_data(dir_.path(), out);
        report = out.str();
        return errors;
    }
    ui_test::TempDir dir_{"ranges"};
};

// Three files with one fault each, so the count must be 3. A line of the report is the path, a
// colon and the parser's own message, which is how both file and field get named. The text is one
// character over its limit, the shortest that must be refused.
TEST_F(CheckDataRanges, NamesTheFileAndTheFieldOutOfRange) {
    dir_.write("object/ship/wake.particles.json", R"({"rate": 1e20})");
    dir_.write("object/diver/swim.anim.json", kDeepZ);
    dir_.write("locale/en.json", "{\"LC_LONG\": \"" + std::string(kMaxCatalogueText + 1, 'a') + "\"}");
    std::string report;
    EXPECT_EQ(run(report), 3) << report;
    EXPECT_NE(report.find("object/ship/wake.particles.json: \"rate\" 1e+20"), std::string::npos) << report;
    EXPECT_NE(report.find("object/diver/swim.anim.json: animation \"a\""), std::string::npos) << report;
    EXPECT_NE(report.find("locale/en.json: the text of \"LC_LONG\" is longer"), std::string::npos) << report;
}

// The folder exists but has no list and no content, which counts as a single fault with a message
// of its own.
TEST_F(CheckDataRanges, AFolderWithoutTheGamesAssetsIsAFault) {
    ui_test::TempDir empty("empty_root");
    std::ostringstream out;
    EXPECT_EQ(check_data(empty.path(), out), 1);
    EXPECT_NE(out.str().find("holds none of the game's assets"), std::string::npos) << out.str();

    // A root whose list names files that are not there is half copied.
    dir_.write("assets.list", "locale/en.json\nobject/grass/grass.png\n");
    dir_.write("locale/en.json", R"({"LC_A": "a"})");
    std::string report;
    EXPECT_EQ(run(report), 1) << report;
    EXPECT_NE(report.find("object/grass/grass.png: listed in assets.list but missing"), std::string::npos)
        << report;
}

// Loading is more lenient than the data check: an overlong entry is dropped and the rest of the
// file stays usable. tr() returns the key itself when it has no text, so getting "LC_LONG" back
// shows that the entry was left out and not cut to length.
TEST(CatalogueLimits, OverlongEntriesAreLeftOutTheRestIsKept) {
    ui_test::TempDir dir("catalogue");
    dir.write("locale/en.json", "{\"LC_OK\": \"fine\", \"LC_LONG\": \"" +
                                    std::string(kMaxCatalogueText + 1, 'a') + "\", \"" +
                                    std::string(kMaxCatalogueKey + 1, 'K') + "\": \"x\"}");
    Catalogue c(dir.path() / "locale");
    EXPECT_EQ(c.tr("LC_OK"), "fine");
    EXPECT_EQ(c.tr("LC_LONG"), "LC_LONG");
}

}  // namespace
