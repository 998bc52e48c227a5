#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/focus.h"
#include "engine/input.h"
#include "engine/nine_slice.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

double g_fixed_ui_scale = 0.0;
double g_ui_scale_factor = 1.0;

// Widgets drawn from an image that may be missing draw nothing rather than failing.
const Texture* texture_of(Canvas& canvas, const std::string& asset) {
    return asset.empty() ? nullptr : canvas.textures().get(asset);
}

int to_pixels(double ui, double scale) {
    return static_cast<int>(std::lround(std::max(ui * scale, 0.0)));
}

// The text of a label or caption placed inside a box by alignment.
Rect place(Vec2 block, Vec2 box, HAlign h, VAlign v) {
    const double x = h == HAlign::Left     ? 0.0
                     : h == HAlign::Center ? (box.x - block.x) * 0.5
                                           : box.x - block.x;
    const double y = v == VAlign::Top ? 0.0 : v == VAlign::Center ? (box.y - block.y) * 0.5 : box.y - block.y;
    return {x, y, block.x, block.y};
}

}  // namespace

double ui_scale_for(Vec2 screen) {
    if (!(screen.x > 0) || !(screen.y > 0)) return 1.0;
    const double s = std::min(screen.x / kUiDesignSize.x, screen.y / kUiDesignSize.y);
    return std::clamp(s, 0.25, 8.0);
}

double ui_scale() {
    return (g_fixed_ui_scale > 0 ? g_fixed_ui_scale : ui_scale_for(visible_screen_size())) * g_ui_scale_factor;
}

void set_ui_scale_factor(double factor) {
    g_ui_scale_factor = std::isfinite(factor) ? std::clamp(factor, 0.25, 4.0) : 1.0;
}

double ui_scale_factor() {
    return g_ui_scale_factor;
}

void set_ui_scale(double scale) {
    g_fixed_ui_scale = (scale > 0 && std::isfinite(scale)) ? scale : 0.0;
}

Vec2 UiRoot::size() const {
    return visible_screen_size() / ui_scale();
}

void UiRoot::update() {
    const double s = ui_scale();
    scale = {s, s};
}

// --- Widget ---

Color Widget::effective_tint() const {
    Color c = tint;
    for (const Node* n = parent(); n && n->as_node2d(); n = n->parent()) {
        if (const auto* w = dynamic_cast<const Widget*>(n)) c = c * w->tint;
    }
    return c;
}

bool Widget::contains_screen_point(Vec2 screen) const {
    if (!is_visible_in_tree()) return false;
    return local_rect().contains(to_local(screen)) && inside_parent_clips(*this, screen);
}

bool inside_parent_clips(const Node2D& node, Vec2 screen) {
    for (const Node* n = node.parent(); n != nullptr; n = n->parent()) {
        const Node2D* p = n->as_node2d();
        if (p == nullptr) break;  // the screen layer: clips end here
        if (const std::optional<Rect> clip = p->child_clip()) {
            if (!clip->contains(p->to_local(screen))) return false;
        }
    }
    return true;
}

double Widget::pixel_scale() const {
    const double s = std::abs(global_scale().y);
    return s > 0 && std::isfinite(s) ? s : 1.0;
}

Vec2 Widget::preferred_size() const {
    const Vec2 c = content_size();
    return {std::max(min_size.x, c.x), std::max(min_size.y, c.y)};
}

Vec2 Widget::preferred_size_for_width(double width) const {
    const Vec2 c = content_size_for_width(width);
    return {std::max(min_size.x, c.x), std::max(min_size.y, c.y)};
}

void Widget::input(const InputEvent& event) {
    const bool pointer_press =
        event.type == InputType::TouchPress || event.type == InputType::MouseButtonPress;
    if (modal && pointer_press && is_visible_in_tree() && tree()) tree()->set_input_as_handled();
}

// --- FlatFill ---

FlatFill::FlatFill() = default;
FlatFill::~FlatFill() = default;

