/*
 * Lays out, draws and handles input for three setting controls. Input ends in one state change per
 * control (a flip, set_value() or shift()), which updates the field first and then raises the
 * signal, so listeners read the new state. Captions are made at the pixel size they have on screen
 * and divided by the scale again, so layout stays in UI units. Toggle and Choice keep that scale
 * in a mutable field, which measuring and drawing each refresh before they use it.
 */
#include "engine/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/input.h"

namespace engine {
namespace {

// UI units to whole pixels, never below 1: 22 at scale 1.5 gives 33, and 0.3 at scale 1 gives 1
// instead of 0.
int px(double ui, double scale) {
    return std::max(1, static_cast<int>(std::lround(ui * scale)));
}

// The absolute value keeps a mirrored node's scale positive, and a zero scale becomes 1 because
// callers divide by the result.
double draw_scale(const Node2D& n) {
    const double s = std::abs(n.global_scale().y);
    return s > 0 ? s : 1.0;
}

// A caption drawn from `cache` at `box`, aligned by `align` and centred up and down.
void draw_caption(Canvas& canvas, TextCache& cache, const std::string& text, int font_size, double scale,
                  const Rect& box, HAlign align, Color color) {
    if (text.empty()) return;
    const TextCache::Key key{text, px(font_size, scale), 0, HAlign::Left};
    const Texture* tex = cache.texture(key, canvas);
    if (!tex) return;
    // Back from pixels to UI units: at scale 2 a block of 100 by 50 pixels is drawn 50 by 25 units
    // large, which the node's own scale brings back to its pixel size.
    const Vec2 block = cache.pixel_size(key) / scale;
    const double x = align == HAlign::Left     ? box.x
                     : align == HAlign::Center ? box.x + (box.w - block.x) * 0.5
                                               : box.right() - block.x;
    canvas.draw_texture(*tex, std::nullopt, {x, box.y + (box.h - block.y) * 0.5, block.x, block.y}, color);
}

// Measured without laying the text out, so a control can ask every tick for nothing.
Vec2 caption_size(const std::string& text, int font_size, double scale) {
    if (text.empty()) return {0, 0};
    const int p = px(font_size, scale);
    return Vec2{static_cast<double>(text_width(text, p)), static_cast<double>(font_line_height(p))} / scale;
}

constexpr double kSwitchWidth = 56.0;
constexpr double kSwitchHeight = 28.0;
constexpr double kInset = 14.0;

}  // namespace

// --- Toggle ---

Toggle::Toggle(std::string name, std::string text_, bool on_)
    : BaseButton(std::move(name)), text(std::move(text_)), on(on_), cache_(std::make_unique<TextCache>()) {
    // The state flips before the signal goes out, so a listener that reads `on` sees the same
    // value as the argument.
    pressed.connect([this] {
        on = !on;
        toggled.emit(on);
    });
}

Toggle::~Toggle() = default;

Vec2 Toggle::content_size() const {
    scale_ = pixel_scale();
    const Vec2 t = caption_size(text, font_size, scale_);
    // Three insets: left of the caption, between caption and switch, and right of the switch. With
    // an empty caption this gives 56 + 42 = 98 by 28 + 16 = 44.
    return {t.x + kSwitchWidth + 3 * kInset, std::max(t.y, kSwitchHeight) + 16};
}

// Describes the caption wrapped to what the switch and the three insets leave: a width of 300 at
// scale 1 leaves 202 pixels. The room is at least 1, however narrow the control. It reads
// `scale_`, so the caller must have refreshed that first.
TextCache::Key Toggle::caption_key(double width) const {
    const double room = std::max(1.0, width - kSwitchWidth - 3 * kInset);
    return {text, px(font_size, scale_), px(room, scale_), HAlign::Left};
}

Vec2 Toggle::content_size_for_width(double width) const {
    // Called first also for its side effect: it sets `scale_`, which caption_key() and the
    // division below rely on.
    const Vec2 one_line = content_size();
    // A caption that fits keeps its one-line size, which can be narrower than the width offered.
    if (text.empty() || one_line.x <= width) return one_line;
    const Vec2 t = cache_->pixel_size(caption_key(width)) / scale_;
    return {width, std::max(t.y, kSwitchHeight) + 16};
}

void Toggle::draw(Canvas& canvas) const {
    scale_ = draw_scale(*this);
    const Color t = effective_tint();
    canvas.fill_rect(local_rect(), (is_down() ? color * Color{0.8f, 0.8f, 0.8f, 1} : color) * t);
    if (shows_focus()) canvas.draw_rect(local_rect().grown(3), kFocusRing * t, 3);
    const Rect sw{size.x - kInset - kSwitchWidth, (size.y - kSwitchHeight) * 0.5, kSwitchWidth,
                  kSwitchHeight};
    if (!text.empty()) {
        // Wrapped to the room left of the switch.
        const TextCache::Key key = caption_key(size.x);
        // Without a texture only the caption is left out; the switch is still drawn.
        if (const Texture* tex = cache_->texture(key, canvas)) {
            const Vec2 block = cache_->pixel_size(key) / scale_;
            canvas.draw_texture(*tex, std::nullopt, {kInset, (size.y - block.y) * 0.5, block.x, block.y},
                                (disabled ? Color{0.6f, 0.6f, 0.6f, 1} : text_color) * t);
        }
    }
    canvas.fill_rect(sw, (on ? on_color : off_color) * t);
    // The knob is 20 units square with a margin of 4 inside the 56 wide switch, so its left edge
    // sits at 4 when off and at 32 when on.
    const double knob = kSwitchHeight - 8;
    const double kx = on ? sw.right() - 4 - knob : sw.x + 4;
    canvas.fill_rect({kx, sw.y + 4, knob, knob}, Color::white() * t);
}

// --- Slider ---

Slider::Slider(std::string name) : Widget(std::move(name)) {
    focusable = true;
}

double Slider::fraction() const {
    const double range = max_value - min_value;
    // Written as a negated comparison so that a NaN range is caught along with an empty or
    // reversed one, before the division.
    if (!(range > 0)) return 0.0;
    return std::clamp((value - min_value) / range, 0.0, 1.0);
}

// Clamps, rounds to the nearest step counted from `min_value`, then clamps again, because rounding
// can overshoot: from 0 to 10 in steps of 4, 10 rounds to 12 and comes back to 10. The bounds are
// ordered by min and max since std::clamp is undefined when the low one is greater. Values that
// are not finite are ignored.
void Slider::set_value(double v, bool notify) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    if (step > 0) v = min_value + std::round((v - min_value) / step) * step;
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    // An unchanged value raises nothing, so a drag within one step stays silent and a listener
    // that sets the same value again does not loop.
    if (v == value) return;
    value = v;
    if (notify) changed.emit(value);
}

