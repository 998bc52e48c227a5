#include "engine/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/pixel_blend.h"
#include "engine/scene_tree.h"
#include "engine/sprite.h"

namespace engine {

namespace {

SDL_Color to_sdl(Color c) {
    return {c.r8(), c.g8(), c.b8(), c.a8()};
}

SDL_FPoint to_fpoint(Vec2 p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Zoom 0 would make the view singular; keep its sign and a tiny size instead.
double safe_zoom(double z) {
    constexpr double kMin = 1e-6;
    if (std::abs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}

// A mapped rectangle as SDL's copy-with-rotation wants it: an upright box with flips and a turn
// about the node's origin.
struct Placement {
    SDL_FRect dst;
    SDL_FPoint pivot;
    double degrees;
    bool flip_h;
    bool flip_v;
};

// False when the map shears (a non-uniform parent scale under a turn); SDL's copy cannot show that.
bool place(const Transform2D& m, const Rect& dest, Placement& out) {
    const double lx = m.x.length(), ly = m.y.length();
    if (lx <= 0 || ly <= 0) return false;
    const double dot = m.x.x * m.y.x + m.x.y * m.y.y;
    if (std::abs(dot) > 1e-9 * lx * ly) return false;
    const double det = m.x.x * m.y.y - m.x.y * m.y.x;
    double angle = std::atan2(m.x.y, m.x.x);
    double sx = lx;
    double sy = det / lx;
    // A half turn with both axes flipped is the same picture; keep whichever turn is smaller, so plain
    // mirrored sprites stay on the renderer's fast unrotated path.
    if (std::abs(angle) > std::numbers::pi / 2) {
        angle += angle > 0 ? -std::numbers::pi : std::numbers::pi;
        sx = -sx;
        sy = -sy;
    }
    const double x0 = sx * dest.x, x1 = sx * (dest.x + dest.w);
    const double y0 = sy * dest.y, y1 = sy * (dest.y + dest.h);
    const double qx = std::min(x0, x1), qy = std::min(y0, y1);
    out.dst = {static_cast<float>(m.origin.x + qx), static_cast<float>(m.origin.y + qy),
               static_cast<float>(std::abs(x1 - x0)), static_cast<float>(std::abs(y1 - y0))};
    out.pivot = {static_cast<float>(-qx), static_cast<float>(-qy)};
    out.degrees = angle * 180.0 / std::numbers::pi;
    out.flip_h = sx < 0;
    out.flip_v = sy < 0;
    return true;
}

// What the draw walk needs to know of a node's class, found once per class: the walk meets thousands
// of nodes a frame but only a handful of classes, and a dynamic_cast for each node would cost more than
// drawing some of them.
struct ClassFacts {
    bool camera = false;  // a Camera: the view may hang on it
    bool draws = true;    // its draw() may draw something
};
ClassFacts facts_of(const Node2D& n) {
    static std::vector<std::pair<const std::type_info*, ClassFacts>> known;
    const std::type_info& type = typeid(n);
    // The same class nearly always has the same type_info object; comparing names is the slow fallback.
    for (const auto& [t, f] : known)
        if (t == &type) return f;
    for (const auto& [t, f] : known)
        if (*t == type) return f;
    ClassFacts f;
    f.camera = dynamic_cast<const Camera*>(&n) != nullptr;
    // The engine's own classes that only place, collide or look: nothing of theirs is drawn.
    f.draws = !(type == typeid(Node2D) || type == typeid(StaticBody) || type == typeid(Body) ||
                type == typeid(Area) || type == typeid(RayCast) || type == typeid(Camera));
    known.emplace_back(&type, f);
    return known.back().second;
}

}  // namespace

Rect transformed_bounds(const Transform2D& t, const Rect& r) {
    const std::array<Vec2, 4> corners{t.xform({r.x, r.y}), t.xform({r.x + r.w, r.y}),
                                      t.xform({r.x + r.w, r.y + r.h}), t.xform({r.x, r.y + r.h})};
    return Rect::bounding(corners.begin(), corners.end());
}

Canvas::Canvas(SDL_Renderer* renderer, TextureCache::Resolver resolver)
    : renderer_(renderer),
      alive_(std::make_shared<int>(0)),
      textures_(renderer, alive_, std::move(resolver)) {
    clear_view();
    SDL_RendererInfo info{};
    if (renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        use_transformed_ = software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        premade_layers_ = software_;
    }
}

Canvas::~Canvas() = default;

std::unique_ptr<Texture> Canvas::make_texture(SDL_Surface& surface) const {
    return Texture::from_surface(renderer_, surface, alive_);
}

std::unique_ptr<Texture> Canvas::make_target(int w, int h, bool opaque) const {
    if (renderer_ == nullptr || w <= 0 || h <= 0) return nullptr;
    SDL_Texture* t = nullptr;
    // An opaque picture in the output's own layout copies without any conversion.
    if (opaque) t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t == nullptr)
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (t == nullptr) return nullptr;
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return std::make_unique<Texture>(t, w, h, !opaque, alive_);
}

bool Canvas::draw_into(Texture& target, const std::function<void()>& paint) {
    return paint_target(target, nullptr, paint);
}

bool Canvas::draw_into_rows(Texture& target, int top, int rows, const std::function<void()>& paint) {
    const int from = std::clamp(top, 0, target.height());
    const int to = std::clamp(top + std::max(rows, 0), from, target.height());
    if (from == to) return renderer_ != nullptr && target.sdl() != nullptr;
    const SDL_Rect band{0, from, target.width(), to - from};
    return paint_target(target, &band, paint);
}

bool Canvas::paint_target(Texture& target, const SDL_Rect* rows, const std::function<void()>& paint) {
    if (renderer_ == nullptr || target.sdl() == nullptr) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, target.sdl()) != 0) return false;
    ++stats_.targets_painted;
    // Its old pixels are gone, and with them any copy made from them.
    textures_.transformed().forget(target);
    const Transform2D node = node_to_layer_;
    const bool world = world_layer_;
    const Transform2D view = view_;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    if (rows != nullptr) {
        // A clear covers the whole target whatever the clip; a fill without blending keeps to the band.
        SDL_RenderSetClipRect(renderer_, rows);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, rows);
    } else {
        SDL_RenderClear(renderer_);
    }
    set_transform(Transform2D{}, false);
    // Copies into a texture are not part of the frame's record: replaying them would draw on the output.
    std::vector<DrawCommand>* record = std::exchange(record_, nullptr);
    if (paint) paint();
    record_ = record;
    if (rows != nullptr) SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    view_ = view;
    set_transform(node, world);
    return true;
}

