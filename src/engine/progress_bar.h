#pragma once
// A bar that fills with a value.
#include <string>

#include "engine/widget.h"

namespace engine {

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