bool Slider::focus_input(const InputEvent& event) {
    // A slider without steps moves by a tenth of its range.
    const double by = step > 0 ? step : (max_value - min_value) / 10.0;
    if (event.is_action_pressed("ui_left", true)) {
        set_value(value - by);
        committed.emit(value);
        return true;
    }
    if (event.is_action_pressed("ui_right", true)) {
        set_value(value + by);
        committed.emit(value);
        return true;
    }
    return false;
}

// Maps a screen point to a value so that the knob's centre lands under the finger. The knob is as
// wide as the control is high, so its centre travels from half a height to the width less half a
// height. At 160 by 36 the track is 124, and local x 80 gives (80 - 18) / 124 = 0.5. The track is
// at least 1 to keep the division valid.
void Slider::follow(Vec2 screen) {
    const Vec2 local = to_local(screen);
    const double track = std::max(1.0, size.x - size.y);
    const double f = std::clamp((local.x - size.y * 0.5) / track, 0.0, 1.0);
    set_value(min_value + f * (max_value - min_value));
}

void Slider::input(const InputEvent& event) {
    if (!event.is_touch()) return;
    // The first finger to press inside owns the slider until that same finger lifts; others are
    // ignored meanwhile. Drags are not tested against the bounds, so the finger may leave the
    // control and the value stays at the nearer end. `changed` can come many times during a drag,
    // `committed` once at the release.
    if (event.type == InputType::TouchPress && !pointer_ && contains_screen_point(event.position)) {
        pointer_ = event.index;
        grab_focus(false);
        follow(event.position);
    } else if (event.type == InputType::TouchDrag && pointer_ == event.index) {
        follow(event.position);
    } else if (event.type == InputType::TouchRelease && pointer_ == event.index) {
        pointer_.reset();
        committed.emit(value);
    }
}

