// A phone in landscape (844x390 CSS pixels, the browser build's everyday screen) gets text a finger's
// reader can read and targets a finger can hit: every text at least 14 pixels high and every button
// and field at least 44x44, on every front screen and the dive's HUD, measured from the widgets' own
// sizes at the ui scale the engine chooses for that screen.
//
// Off for now (DISABLED_): at 844x390 the scale that fits the 1280x720 design (0.54) gives 9.75 px
// text and 27 px targets. A phone rule of 0.9 points per ui pixel (18 ui px text -> 16 px, 50 ui px
// buttons -> 45 px) passes these checks but leaves the layouts 711x400 ui pixels at 640x360, where
// the front screens and the result no longer fit at the sides: they need to lay out on less room than
// the design first. Run with --gtest_also_run_disabled_tests to see what falls short.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/controls.h"
#include "engine/font.h"
#include "front/front_session.h"
#include "front/screens/screen_fixture.h"
#include "game/dive/dive_fixture.h"

namespace {

constexpr engine::Vec2 kPhone{844, 390};
constexpr double kLeastText = 14;
constexpr double kLeastTarget = 44;

// The font size of what a widget writes, if it writes anything.
std::optional<int> text_size_of(const engine::Widget& w) {
    if (const auto* l = dynamic_cast<const engine::Label*>(&w))
        return l->text.empty() ? std::nullopt : std::optional(l->font_size);
    if (const auto* b = dynamic_cast<const engine::TextButton*>(&w)) return b->font_size;
    if (const auto* t = dynamic_cast<const engine::TextEntry*>(&w)) return t->font_size;
    if (const auto* t = dynamic_cast<const engine::Toggle*>(&w)) return t->font_size;
    if (const auto* c = dynamic_cast<const engine::Choice*>(&w)) return c->font_size;
    return std::nullopt;
}

// Every shown widget on the screen under `node` that writes too small or is too small to hit.
void check_phone_sizes(const engine::Node& node, engine::Vec2 screen, std::vector<std::string>& faults) {
    for (const auto& c : node.children()) {
        const auto* w = dynamic_cast<const engine::Widget*>(c.get());
        if (w && !w->is_visible_in_tree()) continue;
        if (w && w->size.x > 0 && w->size.y > 0) {
            const engine::Vec2 a = w->to_global({0, 0}), b = w->to_global(w->size);
            const engine::Vec2 mid = (a + b) * 0.5;
            const bool on_screen = mid.x >= 0 && mid.y >= 0 && mid.x <= screen.x && mid.y <= screen.y &&
                                   engine::inside_parent_clips(*w, mid);
            const double k = w->pixel_scale();
            if (on_screen) {
                if (const auto px = text_size_of(*w); px && *px * k < kLeastText - 0.01) {
                    std::ostringstream s;
                    s << engine::node_path(*w) << ": text " << *px * k << " px high";
                    faults.push_back(s.str());
                }
                const bool target = w->focusable || dynamic_cast<const engine::BaseButton*>(w) != nullptr;
                if (target && (b.x - a.x < kLeastTarget - 0.01 || b.y - a.y < kLeastTarget - 0.01)) {
                    std::ostringstream s;
                    s << engine::node_path(*w) << ": target " << b.x - a.x << "x" << b.y - a.y;
                    faults.push_back(s.str());
                }
            }
        }
        check_phone_sizes(*c, screen, faults);
    }
}

class PhoneScreens : public fronttest::ScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PhoneScreens, DISABLED_ReadableAndTouchable) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    engine::set_visible_screen_size(kPhone);
    front::sign_in_preview();
    engine::Node& scene = open(std::string("front/") + GetParam());
    tree.tick();
    std::vector<std::string> faults;
    check_phone_sizes(scene, kPhone, faults);
    for (const auto& f : faults) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, PhoneScreens,
                         ::testing::Values("sign_in", "menu", "days", "shop", "achievements", "settings",
                                           "keys", "rules"));

class PhoneHud : public divetest::DiveTest {};

TEST_F(PhoneHud, DISABLED_ReadableAndTouchable) {
    if (!engine::font_available()) GTEST_SKIP() << "no font to measure text with";
    engine::set_visible_screen_size(kPhone);
    open_in_play();
    tick(200);
    std::vector<std::string> faults;
    check_phone_sizes(gui(), kPhone, faults);
    for (const auto& f : faults) ADD_FAILURE() << f;
    engine::set_visible_screen_size({1280, 720});
}

}  // namespace
