// Pictures laid straight on a software renderer's pixels.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/canvas.h"
#include "engine/pixel_over.h"
#include "engine/pixel_turn.h"

namespace engine {

namespace {

// The format of a premultiplied picture for an output of format `out` (alpha in the byte the output
// leaves unused), and where its alpha lies; none for outputs of other layouts.
struct PictureFormat {
    std::uint32_t format;
    int alpha_shift;
};
std::optional<PictureFormat> picture_format_for(std::uint32_t out) {
    switch (out) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888:
            return PictureFormat{SDL_PIXELFORMAT_ARGB8888, 24};
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888:
            return PictureFormat{SDL_PIXELFORMAT_ABGR8888, 24};
        default:
            return std::nullopt;
    }
}

void free_surface(SDL_Surface* s) {
    SDL_FreeSurface(s);
}

}  // namespace

bool Canvas::output_area(const SDL_Surface& out, SDL_Rect& area) const {
    area = SDL_Rect{0, 0, out.w, out.h};
    if (!SDL_RenderIsClipEnabled(renderer_)) return true;
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    return SDL_IntersectRect(&area, &clip, &area) == SDL_TRUE;
}

SDL_Surface* Canvas::direct_output() const {
    if (renderer_ == nullptr || !software_ || SDL_GetRenderTarget(renderer_) != nullptr) return nullptr;
    SDL_Surface* out = output_surface_;
    if (out == nullptr) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        if (window == nullptr) return nullptr;
        out = SDL_GetWindowSurface(window);
    }
    if (out == nullptr || (out->pixels == nullptr && !SDL_MUSTLOCK(out))) return nullptr;
    // The renderer must be drawing on exactly these pixels, one to one.
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow != out->w || oh != out->h) return nullptr;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    if (sx != 1 || sy != 1 || viewport.x != 0 || viewport.y != 0 || viewport.w != ow || viewport.h != oh)
        return nullptr;
    return out;
}

std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> Canvas::make_output_picture(SDL_Surface& source, int w,
                                                                                 int h) const {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> none(nullptr, free_surface);
    const SDL_Surface* out = direct_output();
    if (out == nullptr || w <= 0 || h <= 0) return none;
    const std::optional<PictureFormat> f = picture_format_for(out->format->format);
    if (!f) return none;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> converted(
        SDL_ConvertSurfaceFormat(&source, f->format, 0), free_surface);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, f->format), free_surface);
    if (!converted || !picture) return none;
    SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_NONE);
    const bool same_size = converted->w == w && converted->h == h;
    if ((same_size ? SDL_BlitSurface(converted.get(), nullptr, picture.get(), nullptr)
                   : SDL_SoftStretchLinear(converted.get(), nullptr, picture.get(), nullptr)) != 0)
        return none;
    if (SDL_PremultiplyAlpha(w, h, f->format, picture->pixels, picture->pitch, f->format, picture->pixels,
                             picture->pitch) != 0)
        return none;
    return picture;
}

bool Canvas::overlay_picture(const SDL_Surface& picture, int x, int y) {
    if (world_layer_ && !(frame_tint_ == Color::white())) return false;  // the world's tint would not apply
    SDL_Surface* out = direct_output();
    if (out == nullptr) return false;
    const std::optional<PictureFormat> f = picture_format_for(out->format->format);
    if (!f || picture.format == nullptr || picture.format->format != f->format || picture.pixels == nullptr)
        return false;
    SDL_Rect area{};
    if (!output_area(*out, area)) return true;
    const SDL_Rect placed{x, y, picture.w, picture.h};
    SDL_Rect hit{};
    if (!SDL_IntersectRect(&area, &placed, &hit)) return true;
    // What the renderer still holds queued goes on the pixels first.
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                static_cast<std::ptrdiff_t>(hit.y) * out->pitch) +
               hit.x;
    const auto* from =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture.pixels) +
                                               static_cast<std::ptrdiff_t>(hit.y - y) * picture.pitch) +
        (hit.x - x);
    over_pixels(to, out->pitch, from, picture.pitch, hit.w, hit.h, f->alpha_shift);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    return true;
}

