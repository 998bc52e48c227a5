#pragma once
// Buttons pressed by a click, a touch or the accept action: an image button and a text button.
#include <memory>
#include <optional>
#include <string>

#include "engine/label.h"
#include "engine/signal.h"
#include "engine/widget.h"

namespace engine {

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

}  // namespace engine
