#pragma once
// Nine-slice pictures: a framed box image whose corners keep their shape at any size.
#include <string>

#include "engine/color.h"
#include "engine/rect.h"
#include "engine/widgets.h"

namespace engine {

class Canvas;
class Texture;

/// Draws `texture` over the local rectangle `dest`: a border of `slice` image pixels at each edge is
/// drawn `slice_size` ui pixels thick (corners unstretched, edges stretched along their length), the
/// middle stretched to fill. A box smaller than two borders gets thinner borders; a `slice` of 0 or less
/// stretches the whole image.
void draw_nine_slice(Canvas& canvas, const Texture& texture, const Rect& dest, double slice,
                     double slice_size, Color tint);

/// A panel drawn from a nine-slice image, so one small picture frames panels of every size.
class NineSlicePanel : public Widget {
  public:
    using Widget::Widget;
    /// Asset path of the image; without it (or when it is missing) the panel is a flat box of `color`.
    std::string texture;
    double slice = 16.0;
    double slice_size = 16.0;
    Color color = Color::white();

    void draw(Canvas& canvas) const override;

  private:
    mutable FlatFill fill_;
};

}  // namespace engine