void Slider::draw(Canvas& canvas) const {
    const Color t = effective_tint();
    const double knob = size.y;
    const double track = std::max(0.0, size.x - knob);
    const double ty = size.y * 0.5 - 4;
    canvas.fill_rect({knob * 0.5, ty, track, 8}, track_color * t);
    // The fill starts at half a knob and the knob's left edge at 0, so the fill ends under the
    // knob's centre: at 160 by 36 and half way, both are at 80.
    canvas.fill_rect({knob * 0.5, ty, track * fraction(), 8}, fill_color * t);
    const Rect k{track * fraction(), 0, knob, knob};
    canvas.fill_rect(k.grown(-4), knob_color * t);
    if (shows_focus()) canvas.draw_rect(local_rect().grown(3), kFocusRing * t, 3);
}

// --- Choice ---

Choice::Choice(std::string name) : BaseButton(std::move(name)), cache_(std::make_unique<TextCache>()) {
    pressed.connect([this] { shift(1); });
}

Choice::~Choice() = default;

const std::string& Choice::current() const {
    // Static because a reference is returned: it has to outlive the call when there are no options
    // or `index` is out of range.
    static const std::string kNone;
    if (index < 0 || static_cast<std::size_t>(index) >= options.size()) return kNone;
    return options[static_cast<std::size_t>(index)];
}

void Choice::shift(int by) {
    if (options.empty()) return;
    const int n = static_cast<int>(options.size());
    // The remainder of a negative number is negative in C++, hence the added `n`: with 3 options,
    // going back from 0 gives -1, then 2. With a single option the result equals `index` and no
    // signal is raised.
    const int next = ((index + by) % n + n) % n;
    if (next == index) return;
    index = next;
    changed.emit(index);
}

bool Choice::focus_input(const InputEvent& event) {
    if (event.is_action_pressed("ui_left", true)) {
        shift(-1);
        return true;
    }
    if (event.is_action_pressed("ui_right", true)) {
        shift(1);
        return true;
    }
    return false;
}

Vec2 Choice::content_size() const {
    scale_ = pixel_scale();
    Vec2 widest{0, 0};
    // Measures all options, not just the current one, so the button's width does not jump as the
    // choice moves.
    for (const std::string& o : options) {
        const Vec2 s = caption_size("\u2039  " + o + "  \u203a", font_size, scale_);
        widest = {std::max(widest.x, s.x), std::max(widest.y, s.y)};
    }
    return {widest.x + 2 * kInset, widest.y + 16};
}

void Choice::draw(Canvas& canvas) const {
    scale_ = draw_scale(*this);
    const Color t = effective_tint();
    canvas.fill_rect(local_rect(), (is_down() ? color * Color{0.8f, 0.8f, 0.8f, 1} : color) * t);
    if (shows_focus()) canvas.draw_rect(local_rect().grown(3), kFocusRing * t, 3);
    draw_caption(canvas, *cache_, "\u2039  " + current() + "  \u203a", font_size, scale_, local_rect(),
                 HAlign::Center, text_color * t);
}

}  // namespace engine