void FlatFill::draw(Canvas& canvas, const Rect& local, Color color) {
    if (local.w <= 0 || local.h <= 0) return;
    const Transform2D& t = canvas.node_transform();
    const bool upright = t.x.y == 0 && t.y.x == 0 && t.x.x > 0 && t.y.y > 0;
    if (color.a8() == 255 || color.a8() == 0 || canvas.in_world_layer() || !upright) {
        canvas.fill_rect(local, color);
        return;
    }
    // The copy lands on the pixels SDL gives the box: its sides' fractions dropped.
    const double w = local.w * t.x.x, h = local.h * t.y.y;
    constexpr double kMaxSide = 16384;
    if (!(w >= 1 && h >= 1 && w < kMaxSide && h < kMaxSide)) {
        canvas.fill_rect(local, color);
        return;
    }
    const int pw = static_cast<int>(w), ph = static_cast<int>(h);
    const std::uint32_t rgb = std::uint32_t{color.r8()} << 16 | std::uint32_t{color.g8()} << 8 | color.b8();
    if (!texture_ || !canvas.owns(*texture_) || rgb_ != rgb || texture_->width() != pw || texture_->height() != ph) {
        texture_.reset();
        struct Free {
            void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
        };
        std::unique_ptr<SDL_Surface, Free> pixels(
            SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGB888));
        if (pixels) {
            SDL_FillRect(pixels.get(), nullptr, SDL_MapRGB(pixels->format, color.r8(), color.g8(), color.b8()));
            texture_ = canvas.make_texture(*pixels);
        }
        rgb_ = rgb;
        ++made_;
    }
    if (!texture_ || texture_->has_alpha()) {
        canvas.fill_rect(local, color);
        return;
    }
    canvas.draw_texture(*texture_, std::nullopt, {local.x, local.y, pw / t.x.x, ph / t.y.y},
                        Color{1, 1, 1, color.a});
}

// --- Panel ---

void Panel::draw(Canvas& canvas) const {
    const Color t = effective_tint();
    if (const Texture* tex = texture_of(canvas, texture)) {
        canvas.draw_texture(*tex, std::nullopt, local_rect(), t);
    } else {
        // Also where the image is missing, so the panel is still there.
        fill_.draw(canvas, local_rect(), color * t);
    }
    if (border_width > 0 && border_color.a > 0)
        canvas.draw_rect(local_rect(), border_color * t, border_width);
}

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
    if (s.texture && s.build == builds_ && s.color == color && s.dx == dx && s.dy == dy && canvas.owns(*s.texture))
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

