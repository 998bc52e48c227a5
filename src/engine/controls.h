#pragma once
// Setting controls: an on/off switch, a slider and a choice among a few values.
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets.h"

namespace engine {

/// A caption with an on/off switch at its right end; a press, a tap or the accept action flips it.
class Toggle : public BaseButton {
  public:
    explicit Toggle(std::string name = "Toggle", std::string text = {}, bool on = false);
    ~Toggle() override;

    std::string text;
    bool on = false;
    int font_size = 22;
    Color color = Color::from_rgba8(20, 45, 70, 200);
    Color on_color = Color::from_rgba8(60, 190, 120);
    Color off_color = Color::from_rgba8(90, 100, 110);
    Color text_color = Color::white();
    /// After a flip, with the new state.
    Signal<bool> toggled;

    /// Sets the state without raising `toggled`.
    void set_on(bool value) { on = value; }

    Vec2 content_size() const override;
    /// A caption too long for the width breaks into lines.
    Vec2 content_size_for_width(double width) const override;
    void draw(Canvas& canvas) const override;

  private:
    TextCache::Key caption_key(double width) const;
    std::unique_ptr<TextCache> cache_;
    mutable double scale_ = 1.0;
};

/// A track with a knob for a value from `min_value` to `max_value` in steps of `step`: dragged with a
/// finger or the mouse, or moved a step at a time by "ui_left" and "ui_right" while focused.
class Slider : public Widget {
  public:
    explicit Slider(std::string name = "Slider");

    double min_value = 0.0;
    double max_value = 1.0;
    double step = 0.1;
    double value = 0.0;
    Color track_color = Color::from_rgba8(90, 100, 110);
    Color fill_color = Color::from_rgba8(60, 190, 120);
    Color knob_color = Color::white();
    /// After the value changed, with the new value.
    Signal<double> changed;
    /// When a change is finished: the finger lifted, or a key moved it a step. For values whose change
    /// moves the slider itself (the size of the widgets), which are applied only then.
    Signal<double> committed;

    /// Sets the value, kept in range and on a step; raises `changed` when it moved (and `notify`).
    void set_value(double v, bool notify = true);
    /// 0 to 1 along the track.
    double fraction() const;

    Vec2 content_size() const override { return {160, 36}; }
    bool focus_input(const InputEvent& event) override;
    void input(const InputEvent& event) override;
    void draw(Canvas& canvas) const override;

  private:
    void follow(Vec2 screen);
    std::optional<int> pointer_;
};

/// A button showing one of a few `options` ("‹ English ›"); a press moves to the next, "ui_left" and
/// "ui_right" move back and forth while focused.
class Choice : public BaseButton {
  public:
    explicit Choice(std::string name = "Choice");
    ~Choice() override;

    std::vector<std::string> options;
    int index = 0;
    int font_size = 22;
    Color color = Color::from_rgba8(20, 45, 70, 200);
    Color text_color = Color::white();
    /// After the choice moved, with the new index.
    Signal<int> changed;

    /// Moves by `by` places, wrapping around.
    void shift(int by);
    const std::string& current() const;

    Vec2 content_size() const override;
    bool focus_input(const InputEvent& event) override;
    void draw(Canvas& canvas) const override;

  private:
    std::unique_ptr<TextCache> cache_;
    mutable double scale_ = 1.0;
};

}  // namespace engine
