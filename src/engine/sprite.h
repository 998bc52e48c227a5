#pragma once
// Sprite: a picture from an image asset, or a region of it, placed by its node's transform.
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/node2d.h"
#include "engine/rect.h"

namespace engine {

/// A textured picture. The image loads lazily through the canvas's texture cache when first drawn, so
/// scenes with sprites run without a renderer.
class Sprite : public Node2D {
  public:
    Sprite() = default;
    explicit Sprite(std::string name, std::string texture_path = {});

    /// Asset path of the image, such as "object/grass/resourse/grass.png"; empty draws nothing.
    std::string texture;
    /// The part of the image shown, in image pixels; empty shows the whole image.
    std::optional<Rect> region;
    /// Moves the picture within the node, in local pixels.
    Vec2 offset{0, 0};
    /// True: the picture's centre sits on the node's position; false: its top-left corner does.
    bool centered = true;
    bool flip_h = false;
    bool flip_v = false;
    Color tint = Color::white();

    /// Size of the shown picture in image pixels: the region's, else the image's once it has been
    /// loaded (or set with set_texture_size), else (0, 0).
    Vec2 picture_size() const;
    /// Tells the sprite its image size before it is first drawn (culling and layout need it).
    void set_texture_size(Vec2 size) { known_texture_size_ = size; }
    /// The local rectangle the picture covers.
    Rect local_rect() const;

    void draw(Canvas& canvas) const override;
    std::optional<Rect> draw_bounds() const override;
    /// draw_bounds() for a known global transform (the draw walk has it already).
    std::optional<Rect> bounds_under(const Transform2D& global) const;

  private:
    mutable Vec2 known_texture_size_{0, 0};
};

}  // namespace engine