bool Canvas::draw_direct(const Texture& texture, const SDL_Rect& src, const Rect& dest, const Transform2D& m,
                         Color color, bool flip_h, bool flip_v) {
    // While draws are recorded, SDL draws them: the record must hold every picture as SDL is asked for it.
    if (record_ != nullptr || dest.w == 0 || dest.h == 0 || src.w <= 0 || src.h <= 0) return false;
    SDL_Surface* out = direct_output();
    if (out == nullptr) return false;
    const std::optional<PictureFormat> f = picture_format_for(out->format->format);
    if (!f || f->alpha_shift != 24) return false;
    // Where the picture reaches on the output, a pixel more each way, within the output and its clip.
    const Rect reach = transformed_bounds(m, dest);
    SDL_Rect area{};
    if (!output_area(*out, area)) return true;
    const auto bound = [](double v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    };
    const int x0 = bound(std::floor(reach.x) - 1, area.x, area.x + area.w);
    const int x1 = bound(std::ceil(reach.right()) + 1, area.x, area.x + area.w);
    const int y0 = bound(std::floor(reach.y) - 1, area.y, area.y + area.h);
    const int y1 = bound(std::ceil(reach.bottom()) + 1, area.y, area.y + area.h);
    if (x0 >= x1 || y0 >= y1) return true;
    const double det = m.x.x * m.y.y - m.x.y * m.y.x;
    if (!std::isfinite(det) || std::abs(det) < 1e-12) return true;  // flat: nothing shows
    // The region must lie in the picture (SDL clips it likewise).
    SDL_Rect region = src;
    const SDL_Rect whole{0, 0, texture.width(), texture.height()};
    if (!SDL_IntersectRect(&region, &whole, &region)) return true;
    if (region.w >= 32768 || region.h >= 32768) return false;  // beyond the pass's fixed-point reach
    const SDL_Surface* pixels = textures_.transformed().pixels(texture, f->format);
    if (pixels == nullptr) return false;

    // Output point -> local point -> picture point (within the region, mirrored as asked).
    const Transform2D inv = m.affine_inverse();
    const double ku = src.w / dest.w, kv = src.h / dest.h;
    PictureMap map{inv.x.x * ku, inv.y.x * ku, (inv.origin.x - dest.x) * ku - (region.x - src.x),
                   inv.x.y * kv, inv.y.y * kv, (inv.origin.y - dest.y) * kv - (region.y - src.y)};
    if (flip_h) map = {-map.ux, -map.uy, src.w - map.u0 - 2.0 * (region.x - src.x), map.vx, map.vy, map.v0};
    if (flip_v) map = {map.ux, map.uy, map.u0, -map.vx, -map.vy, src.h - map.v0 - 2.0 * (region.y - src.y)};
    // The tint as byte multipliers in the picture's layout: colours carry the alpha too (premultiplied).
    const std::uint32_t ta = color.a8();
    const auto ch = [ta](std::uint32_t c) { return (c * ta + 127) / 255; };
    const std::uint32_t r = ch(color.r8()), g = ch(color.g8()), b = ch(color.b8());
    const std::uint32_t tint = f->format == SDL_PIXELFORMAT_ARGB8888 ? (ta << 24 | r << 16 | g << 8 | b)
                                                                     : (ta << 24 | b << 16 | g << 8 | r);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture.sdl(), &mode);

    // What the renderer still holds queued goes on the pixels first.
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    const auto* from =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels->pixels) +
                                               static_cast<std::ptrdiff_t>(region.y) * pixels->pitch) +
        region.x;
    turned_over_pixels(static_cast<std::uint32_t*>(out->pixels), out->pitch, x0, y0, x1, y1, from,
                       pixels->pitch, region.w, region.h, map, tint, f->alpha_shift,
                       mode != SDL_ScaleModeNearest);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    return true;
}

}  // namespace engine
