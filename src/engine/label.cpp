#include "engine/label.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/widget_paint.h"

namespace engine {

using widget_paint::place;
using widget_paint::to_pixels;

// --- TextCache ---

TextCache::TextCache() = default;
TextCache::~TextCache() = default;

void TextCache::rebuild(const Key& key) {
    key_ = key;
    texture_.reset();
    surface_ = render_text(key.text, key.pixel_size, key.wrap, key.align);
    size_ = surface_ ? Vec2{double(surface_->w), double(surface_->h)} : Vec2{0, 0};
    ++builds_;
}

Vec2 TextCache::pixel_size(const Key& key) {
    if (!key_ || !(*key_ == key)) rebuild(key);
    return size_;
}

SDL_Surface* TextCache::surface(const Key& key) {
    if (!surface_ && size_.x > 0) {
        // The surface was let go after upload; a new canvas or a new shadow needs it again.
        surface_ = render_text(key.text, key.pixel_size, key.wrap, key.align);
    }
    return surface_.get();
}

const Texture* TextCache::texture(const Key& key, Canvas& canvas) {
    if (!key_ || !(*key_ == key)) rebuild(key);
    if (texture_ && canvas.owns(*texture_)) return texture_.get();
    SDL_Surface* pixels = surface(key);
    if (pixels == nullptr) return nullptr;
    texture_ = canvas.make_texture(*pixels);
    if (texture_) surface_.reset();
    return texture_.get();
}

const Texture* TextCache::shadowed_texture(const Key& key, SDL_Color shadow, int dx, int dy, Canvas& canvas) {
    if (!key_ || !(*key_ == key)) rebuild(key);
    const Uint32 color = Uint32{shadow.r} << 24 | Uint32{shadow.g} << 16 | Uint32{shadow.b} << 8 | shadow.a;
    Shadowed& s = shadowed_;
    if (s.texture && s.build == builds_ && s.color == color && s.dx == dx && s.dy == dy &&
        canvas.owns(*s.texture))
        return s.texture.get();
    s.texture.reset();
    SDL_Surface* pixels = surface(key);
    if (pixels == nullptr) return nullptr;
    SurfacePtr both = with_shadow(*pixels, shadow, dx, dy);
    if (!both) return nullptr;
    s = Shadowed{builds_, color, dx, dy, canvas.make_texture(*both)};
    // The plain text goes on being drawn from its texture, when it has one for this canvas.
    if (s.texture && texture_ && canvas.owns(*texture_)) surface_.reset();
    return s.texture.get();
}

// --- Label ---

Label::Label() : Widget("Label"), cache_(std::make_unique<TextCache>()) {}
Label::Label(std::string name, std::string text_)
    : Widget(std::move(name)), text(std::move(text_)), cache_(std::make_unique<TextCache>()) {}
Label::~Label() = default;

int Label::pixel_font(double at_scale) const {
    // On a phone no text is smaller than a reader can read.
    const int font = std::max({1, to_pixels(font_size, at_scale), least_text_pixels()});
    if (!shrink_to_fit || text.empty() || !(size.x > 0) || !(size.y > 0)) return font;
    Fit want;
    want.text = text;
    want.font = font;
    want.width = std::max(1, to_pixels(size.x, at_scale));
    want.height = std::max(1, to_pixels(size.y, at_scale));
    // On a phone no smaller than a reader can read, even where the text then overflows its box.
    want.least = std::min(font, std::max({to_pixels(min_font_size, at_scale), least_text_pixels()}));
    want.wrap = wrap ? want.width : 0;
    if (want == fit_) return fit_.fitted;
    // Measured once for each text and box: the largest size whose block fits, else the least. The full
    // size is laid out through the label's own cache, so a text that fits (a line being typed) costs
    // nothing more than drawing it does.
    int px = font;
    const Vec2 full = cache_->pixel_size({text, font, want.wrap, h_align});
    if (full.x > want.width || full.y > want.height) {
        for (--px; px > want.least; --px) {
            const SurfacePtr block = render_text(text, px, want.wrap, h_align);
            if (block == nullptr || (block->w <= want.width && block->h <= want.height)) break;
        }
        px = std::max(px, want.least);
    }
    want.fitted = px;
    fit_ = std::move(want);
    return fit_.fitted;
}

TextCache::Key Label::key(double at_scale) const {
    const bool wrapping = wrap && size.x > 0;
    return {text, pixel_font(at_scale), wrapping ? std::max(1, to_pixels(size.x, at_scale)) : 0, h_align};
}

Vec2 Label::text_size() const {
    scale_ = pixel_scale();
    return cache_->pixel_size(key(scale_)) / scale_;
}

double Label::drawn_font_size() const {
    const double s = pixel_scale();
    return pixel_font(s) / s;
}

Vec2 Label::content_size_for_width(double width) const {
    if (text.empty()) return {0, 0};
    if (!wrap || !(width > 0)) return text_size();
    scale_ = pixel_scale();
    TextCache::Key k = key(scale_);
    k.wrap = std::max(1, to_pixels(width, scale_));
    return cache_->pixel_size(k) / scale_;
}

Rect Label::text_rect() const {
    const Vec2 block = text_size();
    if (size.x <= 0 && size.y <= 0) return {0, 0, block.x, block.y};
    return place(block, size, h_align, v_align);
}

void Label::draw(Canvas& canvas) const {
    const double s = std::abs(global_scale().y);
    scale_ = s > 0 ? s : 1.0;
    if (text.empty()) return;
    const Color t = effective_tint();
    const Rect r = text_rect();
    if (shadow_color.a > 0) {
        // The letters and their shadow as one picture: a single copy that a software renderer blends
        // without a tint, where two copies, one of them tinted, cost it about three times as much. The
        // tint then colours the shadow too, which only a black shadow or a white tint leaves unseen; and
        // a translucent tint would fade the letters' cover over the shadow.
        const bool black = shadow_color.r8() == 0 && shadow_color.g8() == 0 && shadow_color.b8() == 0;
        const bool white = t.r8() == 255 && t.g8() == 255 && t.b8() == 255;
        if (t.a8() == 255 && (black || white)) {
            const int dx = static_cast<int>(std::lround(shadow_offset.x * scale_));
            const int dy = static_cast<int>(std::lround(shadow_offset.y * scale_));
            const SDL_Color sc{shadow_color.r8(), shadow_color.g8(), shadow_color.b8(), shadow_color.a8()};
            if (const Texture* both = cache_->shadowed_texture(key(scale_), sc, dx, dy, canvas)) {
                const Rect at{r.x - std::max(0, -dx) / scale_, r.y - std::max(0, -dy) / scale_,
                              both->width() / scale_, both->height() / scale_};
                canvas.draw_texture(*both, std::nullopt, at, t);
            }
            return;
        }
    }
    const Texture* tex = cache_->texture(key(scale_), canvas);
    if (!tex) return;
    if (shadow_color.a > 0) {
        const Rect behind{r.x + shadow_offset.x, r.y + shadow_offset.y, r.w, r.h};
        canvas.draw_texture(*tex, std::nullopt, behind, shadow_color * Color{1, 1, 1, t.a});
    }
    canvas.draw_texture(*tex, std::nullopt, r, t);
}

}  // namespace engine
