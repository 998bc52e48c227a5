/*
 * Turns mouse and touch events into presses and paints an image or a captioned box to match.
 * input() claims one pointer at the press and lets go at that pointer's release; both draw()
 * methods read the same state through is_down(). For an image button hit_size() ties the two
 * halves together, since the box it is drawn in is also the box that takes presses.
 */
#include "engine/buttons.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/nine_slice.h"
#include "engine/scene_tree.h"
#include "engine/widget_paint.h"

namespace engine {

using widget_paint::place;
using widget_paint::texture_of;
using widget_paint::to_pixels;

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
        // Handlers run here while is_down() is already true; the later release then fires nothing.
        if (action_on_press) pressed.emit();
    } else if (down_pointer_ == pointer) {
        // Only the pointer that began the press ends it: with finger 0 holding, lifting finger 1
        // changes nothing. Cleared before the signal, so handlers see the button up, and cleared
        // even when the release lands outside.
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
    // One positive side is enough to use size as it stands: (80, 0) stays 80 by 0.
    return (size.x > 0 || size.y > 0) ? size : texture_size_;
}

void ImageButton::draw(Canvas& canvas) const {
    const std::string& face = current_face();
    const Texture* tex = texture_of(canvas, face);
    if (!tex) return;
    // Comparing addresses tells which member was chosen even if two paths are equal. The size kept
    // is the normal image's, so a pressed face of another size does not resize the button.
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
    // The border is drawn inwards from its rectangle, so for a 100x40 button a 106x46 one puts the
    // ring just outside.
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
    // The caption is measured in screen pixels: 200 of them at scale 2 make 100 ui pixels, plus 24
    // on each side gives 148.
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
    // A scale of zero would break the division below, so 1 stands in.
    const double s = gs > 0 ? gs : 1.0;
    scale_ = s;
    if (text.empty()) return;
    const TextCache::Key key{text, std::max(1, to_pixels(font_size, s)), 0, HAlign::Center};
    const Texture* tex = cache_->texture(key, canvas);
    if (!tex) return;
    const Vec2 block = cache_->pixel_size(key) / s;
    // Centred on the full size; padding plays no part here.
    canvas.draw_texture(*tex, std::nullopt, place(block, size, HAlign::Center, VAlign::Center),
                        text_color * t);
}

}  // namespace engine