Vec2 Canvas::output_size() const {
    int w = 0, h = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {0, 0};
    return {static_cast<double>(w), static_cast<double>(h)};
}

void Canvas::set_view(Vec2 center, Vec2 zoom) {
    has_view_ = true;
    view_center_ = center;
    view_zoom_ = {safe_zoom(zoom.x), safe_zoom(zoom.y)};
    const Vec2 half = output_size() * 0.5;
    const double kx = view_scale_ / view_zoom_.x, ky = view_scale_ / view_zoom_.y;
    view_.x = {kx, 0};
    view_.y = {0, ky};
    view_.origin = {half.x - center.x * kx, half.y - center.y * ky};
}

void Canvas::clear_view() {
    has_view_ = false;
    view_zoom_ = {1, 1};
    view_ = Transform2D{};
    view_center_ = output_size() * 0.5;
}

Rect Canvas::visible_world_rect() const {
    const Vec2 out = output_size();
    return transformed_bounds(view_.affine_inverse(), Rect{0, 0, out.x, out.y});
}

void Canvas::set_transform(const Transform2D& node_to_layer, bool world_layer) {
    node_to_layer_ = node_to_layer;
    world_layer_ = world_layer;
}

SDL_BlendMode Canvas::apply_color(const Texture& t, Color c) const {
    SDL_SetTextureColorMod(t.sdl(), c.r8(), c.g8(), c.b8());
    SDL_SetTextureAlphaMod(t.sdl(), c.a8());
    // Blending an opaque picture is wasted work, and in the software renderer the dearest part of a copy.
    const SDL_BlendMode mode = t.has_alpha() || c.a8() < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(t.sdl(), mode);
    return mode;
}

