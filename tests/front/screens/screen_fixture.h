#pragma once
// A scene tree running the front screens without a window, with a signed-in player when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/controls.h"
#include "engine/prefab.h"
#include "engine/scene_tree.h"
#include "engine/text_entry.h"
#include "front/front_fixtures.h"
#include "front/pause.h"
#include "front/screens.h"
#include "front/sign_in.h"
#include "game/game.h"

namespace fronttest {

/// Adds to `faults` every widget under `node` that sticks out of a screen of `screen` pixels at the
/// sides, and every unwrapped caption wider than the box it was given.
inline void check_layout(const engine::Node& node, engine::Vec2 screen, std::vector<std::string>& faults) {
    for (const auto& c : node.children()) {
        const auto* w = dynamic_cast<const engine::Widget*>(c.get());
        if (w && !w->visible) continue;
        if (w && w->size.x > 0 && engine::inside_parent_clips(*w, w->to_global(w->size * 0.5))) {
            const engine::Vec2 a = w->to_global({0, 0}), b = w->to_global(w->size);
            if (a.x < -1 || b.x > screen.x + 1) faults.push_back(w->name() + " sticks out at the side");
            if (const auto* l = dynamic_cast<const engine::Label*>(w); l && !l->wrap && !l->text.empty()) {
                if (l->text_size().x > l->size.x + 1)
                    faults.push_back(l->name() + " \"" + l->text + "\" is too wide");
            }
        }
        check_layout(*c, screen, faults);
    }
}

/// What a phone's finger and eye need, in points (CSS pixels in a browser).
inline constexpr double kLeastText = 14;
inline constexpr double kLeastTarget = 44;

/// The height of the letters a widget draws, in ui pixels, if it writes anything (a label's after it
/// shrank to fit).
inline std::optional<double> text_size_of(const engine::Widget& w) {
    if (const auto* l = dynamic_cast<const engine::Label*>(&w))
        return l->text.empty() ? std::nullopt : std::optional(l->drawn_font_size());
    if (const auto* b = dynamic_cast<const engine::TextButton*>(&w))
        return b->text.empty() ? std::nullopt : std::optional<double>(b->font_size);
    if (const auto* t = dynamic_cast<const engine::TextEntry*>(&w)) return t->font_size;
    if (const auto* t = dynamic_cast<const engine::Toggle*>(&w)) return t->font_size;
    if (const auto* c = dynamic_cast<const engine::Choice*>(&w)) return c->font_size;
    return std::nullopt;
}

/// Adds to `faults` every shown widget under `node`, on a screen of `screen` pixels at `pixel_ratio`
/// pixels a point, whose text is less than kLeastText points high or that takes presses on less than
/// kLeastTarget points each way. `smallest` gathers the least of each, in points.
struct PhoneSizes {
    double text = 1e9, target = 1e9;
};
inline void check_phone_sizes(const engine::Node& node, engine::Vec2 screen, double pixel_ratio,
                              std::vector<std::string>& faults, PhoneSizes& smallest) {
    for (const auto& c : node.children()) {
        const auto* w = dynamic_cast<const engine::Widget*>(c.get());
        if (w && !w->is_visible_in_tree()) continue;
        if (w && w->size.x > 0 && w->size.y > 0) {
            const engine::Vec2 a = w->to_global({0, 0}), b = w->to_global(w->size);
            const engine::Vec2 mid = (a + b) * 0.5;
            const bool on_screen = mid.x >= 0 && mid.y >= 0 && mid.x <= screen.x && mid.y <= screen.y &&
                                   engine::inside_parent_clips(*w, mid);
            const double k = w->pixel_scale() / pixel_ratio;
            if (on_screen) {
                if (const auto ui = text_size_of(*w)) {
                    const double points = *ui * k;
                    smallest.text = std::min(smallest.text, points);
                    if (points < kLeastText - 0.01) {
                        std::ostringstream s;
                        s << engine::node_path(*w) << ": text " << points << " points high";
                        faults.push_back(s.str());
                    }
                }
                const bool target = w->focusable || dynamic_cast<const engine::BaseButton*>(w) != nullptr;
                const engine::Vec2 box = (b - a) / pixel_ratio;
                if (target) {
                    smallest.target = std::min({smallest.target, box.x, box.y});
                    if (box.x < kLeastTarget - 0.01 || box.y < kLeastTarget - 0.01) {
                        std::ostringstream s;
                        s << engine::node_path(*w) << ": target " << box.x << "x" << box.y << " points";
                        faults.push_back(s.str());
                    }
                }
            }
        }
        check_phone_sizes(*c, screen, pixel_ratio, faults, smallest);
    }
}

class ScreenTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        front::register_front_prefabs();
        binding_ = std::make_unique<SceneRequestBinding>(tree);
    }
    void TearDown() override {
        binding_.reset();
        engine::PrefabRegistry::shared().remove("game/game");
        StoreTest::TearDown();
    }
    /// A saved player of the given furthest day and bank.
    void player(double day = 0, double bank = 0) {
        global.player_name = "Kim";
        global.player_mail = "kim@sea.org";
        global.player_password = front::hash_password("kim-pass");
        global.load_first_game();
        global.self_data->day = day;
        global.self_data->bankscore = bank;
        global.save_game();
    }
    /// Opens a screen and runs it in.
    template <class T = engine::Node>
    T& open(const std::string& prefab) {
        EXPECT_TRUE(tree.change_scene_to_prefab(prefab)) << prefab;
        tree.tick();
        tree.tick();
        T* scene = dynamic_cast<T*>(tree.current_scene());
        EXPECT_NE(scene, nullptr) << prefab;
        return *scene;
    }
    std::string scene_name() { return tree.current_scene() ? tree.current_scene()->name() : "-"; }
    template <class T>
    T& find(engine::Node& from, const std::string& path) {
        T* n = from.get_node_as<T>(path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    void type(const std::string& text) {
        tree.push_input(engine::InputEvent::text_input(text));
        tree.tick();
    }
    void press(int32_t sym) { fronttest::key(tree, sym); }

    engine::SceneTree tree;

  private:
    std::unique_ptr<SceneRequestBinding> binding_;
};

}  // namespace fronttest
