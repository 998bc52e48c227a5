#pragma once
// A panel: the filled or pictured back of a group of widgets.
#include <cstdint>
#include <string>

#include "engine/widget.h"

namespace engine {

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

}  // namespace engine