void Canvas::draw_texture(const Texture& texture, const std::optional<Rect>& region, const Rect& dest,
                          Color tint, bool flip_h, bool flip_v) {
    if (texture.sdl() == nullptr || dest.w == 0 || dest.h == 0) return;
    const Color color = effective(tint);
    if (color.a8() == 0) return;
    const Rect src_r = region.value_or(
        Rect{0, 0, static_cast<double>(texture.width()), static_cast<double>(texture.height())});
    const Transform2D m = full_transform();
    const SDL_BlendMode blend = apply_color(texture, color);

    Placement p{};
    if (place(m, dest, p)) {
        const SDL_Rect src{static_cast<int>(std::lround(src_r.x)), static_cast<int>(std::lround(src_r.y)),
                           static_cast<int>(std::lround(src_r.w)), static_cast<int>(std::lround(src_r.h))};
        const bool fh = p.flip_h != flip_h, fv = p.flip_v != flip_v;
        const auto flip =
            static_cast<SDL_RendererFlip>((fh ? SDL_FLIP_HORIZONTAL : 0) | (fv ? SDL_FLIP_VERTICAL : 0));
        const bool upright = std::abs(p.degrees) < 1e-7;
        // SDL's software renderer sizes a copy by dropping the fractions; the ready copy is made to match.
        // Sides beyond any output are left to SDL (and would not fit an int).
        constexpr float kMaxSide = 16384.0f;
        const bool sized = p.dst.w < kMaxSide && p.dst.h < kMaxSide;
        const int w = sized ? static_cast<int>(p.dst.w) : 0, h = sized ? static_cast<int>(p.dst.h) : 0;
        const Texture* ready = nullptr;
        // Where a ready copy's top-left corner goes: where SDL would have put the whole picture, or for
        // a turned one where its middle puts it, rounded down as SDL rounds the middle it turns about.
        float x0 = p.dst.x, y0 = p.dst.y;
        const bool resized = flip != SDL_FLIP_NONE || w != src.w || h != src.h;
        if (use_transformed_ && sized && !upright) {
            const int turn = static_cast<int>(std::lround(p.degrees / TransformCache::turn_step(w, h)));
            if (turn != 0 && draw_direct(texture, src, dest, m, color, flip_h, flip_v)) return;
            if (turn != 0 || resized) ready = textures_.transformed().get(texture, src, w, h, flip, turn);
            const Vec2 middle = m.xform({dest.x + dest.w / 2, dest.y + dest.h / 2});
            const auto corner = [](double mid, int side) {
                return static_cast<float>(std::floor(mid - side / 2.0));
            };
            if (ready != nullptr) {
                x0 = corner(middle.x, ready->width());
                y0 = corner(middle.y, ready->height());
            } else if (turn == 0 && !resized) {
                // Turned by less than a step: the picture itself, upright about its middle.
                const SDL_FRect dst{corner(middle.x, w), corner(middle.y, h), static_cast<float>(w),
                                    static_cast<float>(h)};
                SDL_RenderCopyF(renderer_, texture.sdl(), &src, &dst);
                if (record_ != nullptr)
                    record_->push_back(
                        {texture.sdl(), src, dst, 0.0, {0, 0}, SDL_FLIP_NONE, to_sdl(color), blend});
                return;
            }
        } else if (use_transformed_ && upright && sized && resized) {
            ready = textures_.transformed().get(texture, src, w, h, flip);
            x0 = std::trunc(p.dst.x);
            y0 = std::trunc(p.dst.y);
        }
        if (ready != nullptr) {
            const SDL_BlendMode ready_blend = apply_color(*ready, color);
            const auto copy = [&](const SDL_Rect& part, const SDL_FRect& dst) {
                SDL_RenderCopyF(renderer_, ready->sdl(), &part, &dst);
                if (record_ != nullptr)
                    record_->push_back(
                        {ready->sdl(), part, dst, 0.0, {0, 0}, SDL_FLIP_NONE, to_sdl(color), ready_blend});
            };
            if (ready->visible_parts().empty()) {
                copy(SDL_Rect{0, 0, ready->width(), ready->height()},
                     SDL_FRect{x0, y0, static_cast<float>(ready->width()),
                               static_cast<float>(ready->height())});
            } else {
                // The parts step in whole pixels from the copy's corner.
                for (const SDL_Rect& part : ready->visible_parts()) {
                    if (part.w <= 0 || part.h <= 0) continue;
                    copy(part, SDL_FRect{x0 + static_cast<float>(part.x), y0 + static_cast<float>(part.y),
                                         static_cast<float>(part.w), static_cast<float>(part.h)});
                }
            }
            return;
        }
        if (upright && flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer_, texture.sdl(), &src, &p.dst);
        } else if (draw_direct(texture, src, dest, m, color, flip_h, flip_v)) {
            // SDL's software turn makes a turned copy and frees it at every call; this is one pass.
            return;
        } else {
            SDL_RenderCopyExF(renderer_, texture.sdl(), &src, &p.dst, p.degrees, &p.pivot, flip);
        }
        if (record_ != nullptr)
            record_->push_back({texture.sdl(), src, p.dst, p.degrees, p.pivot, flip, to_sdl(color), blend});
        return;
    }
    // Sheared: two textured triangles carry any affine map exactly.
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    float u0 = static_cast<float>(src_r.x) / tw, u1 = static_cast<float>(src_r.x + src_r.w) / tw;
    float v0 = static_cast<float>(src_r.y) / th, v1 = static_cast<float>(src_r.y + src_r.h) / th;
    if (flip_h) std::swap(u0, u1);
    if (flip_v) std::swap(v0, v1);
    const SDL_Color c = to_sdl(color);
    const std::array<SDL_Vertex, 4> v{
        SDL_Vertex{to_fpoint(m.xform({dest.x, dest.y})), c, {u0, v0}},
        SDL_Vertex{to_fpoint(m.xform({dest.x + dest.w, dest.y})), c, {u1, v0}},
        SDL_Vertex{to_fpoint(m.xform({dest.x + dest.w, dest.y + dest.h})), c, {u1, v1}},
        SDL_Vertex{to_fpoint(m.xform({dest.x, dest.y + dest.h})), c, {u0, v1}},
    };
    // The vertex colour carries the tint here.
    if (apply_color(texture, Color::white()) == SDL_BLENDMODE_NONE && color.a8() < 255) {
        SDL_SetTextureBlendMode(texture.sdl(), SDL_BLENDMODE_BLEND);
    }
    static constexpr std::array<int, 6> kQuad{0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(renderer_, texture.sdl(), v.data(), 4, kQuad.data(), 6);
}

