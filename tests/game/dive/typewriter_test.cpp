// The dialog typewriter: a character a step, the memory of the last line, newer lines, play.
#include "GUI/hud_assets.h"
#include "dive_fixture.h"
#include "engine/utf8.h"

namespace divetest {
namespace {

class TypewriterTest : public DiveTest {
  protected:
    void SetUp() override {
        DiveTest::SetUp();
        open();
        ship().sailing = false;
        hull().position = {-3800, 0};  // between two intro triggers: no line of its own
        tick();
    }
    void line(const std::string& name, const std::string& tx) { game_->infoviev(name, tx, 1.0 / 60); }
    engine::Sprite& foto() const { return at<engine::Sprite>("infotext/foto"); }
};

TEST_F(TypewriterTest, TypesOneWholeCharacterAStepBeneathTheSpeaker) {
    const std::string tx =
        "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80"
        "b";  // a, n tilde, euro, a face, b
    const std::string chars[] = {"a", "\xC3\xB1", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "b"};
    line("Bram:", tx);
    std::string expected = "Bram:\n\n";
    for (const std::string& c : chars) {
        expected += c;
        EXPECT_EQ(info(), expected);
        tick();
    }
    EXPECT_EQ(info(), "Bram:\n\n" + tx);
    tick(5);
    EXPECT_EQ(info(), "Bram:\n\n" + tx) << "a finished line keeps its text";
    EXPECT_EQ(at<engine::Label>("infotext/info").h_align, engine::HAlign::Left);
}

TEST_F(TypewriterTest, TheLineLastStartedIsNotStartedAgainEvenForAnotherSpeaker) {
    line("Bram:", "hello");
    tick(10);
    line("Vilem:", "hello");
    tick();
    EXPECT_EQ(info(), "Bram:\n\nhello");
    EXPECT_EQ(game_->send_old, "hello");

    // In a fresh scene the memory is empty, so an empty first line does nothing at all.
    open();
    at<engine::Label>("infotext/info").text = "untouched";
    line("Bram:", "");
    EXPECT_EQ(info(), "untouched");
}

TEST_F(TypewriterTest, ANewerLineStopsTheOneStillTyping) {
    line("Bram:", std::string(300, 'x'));
    tick(20);
    line("Vilem:", "yes");
    tick(400);
    EXPECT_EQ(info(), "Vilem:\n\nyes");
}

TEST_F(TypewriterTest, ThePortraitFollowsTheSpeaker) {
    struct Case {
        std::string speaker;
        const char* portrait;
    };
    const Case cases[] = {
        {tr("LC_SP_DIALOG1"), hud::kPortraitSkipper},     {tr("LC_SP_DIALOG21"), hud::kPortraitSkipper},
        {tr("LC_SP_DIALOG58"), hud::kPortraitStranger},   {tr("LC_SP_DIALOG65"), hud::kPortraitStranger},
        {global.player_name + ":", hud::kPortraitPlayer}, {"anyone", hud::kPortraitPlayer},
    };
    int n = 0;
    for (const Case& c : cases) {
        line(c.speaker, "line " + std::to_string(n++));
        EXPECT_EQ(foto().texture, c.portrait) << c.speaker;
    }
}

TEST_F(TypewriterTest, WhenPlayBeginsTheBoxIsEmptiedAndTheLineTypesNoMore) {
    const std::string tx = "The boat is in place. Over the side with you!";
    line("Bram:", tx);
    tick(3);
    global.game_first_start = false;  // play begins on the next tick
    tick();
    ASSERT_EQ(global.singleplayer, 1);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(info().find("Over"), std::string::npos) << info();
        EXPECT_EQ(info().find("Bram"), std::string::npos) << info();
        tick();
    }
    EXPECT_EQ(info(), tr("LC_GUI14") + "200 DIVE!") << "the info line has the box";
}

}  // namespace
}  // namespace divetest
