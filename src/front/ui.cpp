/*
 * Builds the shared widgets of the front screens and draws their panels and backgrounds. Each
 * builder creates its child under the given parent, presets its look and returns a reference, so a
 * screen can adjust the widget further or nest more in it. Button colours all pass through one
 * styling function, which can be called again later. The drawing methods look textures up by path
 * on each draw and fall back to a flat fill when none is found.
 */
#include "front/ui.h"

#include "engine/canvas.h"
#include "engine/texture_cache.h"

namespace front::ui {

// Sets only look fields, so restyling an existing button keeps its caption, size and press
// handler. Kind::quiet shares its pressed colour with Kind::normal; only Kind::strong has its own.
void style(engine::TextButton& b, Kind kind) {
    b.texture = kButtonImage;
    b.slice = 14;
    b.slice_size = 12;
    b.disabled_color = kDisabled;
    switch (kind) {
        case Kind::strong:
            b.color = kButtonStrong;
            b.pressed_color = kButtonStrongPressed;
            break;
        case Kind::quiet:
            b.color = kButtonQuiet;
            b.pressed_color = kButtonPressed;
            break;
        case Kind::normal:
            b.color = kButton;
            b.pressed_color = kButtonPressed;
            break;
    }
}

engine::TextButton& button(engine::Node& parent, std::string name, std::string text,
                           std::function<void()> on_press, Kind kind) {
    auto& b = parent.emplace_child<engine::TextButton>(std::move(name), std::move(text));
    b.font_size = kTextSize;
    b.min_size = {0, kRowHeight};
    b.consume_press = true;
    style(b, kind);
    // An empty handler is left unconnected, because calling an empty std::function throws.
    if (on_press) b.pressed.connect(std::move(on_press));
    return b;
}

engine::Label& label(engine::Node& parent, std::string name, std::string text, int size, Color color,
                     bool wrap, engine::HAlign align) {
    auto& l = parent.emplace_child<engine::Label>(std::move(name), std::move(text));
    l.font_size = size;
    l.tint = color;
    l.wrap = wrap;
    l.h_align = align;
    l.v_align = engine::VAlign::Center;
    l.shadow_color = kShadow;
    l.shadow_offset = {1.5, 1.5};
    return l;
}

engine::Toggle& toggle(engine::Node& parent, std::string name, std::string text, bool on,
                       std::function<void(bool)> on_change) {
    auto& t = parent.emplace_child<engine::Toggle>(std::move(name), std::move(text), on);
    t.min_size = {0, kRowHeight};
    t.color = Color{0.05f, 0.16f, 0.26f, 0.75f};
    if (on_change) t.toggled.connect(std::move(on_change));
    return t;
}

engine::Picture& picture(engine::Node& parent, std::string name, std::string texture, engine::Vec2 size) {
    auto& p = parent.emplace_child<engine::Picture>(std::move(name), std::move(texture));
    p.min_size = size;
    return p;
}

engine::Widget& gap(engine::Node& parent, engine::Vec2 size, double stretch) {
    auto& w = parent.emplace_child<engine::Widget>("gap");
    w.min_size = size;
    w.stretch = stretch;
    return w;
}

Card::Card(std::string name, bool is_vertical) : engine::Box(std::move(name), is_vertical) {
    padding = engine::Margins::all(18);
    spacing = 10;
}

// The panel takes the inherited tint times the card's own colour, with or without its texture. The
// focus ring takes the inherited tint alone, so recolouring a card leaves its ring unchanged.
void Card::draw(engine::Canvas& canvas) const {
    const engine::Color t = effective_tint() * color;
    if (const engine::Texture* tex = canvas.textures().get(kPanelImage)) {
        engine::draw_nine_slice(canvas, *tex, local_rect(), 24, 18, t);
    } else {
        canvas.fill_rect(local_rect(), Color{0.02f, 0.12f, 0.22f, 0.8f} * t);
    }
    if (shows_focus()) canvas.draw_rect(local_rect().grown(3), engine::kFocusRing * effective_tint(), 3);
}

Card& card(engine::Node& parent, std::string name, bool vertical) {
    return parent.emplace_child<Card>(std::move(name), vertical);
}

engine::Box& column(engine::Node& parent, std::string name, double spacing) {
    auto& b = parent.emplace_child<engine::Box>(std::move(name), true);
    b.spacing = spacing;
    return b;
}

engine::Box& row(engine::Node& parent, std::string name, double spacing) {
    auto& b = parent.emplace_child<engine::Box>(std::move(name), false);
    b.spacing = spacing;
    // Children of different heights, such as a label beside a button, line up on their middles.
    b.cross_align = engine::Align::center;
    return b;
}

void Shade::draw(engine::Canvas& canvas) const {
    canvas.fill_rect(local_rect(), Color{0.0f, 0.04f, 0.1f, 0.6f});
}

void Backdrop::draw(engine::Canvas& canvas) const {
    const engine::Texture* tex = canvas.textures().get(kBackdropImage);
    if (!tex) {
        canvas.fill_rect(local_rect(), Color::from_rgba8(8, 40, 70));
        return;
    }
    const double iw = tex->width(), ih = tex->height();
    // The larger ratio makes the image cover both axes; the smaller would leave bars. For a
    // 1600x900 image in a 1000x1000 room, k = max(0.625, 1.11) = 1.11.
    const double k = std::max(size.x / iw, size.y / ih);
    // The room measured in image pixels: 900x900 in that example, cut from x = 350, y = 0, so
    // equal strips are lost left and right.
    const engine::Vec2 part{size.x / k, size.y / k};
    canvas.draw_texture(*tex, engine::Rect{(iw - part.x) / 2, (ih - part.y) / 2, part.x, part.y},
                        local_rect(), effective_tint());
}

}  // namespace front::ui
