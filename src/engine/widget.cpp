/*
 * Works out how large the interface is drawn and gives widgets their common tint, hit-test and
 * size rules. The scale comes from the visible screen and its pixel ratio unless a fixed one is
 * set; both settings live in file-wide variables read on each ui_scale() call. UiRoot::update()
 * copies the result into the root's scale, so a changed setting reaches the root at its next
 * update. FlatFill draws translucent boxes from a kept opaque texture, falling back to a plain
 * fill.
 */
#include "engine/widget.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/focus.h"
#include "engine/input.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"

namespace engine {

namespace {

double g_fixed_ui_scale = 0.0;
double g_ui_scale_factor = 1.0;

}  // namespace

bool phone_screen(Vec2 screen, double pixel_ratio) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(screen.x > 0) || !(screen.y > 0) || !(pixel_ratio > 0)) return false;
    return std::min(screen.x, screen.y) / pixel_ratio <= kPhoneShortSide;
}

double ui_scale_for(Vec2 screen, double pixel_ratio) {
    if (!(screen.x > 0) || !(screen.y > 0)) return 1.0;
    double s = std::min(screen.x / kUiDesignSize.x, screen.y / kUiDesignSize.y);
    if (phone_screen(screen, pixel_ratio)) s = std::max(s, kPhoneUiScale * pixel_ratio);
    return std::clamp(s, 0.25, 8.0);
}

int least_text_pixels() {
    if (!phone_screen(visible_screen_size(), screen_pixel_ratio())) return 0;
    // The small subtraction keeps rounding noise from costing a pixel: 12.0000000001 gives 12, not
    // 13.
    return static_cast<int>(std::ceil(kPhoneLeastText * screen_pixel_ratio() - 1e-9));
}

double ui_scale() {
    // A fixed scale is still multiplied by the factor but skips the phone limits below.
    if (g_fixed_ui_scale > 0) return g_fixed_ui_scale * g_ui_scale_factor;
    const Vec2 screen = visible_screen_size();
    const double ratio = screen_pixel_ratio();
    const double s = ui_scale_for(screen, ratio) * g_ui_scale_factor;
    if (!phone_screen(screen, ratio)) return s;
    const double least = kPhoneUiScale * ratio;
    // The outer max keeps `most` from falling below `least`, which std::clamp requires; on a very
    // small screen the least scale wins over the room wanted.
    const double most = std::max(least, std::min(screen.x / kPhoneLeastRoom.x, screen.y / kPhoneLeastRoom.y));
    return std::clamp(s, least, most);
}

void set_ui_scale_factor(double factor) {
    g_ui_scale_factor = std::isfinite(factor) ? std::clamp(factor, 0.25, 4.0) : 1.0;
}

double ui_scale_factor() {
    return g_ui_scale_factor;
}

void set_ui_scale(double scale) {
    // Zero stands for "not fixed", so a zero, negative or non-finite scale returns ui_scale() to
    // following the screen.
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
    // Plain Node2D parents are passed through without tinting; the walk ends at the first parent
    // that is not a Node2D.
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
    // The press is taken wherever it lands, with no test against the widget's own box.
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
    // Checked before the casts to int below, as converting an out-of-range double is undefined;
    // NaN fails the test too and gets the plain fill.
    if (!(w >= 1 && h >= 1 && w < kMaxSide && h < kMaxSide)) {
        canvas.fill_rect(local, color);
        return;
    }
    const int pw = static_cast<int>(w), ph = static_cast<int>(h);
    const std::uint32_t rgb = std::uint32_t{color.r8()} << 16 | std::uint32_t{color.g8()} << 8 | color.b8();
    // Alpha is not compared, so a box that only fades keeps its texture; a new colour, whole-pixel
    // size or canvas makes another.
    if (!texture_ || !canvas.owns(*texture_) || rgb_ != rgb || texture_->width() != pw ||
        texture_->height() != ph) {
        texture_.reset();
        struct Free {
            void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
        };
        std::unique_ptr<SDL_Surface, Free> pixels(
            SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGB888));
        if (pixels) {
            SDL_FillRect(pixels.get(), nullptr,
                         SDL_MapRGB(pixels->format, color.r8(), color.g8(), color.b8()));
            texture_ = canvas.make_texture(*pixels);
        }
        rgb_ = rgb;
        ++made_;
    }
    if (!texture_ || texture_->has_alpha()) {
        canvas.fill_rect(local, color);
        return;
    }
    // Dividing by the scale makes the copy one to one: a width of 10.3 at scale 2 is 20.6 pixels,
    // cut to 20, so 10 local units are drawn. The opacity is applied here, over the opaque
    // texture.
    canvas.draw_texture(*texture_, std::nullopt, {local.x, local.y, pw / t.x.x, ph / t.y.y},
                        Color{1, 1, 1, color.a});
}

}  // namespace engine