void Canvas::draw_texture(const Texture& texture, Vec2 top_left, Color tint) {
    draw_texture(texture, std::nullopt,
                 Rect{top_left.x, top_left.y, static_cast<double>(texture.width()),
                      static_cast<double>(texture.height())},
                 tint);
}

void Canvas::fill_rect(const Rect& local, Color color) {
    if (renderer_ == nullptr || local.w <= 0 || local.h <= 0) return;
    const Color c = effective(color);
    if (c.a8() == 0) return;
    const Transform2D m = full_transform();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (m.x.y == 0 && m.y.x == 0) {
        const Rect r = transformed_bounds(m, local);
        SDL_SetRenderDrawColor(renderer_, c.r8(), c.g8(), c.b8(), c.a8());
        const SDL_FRect fr{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                           static_cast<float>(r.h)};
        SDL_RenderFillRectF(renderer_, &fr);
        if (record_ != nullptr)
            record_->push_back({nullptr, {}, fr, 0.0, {0, 0}, SDL_FLIP_NONE, to_sdl(c), SDL_BLENDMODE_BLEND});
        return;
    }
    const SDL_Color sc = to_sdl(c);
    const std::array<SDL_Vertex, 4> v{
        SDL_Vertex{to_fpoint(m.xform({local.x, local.y})), sc, {0, 0}},
        SDL_Vertex{to_fpoint(m.xform({local.x + local.w, local.y})), sc, {0, 0}},
        SDL_Vertex{to_fpoint(m.xform({local.x + local.w, local.y + local.h})), sc, {0, 0}},
        SDL_Vertex{to_fpoint(m.xform({local.x, local.y + local.h})), sc, {0, 0}},
    };
    static constexpr std::array<int, 6> kQuad{0, 1, 2, 2, 3, 0};
    SDL_RenderGeometry(renderer_, nullptr, v.data(), 4, kQuad.data(), 6);
}

