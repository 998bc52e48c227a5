#include "engine/overlay.h"

#include <SDL2/SDL_image.h>

#include <cmath>
#include <utility>

#include "engine/asset_list.h"
#include "engine/asset_root.h"
#include "engine/canvas.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// The strips are found on a grid of this many design pixels.
constexpr int kCell = 20;

}  // namespace

Overlay::Overlay(std::string name, std::string asset, Vec2 size)
    : Node2D(std::move(name)), asset_(std::move(asset)), size_(size) {
    strips_ = visible_strips(asset_path(asset_), kCell);
    // Unreadable here (it may still load for drawing): the whole picture, as one piece.
    if (strips_.empty()) strips_.push_back({0, 0, size_.x, size_.y});
}

void Overlay::draw(Canvas& canvas) const {
    const Vec2 output = canvas.output_size();
    const int w = static_cast<int>(output.x), h = static_cast<int>(output.y);
    if (w <= 0 || h <= 0) return;
    if (w != picture_w_ || h != picture_h_) {
        picture_w_ = w;
        picture_h_ = h;
        picture_.reset();
        no_picture_ = false;
        const std::filesystem::path file = asset_path(asset_);
        if (SDL_Surface* source = asset_refusal(file).empty() ? IMG_Load(file.string().c_str()) : nullptr) {
            picture_ = canvas.make_output_picture(*source, w, h);
            SDL_FreeSurface(source);
        }
        no_picture_ = !picture_;
    }
    // A frame being recorded for replay gets the copies SDL would be asked for instead.
    if (!no_picture_ && picture_ && !canvas.recording_draws() && canvas.overlay_picture(*picture_, 0, 0))
        return;
    draw_strips(canvas, output);
}

// Each strip placed on whole screen pixels, so that neighbours meet without a seam at any size.
void Overlay::draw_strips(Canvas& canvas, Vec2 output) const {
    const Texture* texture = canvas.textures().get(asset_);
    if (texture == nullptr || size_.x <= 0 || size_.y <= 0) return;
    const Vec2 k{output.x / size_.x, output.y / size_.y};
    const double tx = texture->width() / size_.x, ty = texture->height() / size_.y;
    for (const Rect& s : strips_) {
        const double x0 = std::round(s.x * k.x), x1 = std::round(s.right() * k.x);
        const double y0 = std::round(s.y * k.y), y1 = std::round(s.bottom() * k.y);
        if (x1 <= x0 || y1 <= y0) continue;
        canvas.draw_texture(*texture, Rect{s.x * tx, s.y * ty, s.w * tx, s.h * ty},
                            {x0, y0, x1 - x0, y1 - y0});
    }
}

}  // namespace engine
