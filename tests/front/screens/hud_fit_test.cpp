// The dive's HUD at every size of buttons and text: every message of the info line fits its box in both
// languages, and the pause button stays clear of the button panel and the other panels.
#include <gtest/gtest.h>

#include "engine/catalogue.h"
#include "engine/font.h"
#include "engine/widget.h"
#include "front/pause.h"
#include "game/dive/dive_fixture.h"
#include "global/action_bindings.h"
#include "global/text.h"

namespace {

using engine::Rect;
using engine::Vec2;

// A widget's box in screen pixels.
Rect on_screen(const engine::Widget& w) {
    // Both corners are mapped and the size is their difference, so any scaling on the way up the
    // tree is included. This holds for boxes that are not rotated.
    const Vec2 a = w.to_global({0, 0}), b = w.to_global(w.size);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

bool overlap(const Rect& a, const Rect& b) {
    // The comparisons are strict, so boxes that only share an edge do not overlap.
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

class HudFit : public divetest::DiveTest {
  protected:
    void TearDown() override {
        // Scale and language belong to the engine, not to this test's tree, so they are put back
        // here or later tests would run with the last values of the loops.
        engine::set_ui_scale_factor(1);
        engine::catalogue().set_locale("en");
        DiveTest::TearDown();
    }
};

// Every text the info line shows in play: the messages and the status lines with the longest counts
// a day can ask for.
std::vector<std::string> info_line_texts() {
    // The texts are translated when this is called, so the language has to be set first; the test
    // calls it again for each layout.
    std::vector<std::string> out;
    for (const char* key : {"LC_GAME1", "LC_GAME3", "LC_GUI11", "LC_GUI16", "LC_GUI44", "LC_GUI45"})
        out.push_back(tr(key));
    out.push_back(tr("LC_GUI12") + "400 DIVE!");
    out.push_back(tr("LC_GUI13") + texts::count(9999) + " DIVE!");
    out.push_back(tr("LC_GUI14") + "400 DIVE!");
    return out;
}

TEST_F(HudFit, EveryInfoLineMessageFitsItsBoxInBothLanguagesAtEveryUiScale) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    for (const char* locale : {"en", "de"}) {
        engine::catalogue().set_locale(locale);
        for (const Vec2 screen : {Vec2{1280, 720}, Vec2{640, 360}, Vec2{844, 390}, Vec2{2400, 1080}}) {
            for (double factor : {0.75, 1.0, 1.25, 1.5}) {
                // Screen and scale are set before the dive opens, and the widgets are looked up
                // after it, so every round measures a layout made for its own values.
                engine::set_visible_screen_size(screen);
                engine::set_ui_scale_factor(factor);
                open_in_play();
                auto& box = at<engine::Widget>("infotext");
                auto& line = at<engine::Label>("infotext/info");
                const Rect frame = on_screen(box);
                for (const std::string& message : info_line_texts()) {
                    SCOPED_TRACE(testing::Message()
                                 << locale << " " << screen << " at " << factor << ": " << message);
                    gui().infoviev(message);
                    ASSERT_EQ(line.text, message);
                    // One screen pixel in the label's own units: at a pixel scale of 2 it is 0.5.
                    // The text may exceed its line by that much, for rounding.
                    const double pixel = 1.0 / line.pixel_scale();
                    const Vec2 block = line.text_size();
                    EXPECT_LE(block.x, line.size.x + pixel);
                    EXPECT_LE(block.y, line.size.y + pixel) << "lines spill out of the box";
                    EXPECT_LE(line.position.y + line.size.y, box.size.y + 1e-9);
                    EXPECT_GE(line.drawn_font_size(), 11) << "still readable";
                    if (engine::phone_screen(screen)) {
                        // The drawn size is in the label's units; times the pixel scale it is in
                        // screen pixels, which is what the phone limit is compared with.
                        EXPECT_GE(line.drawn_font_size() * line.pixel_scale(), engine::kPhoneLeastText - 0.01)
                            << "a phone's text keeps a reader's size";
                    }
                    EXPECT_GE(frame.x, 0);
                    EXPECT_LE(frame.right(), screen.x + 0.5);
                    EXPECT_FALSE(overlap(frame, on_screen(at<engine::Widget>("coin"))));
                    EXPECT_FALSE(overlap(frame, on_screen(at<engine::Widget>("lifeando2"))));
                }
                // A short message keeps the line's own size (to the whole pixel).
                gui().infoviev(tr("LC_GUI44"));
                // Rounding to a whole pixel shifts the size by half a pixel at most, which is 0.25
                // units at a scale of 2.
                EXPECT_NEAR(line.drawn_font_size(), line.font_size, 0.5 / line.pixel_scale() + 1e-9);
            }
        }
    }
}

TEST_F(HudFit, ThePauseButtonStaysClearOfThePanelsAtEveryUiScale) {
    // Added once and kept for all rounds, while the dive is opened anew in each, so the button has
    // to follow every change of screen and scale.
    auto& pause = tree_.root().add_child(std::make_unique<front::PauseController>());
    for (const Vec2 screen :
         {Vec2{1280, 720}, Vec2{640, 360}, Vec2{844, 390}, Vec2{2400, 1080}, Vec2{720, 1280}}) {
        for (double factor : {0.75, 1.0, 1.25, 1.5}) {
            SCOPED_TRACE(testing::Message() << screen << " at " << factor);
            engine::set_visible_screen_size(screen);
            engine::set_ui_scale_factor(factor);
            open_in_play();
            // Gives the pause button a frame to take its place before it is measured.
            tick();
            auto* button = pause.get_node_as<engine::Widget>("pause_button/ui/corner/button");
            ASSERT_NE(button, nullptr);
            // A hidden button would pass the overlap checks without showing anything, so it must
            // be visible first.
            ASSERT_TRUE(button->is_visible_in_tree());
            const Rect b = on_screen(*button);
            EXPECT_GE(b.y, 0);
            EXPECT_LE(b.right(), screen.x + 0.5);
            for (const char* panel : {"but_panel", "infotext", "coin", "time", "lifeando2"})
                EXPECT_FALSE(overlap(b, on_screen(at<engine::Widget>(panel)))) << panel;
        }
    }
}

}  // namespace