namespace {

// Where each channel lies in a 32-bit pixel of `f` (as shifts), when all four are whole bytes: red,
// green, blue and the fourth byte (alpha, or unused).
struct ByteLayout {
    int r, g, b, rest;
};
std::optional<ByteLayout> byte_layout(const SDL_PixelFormat& f) {
    if (f.BytesPerPixel != 4 || f.Rloss != 0 || f.Gloss != 0 || f.Bloss != 0) return std::nullopt;
    const std::array<int, 3> rgb{f.Rshift, f.Gshift, f.Bshift};
    int used = 0;
    for (int s : rgb) {
        if (s % 8 != 0 || s > 24) return std::nullopt;
        used |= 1 << (s / 8);
    }
    if (f.Amask != 0 && (f.Aloss != 0 || f.Ashift % 8 != 0)) return std::nullopt;
    int rest = f.Amask != 0 ? f.Ashift : -1;
    for (int s = 0; s < 32 && rest < 0; s += 8)
        if ((used & (1 << (s / 8))) == 0) rest = s;
    if (rest < 0 || (used & (1 << (rest / 8))) != 0) return std::nullopt;
    return ByteLayout{f.Rshift, f.Gshift, f.Bshift, rest};
}

}  // namespace

bool Canvas::tint_rect(const Rect& local, Color color) {
    const Transform2D m = full_transform();
    if (m.x.y != 0 || m.y.x != 0) return false;
    SDL_Surface* out = direct_output();
    if (out == nullptr) return false;
    const std::optional<ByteLayout> layout = byte_layout(*out->format);
    if (!layout) return false;
    if (local.w <= 0 || local.h <= 0) return true;
    const Color c = effective(color);
    const int a = c.a8();
    if (a == 0) return true;

    const Rect r = transformed_bounds(m, local);
    SDL_Rect area{};
    if (!output_area(*out, area)) return true;
    // The pixels whose centres lie inside.
    const auto edge = [](double v) { return static_cast<int>(std::clamp(std::floor(v + 0.5), -1.0, 1e8)); };
    const int x0 = std::max(edge(r.x), area.x), x1 = std::min(edge(r.right()), area.x + area.w);
    const int y0 = std::max(edge(r.y), area.y), y1 = std::min(edge(r.bottom()), area.y + area.h);
    if (record_ != nullptr) {
        const SDL_FRect fr{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                           static_cast<float>(r.h)};
        record_->push_back({nullptr, {}, fr, 0.0, {0, 0}, SDL_FLIP_NONE, to_sdl(c), SDL_BLENDMODE_BLEND});
    }
    if (x0 >= x1 || y0 >= y1) return true;

    // What the renderer still holds queued goes on the pixels first.
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    const std::uint32_t src = std::uint32_t{c.r8()} << layout->r | std::uint32_t{c.g8()} << layout->g |
                              std::uint32_t{c.b8()} << layout->b | std::uint32_t{255} << layout->rest;
    auto* first = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                   static_cast<std::ptrdiff_t>(y0) * out->pitch) +
                  x0;
    blend_pixels(first, x1 - x0, y1 - y0, out->pitch, src, a);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    return true;
}

void Canvas::draw_rect(const Rect& r, Color color, double width) {
    if (r.w <= 0 || r.h <= 0 || width <= 0) return;
    const double t = std::min({width, r.w / 2, r.h / 2});
    fill_rect({r.x, r.y, r.w, t}, color);
    fill_rect({r.x, r.bottom() - t, r.w, t}, color);
    fill_rect({r.x, r.y + t, t, r.h - 2 * t}, color);
    fill_rect({r.right() - t, r.y + t, t, r.h - 2 * t}, color);
}

void Canvas::clear() {
    if (renderer_ == nullptr) return;
    SDL_SetRenderDrawColor(renderer_, clear_color_.r8(), clear_color_.g8(), clear_color_.b8(),
                           clear_color_.a8());
    SDL_RenderClear(renderer_);
}

