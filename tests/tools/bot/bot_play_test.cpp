// The bot in the real dive scene: it reads the screen, gets through the intro and the rules, gathers
// the coins it sees, comes up for air, hands over at the boat and runs from sharks.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "bot_fixture.h"
#include "engine/physics.h"
#include "global/collision_layers.h"
#include "sea/coin.h"
#include "sea/finds.h"

namespace bottest {
namespace {

// A shark as the bot sees one: a body tagged "shark" (the sea's own sharks hunt; this one only is).
engine::Body& stand_in_shark(Game& game, Vec2 at) {
    auto& s = game.emplace_child<engine::Body>("stand_in_shark");
    s.kind = "shark";
    s.add_circle(40);
    s.set_collision_layer(layers::bit(layers::kShark));
    s.set_collision_mask(0);
    s.position = at;
    return s;
}

bool inside_view(const autoplay::Sight& s, Vec2 p) {
    return p.x >= s.view.x && p.x <= s.view.right() && p.y >= s.view.y && p.y <= s.view.bottom();
}

TEST(BotReading, TheNumberOfAHudTextIsItsLastRunOfDigits) {
    struct Case {
        const char* text;
        std::optional<int> number;
    };
    const Case cases[] = {
        {": 37", 37},       {"Coins to go: 150 DIVE!", 150}, {"To the boat 2 m: 61 m", 61},
        {"", std::nullopt}, {"no digits", std::nullopt},     {"99999999999999", 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(autoplay::number_in(c.text), c.number) << c.text;
}

// The boat as the bot follows it: out of sight (nearer than the readout shows, off the view) it is
// reckoned on along its course, and the diver swims to where the two ways meet rather than after it.
TEST(BoatReckoning, AHiddenBoatIsReckonedOnAlongItsCourseAndHeadedOff) {
    autoplay::BoatReckoning r;
    EXPECT_FALSE(r.at(10).has_value()) << "never placed";
    const Vec2 start{1000, 0}, course{3, 4};  // 5 px a tick
    const auto boat = [&](double tick) { return start + course * tick; };
    for (std::uint64_t tick = 1; tick <= 120; ++tick) r.place(boat(static_cast<double>(tick)), tick);
    EXPECT_NEAR(r.course().x, course.x, 1e-9);
    EXPECT_NEAR(r.course().y, course.y, 1e-9);
    // Three seconds out of sight: where its course took it.
    EXPECT_NEAR(r.at(300)->distance_to(boat(300)), 0, 1e-6);
    // Reckoned on no farther than a while: then it may have turned anywhere.
    const std::uint64_t held = 120 + autoplay::BoatReckoning::kCourseHold;
    EXPECT_NEAR(r.at(held + 500)->distance_to(boat(static_cast<double>(held))), 0, 1e-6);

    // A diver swimming faster than the boat reaches the meeting point just as the boat does.
    const Vec2 me{0, 0};
    const Vec2 meet = r.meeting_point(me, 6, 120, 100000);
    const double swim = meet.length() / 6;
    EXPECT_NEAR(meet.distance_to(boat(120 + swim)), 0, 1e-6);
    EXPECT_GT(meet.distance_to(boat(120)), 100) << "ahead of the boat, not at it";
    // One sailing away faster than the diver swims is headed off only so far ahead.
    EXPECT_NEAR(r.meeting_point(me, 2, 120, 180).distance_to(boat(300)), 0, 1e-6);

    // After a gap in the placings the boat has no course until it is placed a second on.
    r.place({0, 0}, 2000);
    EXPECT_EQ(r.course(), Vec2{});
    EXPECT_EQ(*r.at(2100), Vec2{});
}

TEST(BotReport, TheReportIsOneLineOfJsonWithEveryField) {
    autoplay::Report r;
    r.day = 3;
    r.seed = 18446744073709551615ull;
    r.ending = "dead";
    r.coins = 41;
    r.play_time = 12.5;
    r.ticks = 900;
    const std::string line = autoplay::report_line(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["day"], 3);
    EXPECT_EQ(j["seed"], 18446744073709551615ull);
    EXPECT_EQ(j["ending"], "dead");
    EXPECT_EQ(j["coins"], 41);
    EXPECT_DOUBLE_EQ(j["play_time"].get<double>(), 12.5);
    EXPECT_EQ(j["ticks"], 900);
}

TEST_F(BotTest, ItSeesOnlyWhatTheViewShows) {
    open(0);
    run_to_play();
    const Vec2 me = global.self_data->position;
    const Vec2 near = me + Vec2{300, 100}, side = me + Vec2{900, 0}, below = me + Vec2{0, 500};
    place<Coin>(near, 3, "near");
    place<Coin>(side, 3, "beyond the view's side");
    place<Coin>(below, 3, "beyond its bottom");
    // A coin the sea's field draws, far enough from the diver to be no area of its own.
    auto* finds = game_->get_node_as<sea::Finds>("sea/finds");
    ASSERT_NE(finds, nullptr);
    const Vec2 drawn = me + Vec2{-500, -250};
    finds->add_coin(drawn, 9);
    tree_.tick();
    const autoplay::Sight s = autoplay::look(tree_, true);
    ASSERT_EQ(s.screen, autoplay::Sight::Screen::play);
    const auto seen_at = [&](Vec2 p) {
        return std::any_of(s.things.begin(), s.things.end(), [&](const autoplay::Seen& t) {
            return t.what == autoplay::Seen::What::coin && t.at.distance_to(p) < 1;
        });
    };
    EXPECT_TRUE(seen_at(near));
    EXPECT_TRUE(seen_at(drawn)) << "a coin of the field";
    for (const autoplay::Seen& t : s.things)
        if (t.at.distance_to(drawn) < 1) {
            EXPECT_EQ(t.worth, 8) << "gold, by its metal";
        }
    EXPECT_FALSE(seen_at(side));
    EXPECT_FALSE(seen_at(below));
    for (const autoplay::Seen& t : s.things) EXPECT_TRUE(inside_view(s, t.at)) << t.at.x << " " << t.at.y;
    EXPECT_NEAR(s.centre.distance_to(me), 0, 30) << "the view follows the diver";
    EXPECT_EQ(s.oxygen, std::round(global.self_data->oxy));
    EXPECT_EQ(s.to_go, 50);
    EXPECT_TRUE(s.under_water);
}

TEST_F(BotTest, ADay0DiveWithCoinsAboutIsWonThroughTheIntroAndTheRules) {
    open(0);
    // Forty coins of five in two rings, some beyond one breath's reach of the boat.
    for (int i = 0; i < 40; ++i) {
        const double a = i * 2 * std::numbers::pi / 20;
        const double r = i < 20 ? 700 : 2200;
        place<Coin>(Vec2::from_angle(a) * r, 5);
    }
    double lowest_oxygen = 100;
    run(autoplay::kDefaultMaxTicks, [&] {
        if (global.self_data && global.singleplayer == 1)
            lowest_oxygen = std::min(lowest_oxygen, global.self_data->oxy);
    });
    ASSERT_TRUE(bot_->done());
    const autoplay::Report r = bot_->report();
    EXPECT_EQ(r.ending, "win") << autoplay::report_line(r);
    EXPECT_GE(r.coins, 50);
    EXPECT_GT(r.play_time, 10);
    EXPECT_LT(r.play_time, 180) << "within the day's slowest time";
    EXPECT_GT(lowest_oxygen, 5) << "it came up for air before the air ran out";
}

// Day 4, a player who has come this far (meat is unlocked), in play under water; the bot plays the
// diver's way or the surfacer's (the parameter).
class BotSharkTest : public BotTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        BotTest::SetUp();
        surfacing_ = GetParam();
        no_sharks_ = true;
        open(4);
        global.self_data->rules = 1;
        global.self_data->day = 4;
        run_to_play();
    }
    /// A shark that keeps 250 px to the diver's right while the alarm is on, for `ticks` ticks.
    void hunted_for(int ticks) {
        engine::Body& shark = stand_in_shark(*game_, global.self_data->position + Vec2{250, 0});
        run(ticks, [&] {
            global.shark_indication = 1;  // the sharks' count, as the hunting sharks keep it
            shark.position = global.self_data->position + Vec2{250, 0};
        });
    }
};

TEST_P(BotSharkTest, WithTheWayUpShutItThrowsMeatAndSwimsAway) {
    // Just dived: the dive button rests, so it cannot go up.
    ASSERT_FALSE(autoplay::look(tree_, false).dive_button);
    const Vec2 start = global.self_data->position;
    const double thrown = global.self_data->rec_use_meat;
    hunted_for(120);
    const Vec2 shark_was = start + Vec2{250, 0};
    EXPECT_GT(global.self_data->position.distance_to(shark_was), 250 + 40) << "away from where the shark was";
    EXPECT_EQ(global.self_data->rec_use_meat, thrown + 1) << "one piece while the shark stays close";
    EXPECT_TRUE(global.self_data->under_water);
}

TEST_P(BotSharkTest, WithTheWayUpOpenTheSurfacerGoesUpAndTheDiverThrowsMeat) {
    // A trail of coins keeps it under water until the dive button is back.
    const Vec2 start = global.self_data->position;
    for (int i = 1; i <= 40; ++i) place<Coin>(start + Vec2{-150.0 - 40.0 * i, 0}, 1);
    run(240);
    ASSERT_TRUE(global.self_data->under_water);
    ASSERT_TRUE(autoplay::look(tree_, false).dive_button);
    const double thrown = global.self_data->rec_use_meat;
    hunted_for(30);
    EXPECT_EQ(global.self_data->under_water, !surfacing_);
    EXPECT_EQ(global.self_data->rec_use_meat, thrown + (surfacing_ ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(Styles, BotSharkTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "surfacer" : "diver";
                         });

TEST_F(BotTest, WhilePausedItKeepsItsHandsOffTheControls) {
    open(1);
    run_to_play();
    int events = 0;
    tree_.input_observer = [&](const engine::InputEvent&) { ++events; };
    run(120);
    EXPECT_GT(events, 0) << "it plays";
    events = 0;
    tree_.set_paused(true);
    run(120);
    tree_.set_paused(false);
    tree_.input_observer = nullptr;
    EXPECT_EQ(events, 0) << "the pause menu is the player's";
}

TEST_F(BotTest, TheTickCapEndsAStuckDiveAsAnExit) {
    max_ticks_ = 600;
    open(2);
    run(5000);
    ASSERT_TRUE(bot_->done());
    EXPECT_EQ(bot_->report().ending, "exit");
    EXPECT_EQ(t_, 601u);
}

}  // namespace
}  // namespace bottest