int Label::pixel_font(double scale) const {
    const int font = std::max(1, to_pixels(font_size, scale));
    if (!shrink_to_fit || text.empty() || !(size.x > 0) || !(size.y > 0)) return font;
    Fit want;
    want.text = text;
    want.font = font;
    want.width = std::max(1, to_pixels(size.x, scale));
    want.height = std::max(1, to_pixels(size.y, scale));
    want.least = std::min(font, std::max(1, to_pixels(min_font_size, scale)));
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

TextCache::Key Label::key(double scale) const {
    const bool wrapping = wrap && size.x > 0;
    return {text, pixel_font(scale), wrapping ? std::max(1, to_pixels(size.x, scale)) : 0, h_align};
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

// --- BaseButton ---

bool BaseButton::hit(Vec2 screen) const {
    if (!is_visible_in_tree()) return false;
    const Vec2 s = hit_size();
    return Rect{0, 0, s.x, s.y}.contains(to_local(screen)) && inside_parent_clips(*this, screen);
}

void BaseButton::input(const InputEvent& event) {
    std::optional<int> pointer;
    if (event.type == InputType::TouchPress || event.type == InputType::TouchRelease) {
        pointer = event.index;
    } else if (event.is_mouse_button() && event.button == kMouseLeft) {
        pointer = -1;
    }
    if (!pointer) {
        Widget::input(event);
        return;
    }
    if (event.is_pressed()) {
        if (disabled || !hit(event.position)) {
            Widget::input(event);
            return;
        }
        // Taken even when another pointer holds the button already: the desktop's left click comes
        // as a mouse press and as the first finger, and neither may reach what lies beneath.
        if (consume_press && tree()) tree()->set_input_as_handled();
        if (down_pointer_) return;
        down_pointer_ = pointer;
        if (focusable) grab_focus(false);
        if (action_on_press) pressed.emit();
    } else if (down_pointer_ == pointer) {
        down_pointer_.reset();
        if (!action_on_press && !disabled && hit(event.position)) pressed.emit();
    }
}

// --- ImageButton ---

const std::string& ImageButton::current_face() const {
    if (disabled && !texture_disabled.empty()) return texture_disabled;
    if (is_down() && !texture_pressed.empty()) return texture_pressed;
    return texture_normal;
}

Vec2 ImageButton::hit_size() const {
    return (size.x > 0 || size.y > 0) ? size : texture_size_;
}

void ImageButton::draw(Canvas& canvas) const {
    const std::string& face = current_face();
    const Texture* tex = texture_of(canvas, face);
    if (!tex) return;
    if (&face == &texture_normal)
        texture_size_ = tex->size();
    else if (const Texture* normal = texture_of(canvas, texture_normal))
        texture_size_ = normal->size();
    Color t = effective_tint();
    if (disabled && texture_disabled.empty())
        t = t * Color{0.5f, 0.5f, 0.5f, 1.0f};
    else if (is_down() && texture_pressed.empty())
        t = t * Color{0.7f, 0.7f, 0.7f, 1.0f};
    const Vec2 s = hit_size();
    canvas.draw_texture(*tex, std::nullopt, Rect{0, 0, s.x, s.y}, t);
    if (shows_focus()) canvas.draw_rect(Rect{-3, -3, s.x + 6, s.y + 6}, kFocusRing * t, 3);
}

// --- TextButton ---

TextButton::TextButton() : BaseButton("TextButton"), cache_(std::make_unique<TextCache>()) {}
TextButton::TextButton(std::string name, std::string text_)
    : BaseButton(std::move(name)), text(std::move(text_)), cache_(std::make_unique<TextCache>()) {}
TextButton::~TextButton() = default;

Vec2 TextButton::content_size() const {
    if (text.empty()) return padding * 2.0;
    scale_ = pixel_scale();
    const TextCache::Key key{text, std::max(1, to_pixels(font_size, scale_)), 0, HAlign::Center};
    return cache_->pixel_size(key) / scale_ + padding * 2.0;
}

void TextButton::draw(Canvas& canvas) const {
    const Color t = effective_tint();
    const Color back = disabled ? disabled_color : is_down() ? pressed_color : color;
    const Texture* box = texture_of(canvas, texture);
    if (box != nullptr) {
        draw_nine_slice(canvas, *box, local_rect(), slice, slice_size, back * t);
    } else {
        fill_.draw(canvas, local_rect(), back * t);
    }
    if (shows_focus()) canvas.draw_rect(local_rect().grown(3), kFocusRing * t, 3);
    const double gs = std::abs(global_scale().y);
    const double s = gs > 0 ? gs : 1.0;
    scale_ = s;
    if (text.empty()) return;
    const TextCache::Key key{text, std::max(1, to_pixels(font_size, s)), 0, HAlign::Center};
    const Texture* tex = cache_->texture(key, canvas);
    if (!tex) return;
    const Vec2 block = cache_->pixel_size(key) / s;
    canvas.draw_texture(*tex, std::nullopt, place(block, size, HAlign::Center, VAlign::Center),
                        text_color * t);
}

// --- Picture ---

void Picture::draw(Canvas& canvas) const {
    const Texture* tex = texture_of(canvas, texture);
    if (!tex || size.x <= 0 || size.y <= 0 || tex->width() <= 0 || tex->height() <= 0) return;
    const Color t = effective_tint();
    const double iw = tex->width(), ih = tex->height();
    switch (fit) {
        case Fit::stretch:
            canvas.draw_texture(*tex, std::nullopt, local_rect(), t);
            return;
        case Fit::contain: {
            const double k = std::min(size.x / iw, size.y / ih);
            const Vec2 s{iw * k, ih * k};
            canvas.draw_texture(*tex, std::nullopt, {(size.x - s.x) / 2, (size.y - s.y) / 2, s.x, s.y}, t);
            return;
        }
        case Fit::cover: {
            // The part of the image with the box's shape, from its middle.
            const double k = std::max(size.x / iw, size.y / ih);
            const Vec2 part{size.x / k, size.y / k};
            canvas.draw_texture(*tex, Rect{(iw - part.x) / 2, (ih - part.y) / 2, part.x, part.y}, local_rect(), t);
            return;
        }
    }
}

// --- ProgressBar ---

double ProgressBar::fraction() const {
    const double range = max_value - min_value;
    if (!(range > 0) || !std::isfinite(range)) return 0.0;
    const double f = (value - min_value) / range;
    if (std::isnan(f)) return 0.0;
    return std::clamp(f, 0.0, 1.0);
}

Rect ProgressBar::fill_rect() const {
    const double f = fraction();
    const double w = size.x, h = size.y;
    switch (fill) {
        case Fill::LeftToRight:
            return {0, 0, w * f, h};
        case Fill::RightToLeft:
            return {w * (1 - f), 0, w * f, h};
        case Fill::TopToBottom:
            return {0, 0, w, h * f};
        case Fill::BottomToTop:
            return {0, h * (1 - f), w, h * f};
    }
    return {};
}

void ProgressBar::draw(Canvas& canvas) const {
    const Color t = effective_tint();
    if (const Texture* back = texture_of(canvas, back_texture)) {
        canvas.draw_texture(*back, std::nullopt, local_rect(), t);
    } else {
        canvas.fill_rect(local_rect(), back_color * t);
    }
    const Rect part = fill_rect();
    if (part.w <= 0 || part.h <= 0) return;
    if (const Texture* tex = texture_of(canvas, fill_texture)) {
        // The image covers the whole bar; only the filled part of it shows.
        const double kx = size.x > 0 ? tex->width() / size.x : 0.0;
        const double ky = size.y > 0 ? tex->height() / size.y : 0.0;
        const Rect region{part.x * kx, part.y * ky, part.w * kx, part.h * ky};
        canvas.draw_texture(*tex, region, part, t);
    } else {
        canvas.fill_rect(part, fill_color * t);
    }
}

}  // namespace engine
