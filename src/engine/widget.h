#pragma once
// The base of the screen widgets drawn above the world, and the scale between ui and screen pixels.
//
// Widgets live under an engine::ScreenLayer and are laid out in ui pixels: a layout made for a
// 1280x720 screen. A UiRoot between the layer and the widgets scales ui pixels to screen pixels
// (ui_scale()), so the same layout stays usable on a small phone and on a 4K monitor; input positions
// are screen pixels and are mapped back through the same transform.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/color.h"
#include "engine/node2d.h"
#include "engine/rect.h"
#include "engine/vec2.h"

namespace engine {

class Texture;
struct InputEvent;

/// The layout size widgets are designed for.
inline constexpr Vec2 kUiDesignSize{1280, 720};

/// A screen whose shorter side is at most this many points (CSS pixels in a browser) is a phone's.
inline constexpr double kPhoneShortSide = 500;
/// Points per ui pixel on a phone, whatever its size: the design's smallest text (18 ui pixels) is 14
/// points high and its smallest touch target (55 ui pixels) 44 points, what a finger needs. The layouts
/// then have less room than the design (1055x487 ui pixels on a phone of 844x390 points, 800x450 on one
/// of 640x360) and make do with it.
inline constexpr double kPhoneUiScale = 0.8;

/// The least height of text on a phone, in points: what a reader can read at arm's length.
inline constexpr double kPhoneLeastText = 14;
/// The least height of text in screen pixels on the visible screen: on a phone kPhoneLeastText points
/// (text that shrinks to fit its box goes no smaller), elsewhere no floor (0).
int least_text_pixels();

/// True for a screen of `screen` pixels at `pixel_ratio` pixels a point that is a phone's.
bool phone_screen(Vec2 screen, double pixel_ratio = 1.0);
/// Screen pixels per ui pixel for a screen of `screen` pixels at `pixel_ratio` pixels a point: the
/// design fits whole on it, except that a phone never goes below kPhoneUiScale points a ui pixel.
double ui_scale_for(Vec2 screen, double pixel_ratio = 1.0);
/// The least room in ui pixels the layouts are made to fit on a phone (a phone of 640x360 points).
inline constexpr Vec2 kPhoneLeastRoom{800, 450};

/// The scale in use: the one set by set_ui_scale, else ui_scale_for(the visible screen), times the
/// player's factor. On a phone the factor moves it only between kPhoneUiScale points a ui pixel and
/// the scale that still leaves kPhoneLeastRoom: smaller text could not be read, larger not fit.
double ui_scale();
/// Fixes the scale (a test, a fixed layout); 0 or less returns to the automatic one.
void set_ui_scale(double scale);
/// A player's choice of larger or smaller widgets: multiplies the scale in use (1 by default; kept
/// within 0.25 to 4).
void set_ui_scale_factor(double factor);
double ui_scale_factor();

/// The top of a screen's widgets: scales them by ui_scale() and tells how much room they have.
class UiRoot : public Node2D {
  public:
    using Node2D::Node2D;
    /// The visible screen in ui pixels: at least the design size in one direction, more in the other
    /// when the screen's shape differs (a wide phone gives a wider layout).
    Vec2 size() const;
    void ready() override { update(); }
    void process(double) override { update(); }

  private:
    void update();
};

/// A rectangle of the screen layer at `position` (its top-left corner) of `size` ui pixels.
///
/// Layout: containers (engine/layout.h) give their widgets a place and a size from what each prefers
/// (`preferred_size`: `min_size` grown to the content) and a share of the room left over (`stretch`).
/// Focus: a widget marked `focusable` can be reached with the arrow keys and a gamepad's pad through the
/// FocusScope of its screen (engine/focus.h), which hands it keys, text and pad buttons first.
class Widget : public Node2D {
  public:
    using Node2D::Node2D;

    Vec2 size{0, 0};
    /// Multiplies what the widget draws, and what the widgets inside it draw.
    Color tint = Color::white();

    Rect local_rect() const { return {0, 0, size.x, size.y}; }
    /// Its box with room for a focus ring or a text shadow around it.
    std::optional<Rect> local_extent() const override { return local_rect().grown(6); }
    /// Own tint times that of every widget it sits in.
    Color effective_tint() const;
    /// True when a screen-pixel point falls on the widget, the widget is shown and no clipping parent
    /// (a scrolling list) cuts the point away.
    bool contains_screen_point(Vec2 screen) const;

    // --- layout ---
    /// The least room the widget wants, in ui pixels.
    Vec2 min_size{0, 0};
    /// Its share of the room a box has left over along the box's direction; 0 takes none.
    double stretch = 0.0;
    /// What the content needs (text, children); 0 for a plain widget.
    virtual Vec2 content_size() const { return {0, 0}; }
    /// What the content needs at this width (wrapped text grows taller as it narrows).
    virtual Vec2 content_size_for_width(double /*width*/) const { return content_size(); }
    Vec2 preferred_size() const;
    Vec2 preferred_size_for_width(double width) const;

    // --- focus ---
    bool focusable = false;
    /// Takes focus now: shown, and not disabled.
    virtual bool can_focus() const { return focusable && is_visible_in_tree(); }
    /// The widget has the focus of the screen that takes keys right now.
    bool has_focus() const;
    /// Has focus and the player moves focus with keys or a pad: a ring shows where it is.
    bool shows_focus() const;
    /// Gives this widget the focus of its screen's FocusScope; `ring` as a key or pad move does.
    void grab_focus(bool ring = false);
    /// The focus a screen or panel opens with: the ring shows where keys and a pad play (a desktop),
    /// none on a touch screen, where a finger needs no ring.
    void start_focus();
    /// Offered key presses, typed text and pad buttons while focused, before they move the focus;
    /// true takes the event.
    virtual bool focus_input(const InputEvent& /*event*/) { return false; }
    /// The accept action (Enter, a pad's A) on the focused widget.
    virtual void activate() {}
    /// Focus came (true) or went.
    virtual void focus_changed(bool /*focused*/) {}

    /// Screen pixels per ui pixel where the widget stands now (1 outside any scaling parent): text is
    /// measured at the size it will be drawn.
    double pixel_scale() const;

    /// While shown, takes every press of a finger or a mouse button that nothing drawn above it took,
    /// wherever on the screen it lands: a panel that must be answered before anything else is touched.
    bool modal = false;
    void input(const InputEvent& event) override;
};

/// False when a clipping parent of `node` (Node2D::child_clip) cuts the screen point away.
bool inside_parent_clips(const Node2D& node, Vec2 screen);

/// The colour of the focus ring that focused widgets draw.
inline constexpr Color kFocusRing = Color{1.0f, 0.85f, 0.3f, 1.0f};

/// A box of one translucent colour on the screen layer, drawn as an opaque picture of that colour faded
/// by the colour's alpha: a software renderer blends a whole picture by one alpha about two and a half
/// times faster than it fills a translucent box. The picture is made for the box's size in pixels and
/// made again when that size or the colour (not its alpha) changes. Opaque colours, boxes under a turn
/// and the world layer are filled as they are.
class FlatFill {
  public:
    FlatFill();
    ~FlatFill();
    FlatFill(const FlatFill&) = delete;
    FlatFill& operator=(const FlatFill&) = delete;

    void draw(Canvas& canvas, const Rect& local, Color color);
    /// How many pictures were made (for checking the cache).
    std::uint64_t made() const { return made_; }

  private:
    std::unique_ptr<Texture> texture_;  // checked against the canvas that draws it before use
    std::uint32_t rgb_ = 0;
    std::uint64_t made_ = 0;
};

}  // namespace engine
