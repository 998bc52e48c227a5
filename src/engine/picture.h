#pragma once
// An image in a widget's box.
#include <string>

#include "engine/widget.h"

namespace engine {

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

}  // namespace engine
