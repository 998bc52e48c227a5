#pragma once
// Screen widgets drawn above the world: panels, labels, buttons and progress bars.
//
// Widgets live under an engine::ScreenLayer and are laid out in ui pixels: a layout made for a
// 1280x720 screen. A UiRoot between the layer and the widgets scales ui pixels to screen pixels
// (ui_scale()), so the same layout stays usable on a small phone and on a 4K monitor; input positions
// are screen pixels and are mapped back through the same transform.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/font.h"
#include "engine/node2d.h"
#include "engine/rect.h"
#include "engine/signal.h"
#include "engine/vec2.h"

namespace engine {

class Texture;
struct InputEvent;

/// The layout size widgets are designed for.
inline constexpr Vec2 kUiDesignSize{1280, 720};

/// Screen pixels per ui pixel for a screen of `screen` pixels: the design fits whole on it.
double ui_scale_for(Vec2 screen);
/// The scale in use: the one set by set_ui_scale, else ui_scale_for(visible_screen_size()).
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

/// A filled box, optionally a stretched image, optionally outlined: the back of a group of widgets.
class Panel : public Widget {
  public:
    using Widget::Widget;
    Color color{0.0f, 0.0f, 0.0f, 0.5f};
    /// An image stretched over the panel instead of the fill colour (asset path); empty: the colour.
    std::string texture;
    Color border_color = Color::transparent();
    double border_width = 0.0;

    void draw(Canvas& canvas) const override;
    /// How many pictures of its fill colour were made (for checking the cache).
    std::uint64_t fills_made() const { return fill_.made(); }

  private:
    mutable FlatFill fill_;
};

/// Text laid out once and kept as a texture until its text, size or wrap width changes.
class TextCache {
  public:
    struct Key {
        std::string text;
        int pixel_size = 0;
        int wrap = 0;
        HAlign align = HAlign::Left;
        friend bool operator==(const Key&, const Key&) = default;
    };
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Size in pixels of the text laid out for `key` (lays it out when the key changed).
    Vec2 pixel_size(const Key& key);
    /// The texture for `key` on this canvas, or null for empty text or without a font.
    const Texture* texture(const Key& key, Canvas& canvas);
    /// The text for `key` with a drop shadow of `shadow` `dx`, `dy` pixels beneath it, as one texture
    /// on this canvas (see with_shadow); made again only when the text or the shadow changes. Null as
    /// texture() is.
    const Texture* shadowed_texture(const Key& key, SDL_Color shadow, int dx, int dy, Canvas& canvas);
    /// How many times the text was laid out; stays put while nothing changes.
    std::uint64_t builds() const { return builds_; }

  private:
    void rebuild(const Key& key);
    /// The laid-out text's pixels, rendered again when they were let go after an upload.
    SDL_Surface* surface(const Key& key);

    std::optional<Key> key_;
    SurfacePtr surface_;
    Vec2 size_{0, 0};
    std::unique_ptr<Texture> texture_;  // checked against the canvas that draws it before use
    std::uint64_t builds_ = 0;
    // The text with its shadow, and what it was made for.
    struct Shadowed {
        std::uint64_t build = 0;
        Uint32 color = 0;
        int dx = 0, dy = 0;
        std::unique_ptr<Texture> texture;
    };
    Shadowed shadowed_;
};

/// A line or block of text. With a size, the text is aligned inside that box; without one (0, 0), the
/// box is the text's own size.
class Label : public Widget {
  public:
    Label();
    ~Label() override;
    explicit Label(std::string name, std::string text = {});

    std::string text;
    /// Height of the letters in ui pixels.
    int font_size = 20;
    HAlign h_align = HAlign::Left;
    VAlign v_align = VAlign::Top;
    /// Breaks lines between words to fit the width of `size`.
    bool wrap = false;
    /// With a box (`size`), the letters grow smaller, down to `min_font_size`, until the text fits the box
    /// (wrapped, with `wrap`): a longer language or a larger ui scale keeps the text inside.
    bool shrink_to_fit = false;
    int min_font_size = 10;
    /// A drop shadow behind the letters keeps text readable over a bright sea; transparent: none.
    Color shadow_color = Color::transparent();
    Vec2 shadow_offset{2, 2};

    /// The text block's size in ui pixels.
    Vec2 text_size() const;
    /// The letters' height in ui pixels as drawn now: `font_size`, or less where the text was shrunk to fit.
    double drawn_font_size() const;
    /// Where the text block sits, in the label's local ui pixels.
    Rect text_rect() const;
    /// How often the text was laid out (for checking the cache).
    std::uint64_t text_builds() const { return cache_->builds(); }

    Vec2 content_size() const override { return text.empty() ? Vec2{0, 0} : text_size(); }
    /// Wrapping text laid out at `width`.
    Vec2 content_size_for_width(double width) const override;
    void draw(Canvas& canvas) const override;