// A node's own transform; most nodes are not turned, and those need no sine or cosine. The same
// numbers as Node2D::transform(), which gives an exact 1 and 0 for no turn.
Transform2D local_transform(const Node2D& n) {
    if (n.rotation != 0.0) return n.transform();
    Transform2D t;
    t.x = {n.scale.x, 0.0};
    t.y = {0.0, n.scale.y};
    t.origin = n.position;
    return t;
}

void Canvas::visit(const Node& node, const Transform2D& parent, int parent_z, bool drawable, bool world,
                   std::vector<Item>& out, const std::optional<Rect>& clip) {
    Transform2D t;  // a plain node starts its Node2D children afresh, as Node2D::global_transform does
    int z = 0;
    std::optional<Rect> child_clip = clip;
    if (const Node2D* n = node.as_node2d()) {
        t = parent * local_transform(*n);
        z = parent_z + n->z_index;
        drawable = drawable && n->visible;
        const ClassFacts facts = facts_of(*n);
        if (drawable && facts.draws) out.push_back({n, t, z, order_++, clip});
        if (!world && drawable) {
            if (const std::optional<Rect> own = n->child_clip()) {
                Rect r = transformed_bounds(t, *own);
                if (clip) {
                    const double l = std::max(r.x, clip->x), top = std::max(r.y, clip->y);
                    const double right = std::min(r.right(), clip->right());
                    const double bottom = std::min(r.bottom(), clip->bottom());
                    r = {l, top, std::max(0.0, right - l), std::max(0.0, bottom - top)};
                }
                child_clip = r;
            }
        }
        // The view's camera is looked for also under hidden nodes: hiding a body does not blind it.
        if (world && facts.camera) {
            if (const auto* cam = static_cast<const Camera*>(n); cam->is_current()) {
                if (frame_camera_ == nullptr || cam->current_serial() > frame_camera_->current_serial()) {
                    frame_camera_ = cam;
                    frame_camera_center_ = t.origin + cam->offset;
                }
            }
        }
    } else if (world) {
        if (const auto* layer = dynamic_cast<const ScreenLayer*>(&node)) {
            layers_.push_back({layer, order_++});
            return;
        }
        if (const auto* tint = dynamic_cast<const WorldTint*>(&node)) {
            if (frame_world_tint_ == nullptr && tint->visible) frame_world_tint_ = tint;
        }
    }
    for (const auto& child : node.children()) visit(*child, t, z, drawable, world, out, child_clip);
}

void Canvas::draw_items(std::vector<Item>& items, bool world) {
    if (world) {
        // What the view does not meet is dropped before sorting: most of a big world is out of sight,
        // and sorting it would cost more than drawing what is left. Plain sprites, the bulk of a scene,
        // are bounded from the transform the walk already has.
        const Rect seen = visible_world_rect();
        const auto gone = std::remove_if(items.begin(), items.end(), [&](const Item& item) {
            const auto bounds = typeid(*item.node) == typeid(Sprite)
                                    ? static_cast<const Sprite*>(item.node)->bounds_under(item.transform)
                                    : item.node->draw_bounds();
            return bounds && !bounds->intersects(seen);
        });
        stats_.culled += static_cast<int>(items.end() - gone);
        items.erase(gone, items.end());
    }
    // Tree order breaks ties, so an in-place sort gives the stable order without a scratch buffer.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; });
    std::optional<Rect> clipping;  // the clip rectangle set on the renderer right now
    for (const Item& item : items) {
        if (!world && item.clip) {
            // Wholly outside its clipping parent (a row scrolled out of a list): not drawn at all.
            if (item.clip->w <= 0 || item.clip->h <= 0) continue;
            if (const std::optional<Rect> extent = item.node->local_extent()) {
                if (!transformed_bounds(item.transform, *extent).intersects(*item.clip)) {
                    ++stats_.culled;
                    continue;
                }
            }
        }
        if (!world && item.clip != clipping) {
            if (item.clip) {
                const SDL_Rect r{static_cast<int>(std::floor(item.clip->x)),
                                 static_cast<int>(std::floor(item.clip->y)),
                                 static_cast<int>(std::ceil(item.clip->right()) - std::floor(item.clip->x)),
                                 static_cast<int>(std::ceil(item.clip->bottom()) - std::floor(item.clip->y))};
                if (renderer_ != nullptr) SDL_RenderSetClipRect(renderer_, &r);
            } else if (renderer_ != nullptr) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
            clipping = item.clip;
        }
        if (world) {
            ++stats_.world_drawn;
        } else {
            ++stats_.screen_drawn;
        }
        set_transform(item.transform, world);
        item.node->draw(*this);
    }
    if (clipping && renderer_ != nullptr) SDL_RenderSetClipRect(renderer_, nullptr);
}

