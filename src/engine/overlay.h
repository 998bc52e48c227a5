#pragma once
// Overlay: a picture stretched over the whole output on a screen layer (the water's edges darkening,
// light falling in). A software renderer gets it laid straight on its pixels, everywhere else it is
// drawn as copies of the strips of the picture that are not clear.
#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/node2d.h"
#include "engine/rect.h"

namespace engine {

class Overlay : public Node2D {
  public:
    /// `asset`: the picture, drawn as if it were `size` pixels (its design size) stretched to the output.
    Overlay(std::string name, std::string asset, Vec2 size);

    void draw(Canvas& canvas) const override;

  private:
    void draw_strips(Canvas& canvas, Vec2 output) const;

    std::string asset_;
    Vec2 size_;
    std::vector<Rect> strips_;  // the picture's parts that are not wholly clear, in its design size
    // The picture made for the output's size, premultiplied in the output's own format.
    mutable std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture_{nullptr, SDL_FreeSurface};
    mutable int picture_w_ = 0, picture_h_ = 0;
    mutable bool no_picture_ = false;  // the picture could not be made for this output: strips then
};

}  // namespace engine