  private:
    TextCache::Key key(double scale) const;
    /// The letters' height in pixels at this scale, shrunk to fit where asked.
    int pixel_font(double scale) const;
    std::unique_ptr<TextCache> cache_;
    mutable double scale_ = 1.0;  // screen pixels per ui pixel at the last draw
    // The last fit worked out, and what it was worked out for: the text, and in pixels the font, the
    // box and the least font.
    struct Fit {
        std::string text;
        int font = 0, width = 0, height = 0, least = 0, wrap = 0;
        int fitted = 0;
        bool operator==(const Fit& o) const {
            return text == o.text && font == o.font && width == o.width && height == o.height &&
                   least == o.least && wrap == o.wrap;
        }
    };
    mutable Fit fit_;
};

/// What buttons share: pressed by a mouse click or a touch that starts and ends inside them.
class BaseButton : public Widget {
  public:
    explicit BaseButton(std::string name = {}) : Widget(std::move(name)) { focusable = true; }

    /// A press that ended on the button (or began on it, with `action_on_press`).
    Signal<> pressed;
    /// No presses while disabled.
    bool disabled = false;
    /// Fires `pressed` as the finger comes down rather than when it lifts.
    bool action_on_press = false;
    /// A press that lands on the button goes no further, so what lies under the button does not see it.
    bool consume_press = false;
    /// Held down right now by a finger or the mouse.
    bool is_down() const { return down_pointer_.has_value(); }
    /// Forgets a press in progress without firing (a finger that turned out to scroll a list).
    void cancel_press() { down_pointer_.reset(); }

    void input(const InputEvent& event) override;
    bool can_focus() const override { return Widget::can_focus() && !disabled; }
    void activate() override {
        if (!disabled) pressed.emit();
    }

  protected:
    /// The box that takes presses; the widget's size unless a subclass knows better.
    virtual Vec2 hit_size() const { return size; }

  private:
    bool hit(Vec2 screen) const;
    std::optional<int> down_pointer_;  // touch index, or -1 for the mouse
};

/// A button shown as an image (its face), with another image while held down.
class ImageButton : public BaseButton {
  public:
    using BaseButton::BaseButton;
    /// Asset paths. Without a pressed image the face darkens while held; without a disabled one it greys.
    std::string texture_normal;
    std::string texture_pressed;
    std::string texture_disabled;

    /// The face drawn right now.
    const std::string& current_face() const;
    /// Tells the button its image size before the first draw (a size of (0, 0) takes the image's).
    void set_texture_size(Vec2 s) { texture_size_ = s; }

    Vec2 content_size() const override { return texture_size_; }
    void draw(Canvas& canvas) const override;

  protected:
    Vec2 hit_size() const override;

  private:
    mutable Vec2 texture_size_{0, 0};
};

/// A button with a caption on a coloured box.
class TextButton : public BaseButton {
  public:
    TextButton();
    ~TextButton() override;
    explicit TextButton(std::string name, std::string text = {});

    std::string text;
    int font_size = 22;
    Color color = Color::from_rgba8(40, 70, 110, 230);
    Color pressed_color = Color::from_rgba8(25, 45, 75, 240);
    Color disabled_color = Color::from_rgba8(70, 70, 70, 200);
    Color text_color = Color::white();
    /// A nine-slice image (asset path) for the box, tinted by the colours above; empty: a flat box.
    std::string texture;
    /// Image pixels kept unstretched at each edge of `texture`, and their size on screen in ui pixels.
    double slice = 0.0;
    double slice_size = 0.0;
    /// Room around the caption when the button sizes itself.
    Vec2 padding{24, 12};

    Vec2 content_size() const override;
    void draw(Canvas& canvas) const override;

  private:
    mutable FlatFill fill_;
    std::unique_ptr<TextCache> cache_;
    mutable double scale_ = 1.0;  // screen pixels per ui pixel at the last draw
};

/// An image shown in the widget's box: whole and as large as fits (contain), covering the box and cut
/// at two sides (cover), or stretched. A missing image draws nothing.
class Picture : public Widget {
  public:
    enum class Fit { contain, cover, stretch };
    using Widget::Widget;
    Picture(std::string name, std::string texture_, Fit fit_ = Fit::contain)
        : Widget(std::move(name)), texture(std::move(texture_)), fit(fit_) {}
    std::string texture;
    Fit fit = Fit::contain;

    void draw(Canvas& canvas) const override;
};

/// A bar filled in proportion to `value` between `min_value` and `max_value`.
class ProgressBar : public Widget {
  public:
    enum class Fill { LeftToRight, RightToLeft, TopToBottom, BottomToTop };
    using Widget::Widget;

    double min_value = 0.0;
    double max_value = 100.0;
    double value = 0.0;
    Fill fill = Fill::LeftToRight;
    Color back_color{0.0f, 0.0f, 0.0f, 0.5f};
    Color fill_color = Color::from_rgba8(60, 200, 90);
    /// Optional images (asset paths): the back stretched over the bar, the fill cut to the filled part.
    std::string back_texture;
    std::string fill_texture;

    /// 0 to 1; 0 when the range is empty or the value is not a number.
    double fraction() const;
    /// The filled part in local ui pixels.
    Rect fill_rect() const;

    void draw(Canvas& canvas) const override;
};

}  // namespace engine