void Canvas::render_frame(Node& root) {
    draw_frame(root, true);
}

void Canvas::draw_tree(Node& root) {
    draw_frame(root, false);
}

void Canvas::draw_frame(Node& root, bool clear_first) {
    stats_ = {};
    textures_.transformed().next_frame();
    world_items_.clear();
    layers_.clear();
    frame_camera_ = nullptr;
    frame_world_tint_ = nullptr;
    order_ = 0;
    visit(root, Transform2D{}, 0, true, true, world_items_);

    if (frame_camera_ != nullptr) {
        set_view(frame_camera_center_, frame_camera_->zoom);
    } else {
        clear_view();
    }
    // What waited for a frame (pictures' animations) catches up now, for what this frame shows.
    if (SceneTree* tree = root.tree(); tree != nullptr && renderer_ != nullptr)
        tree->prepare_frame(visible_world_rect());
    frame_tint_ = world_tint_ * (frame_world_tint_ != nullptr ? frame_world_tint_->color : Color::white());
    if (clear_first && renderer_ != nullptr) {
        Color c = clear_color_ * frame_tint_;
        c.a = clear_color_.a;
        SDL_SetRenderDrawColor(renderer_, c.r8(), c.g8(), c.b8(), c.a8());
        SDL_RenderClear(renderer_);
    }
    draw_items(world_items_, true);

    std::stable_sort(layers_.begin(), layers_.end(),
                     [](const Layer& a, const Layer& b) { return a.layer->layer < b.layer->layer; });
    for (const Layer& l : layers_) {
        screen_items_.clear();
        for (const auto& child : l.layer->children())
            visit(*child, Transform2D{}, 0, true, false, screen_items_);
        draw_items(screen_items_, false);
    }
    set_transform(Transform2D{}, true);
    frame_camera_ = nullptr;
    frame_world_tint_ = nullptr;
}

BandedTarget::BandedTarget(int w, int h, bool opaque, int bands)
    : w_(w), h_(h), opaque_(opaque), bands_(std::max(bands, 1)) {}

const Texture* BandedTarget::show(Canvas& canvas, std::uint64_t version, const Paint& paint, bool at_once) {
    if (failed_) return nullptr;
    const auto fail = [&]() -> const Texture* {
        failed_ = true;
        shown_texture_.reset();
        next_texture_.reset();
        shown_.reset();
        next_version_.reset();
        return nullptr;
    };
    if (!shown_texture_) {
        shown_texture_ = canvas.make_target(w_, h_, opaque_);
        if (!shown_texture_) return fail();
    }
    if (!shown_ || (at_once && version != *shown_)) {
        // Nothing to show yet, or no time to lose: this one is painted whole.
        if (!canvas.draw_into(*shown_texture_, [&] { paint(version); })) return fail();
        shown_ = version;
        next_version_.reset();
        return shown_texture_.get();
    }
    if (!next_version_ && version != *shown_) {
        next_version_ = version;
        next_band_ = 0;
    }
    if (next_version_) {
        if (!next_texture_) {
            next_texture_ = canvas.make_target(w_, h_, opaque_);
            if (!next_texture_) return fail();
        }
        const std::uint64_t painting = *next_version_;
        // Bands of whole rows, the last one taking what is left.
        const int rows = (h_ + bands_ - 1) / bands_;
        const int top = next_band_ * rows;
        if (!canvas.draw_into_rows(*next_texture_, top, rows, [&] { paint(painting); })) return fail();
        if (++next_band_ >= bands_ || top + rows >= h_) {
            std::swap(shown_texture_, next_texture_);
            shown_ = painting;
            next_version_.reset();
        }
    }
    return shown_texture_.get();
}

}  // namespace engine
