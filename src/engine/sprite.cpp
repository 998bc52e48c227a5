/*
 * Draws an image, or one region of it, around the node's position, and each successful draw
 * records the image size that the bounds methods need when no region is set.
 */
#include "engine/sprite.h"

#include "engine/canvas.h"

namespace engine {

Sprite::Sprite(std::string name, std::string texture_path)
    : Node2D(std::move(name)), texture(std::move(texture_path)) {}

Vec2 Sprite::picture_size() const {
    return region ? region->size() : known_texture_size_;
}

Rect Sprite::local_rect() const {
    const Vec2 size = picture_size();
    // Centred, a 10 by 6 picture with offset (2, 0) has its top-left at (-3, -3).
    const Vec2 top_left = centered ? offset - size * 0.5 : offset;
    return {top_left.x, top_left.y, size.x, size.y};
}

void Sprite::draw(Canvas& canvas) const {
    if (texture.empty()) return;
    const Texture* t = canvas.textures().get(texture);
    if (t == nullptr) return;
    // Written even when a region is set, and replaces any size given through set_texture_size.
    known_texture_size_ = t->size();
    canvas.draw_texture(*t, region, local_rect(), tint, flip_h, flip_v);
}

std::optional<Rect> Sprite::draw_bounds() const {
    return bounds_under(global_transform());
}

std::optional<Rect> Sprite::bounds_under(const Transform2D& global) const {
    const Vec2 size = picture_size();
    // Until the image has been seen its size is unknown: draw it once so it becomes known.
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    return transformed_bounds(global, local_rect());
}

}  // namespace engine
