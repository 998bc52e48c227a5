#pragma once
// The look of the front screens: colours, the framed panels and buttons, and small builders that
// make the widgets every screen uses.
#include <functional>
#include <string>

#include "engine/color.h"
#include "engine/controls.h"
#include "engine/layout.h"
#include "engine/nine_slice.h"
#include "engine/widgets.h"

namespace front::ui {

using engine::Color;

inline constexpr Color kInk = Color::white();
inline constexpr Color kMuted = Color{0.72f, 0.84f, 0.93f, 1.0f};
inline constexpr Color kGold = Color::from_rgba8(255, 200, 80);
inline constexpr Color kDanger = Color::from_rgba8(255, 120, 105);
inline constexpr Color kGood = Color::from_rgba8(120, 230, 160);
inline constexpr Color kButton = Color::from_rgba8(34, 118, 178);
inline constexpr Color kButtonPressed = Color::from_rgba8(22, 80, 125);
inline constexpr Color kButtonStrong = Color::from_rgba8(232, 150, 40);
inline constexpr Color kButtonStrongPressed = Color::from_rgba8(180, 105, 20);
inline constexpr Color kButtonQuiet = Color::from_rgba8(40, 70, 96);
inline constexpr Color kDisabled = Color::from_rgba8(70, 82, 92);
inline constexpr Color kShadow = Color{0.0f, 0.05f, 0.12f, 0.75f};

inline constexpr const char* kPanelImage = "front/panel.png";
inline constexpr const char* kButtonImage = "front/button.png";
inline constexpr const char* kBackdropImage = "front/backdrop.png";

inline constexpr int kTitleSize = 40;
inline constexpr int kHeadingSize = 28;
inline constexpr int kTextSize = 22;
inline constexpr int kSmallSize = 18;
/// The height of a button, a field or a row to touch: 44 points on a phone (engine::kPhoneUiScale).
inline constexpr double kRowHeight = 56;

enum class Kind { normal, strong, quiet };

/// A button with a caption, pressing `on_press`.
engine::TextButton& button(engine::Node& parent, std::string name, std::string text,
                           std::function<void()> on_press, Kind kind = Kind::normal);
/// Colours a button by kind (after its state changed).
void style(engine::TextButton& b, Kind kind);
/// A text; with `wrap` it breaks lines to the room it gets.
engine::Label& label(engine::Node& parent, std::string name, std::string text, int size = kTextSize,
                     Color color = kInk, bool wrap = false, engine::HAlign align = engine::HAlign::Left);
engine::Toggle& toggle(engine::Node& parent, std::string name, std::string text, bool on,
                       std::function<void(bool)> on_change);
/// A picture of a fixed size, the image fitted inside.
engine::Picture& picture(engine::Node& parent, std::string name, std::string texture, engine::Vec2 size);
/// A widget that only takes room.
engine::Widget& gap(engine::Node& parent, engine::Vec2 size, double stretch = 0);

/// A row or column drawn on a framed panel: the cards and boxes of the screens.
class Card : public engine::Box {
  public:
    explicit Card(std::string name = "Card", bool vertical = true);
    Color color = Color{1, 1, 1, 1};
    void draw(engine::Canvas& canvas) const override;
};
Card& card(engine::Node& parent, std::string name, bool vertical = true);
engine::Box& column(engine::Node& parent, std::string name, double spacing = 12);
engine::Box& row(engine::Node& parent, std::string name, double spacing = 12);

/// What stands behind a panel opened over a screen (the pause menu, a question), seen dimmed; it takes
/// every press that misses the panel.
class Shade : public engine::Frame {
  public:
    Shade() : engine::Frame("shade") { modal = true; }
    void draw(engine::Canvas& canvas) const override;
};

/// The sea behind the screens: the backdrop image covering the room, its middle always in view.
class Backdrop : public engine::Frame {
  public:
    Backdrop() : engine::Frame("backdrop") {}
    void draw(engine::Canvas& canvas) const override;
};

}  // namespace front::ui
