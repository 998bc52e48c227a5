#pragma once
// Text on the screen layer: a label, and the cache that keeps laid-out text as a texture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/font.h"
#include "engine/widget.h"

namespace engine {

/// Text laid out once and kept as a texture until its text, size or wrap width changes.
class TextCache {
  public:
    struct Key {
        std::string text;
        int pixel_size = 0;
        int wrap = 0;
        HAlign align = HAlign::Left;
        friend bool operator==(const Key&, const Key&) = default;
    };
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Size in pixels of the text laid out for `key` (lays it out when the key changed).
    Vec2 pixel_size(const Key& key);
    /// The texture for `key` on this canvas, or null for empty text or without a font.
    const Texture* texture(const Key& key, Canvas& canvas);
    /// The text for `key` with a drop shadow of `shadow` `dx`, `dy` pixels beneath it, as one texture
    /// on this canvas (see with_shadow); made again only when the text or the shadow changes. Null as
    /// texture() is.
    const Texture* shadowed_texture(const Key& key, SDL_Color shadow, int dx, int dy, Canvas& canvas);
    /// How many times the text was laid out; stays put while nothing changes.
    std::uint64_t builds() const { return builds_; }

  private:
    void rebuild(const Key& key);
    /// The laid-out text's pixels, rendered again when they were let go after an upload.
    SDL_Surface* surface(const Key& key);

    std::optional<Key> key_;
    SurfacePtr surface_;
    Vec2 size_{0, 0};
    std::unique_ptr<Texture> texture_;  // checked against the canvas that draws it before use
    std::uint64_t builds_ = 0;
    // The text with its shadow, and what it was made for.
    struct Shadowed {
        std::uint64_t build = 0;
        Uint32 color = 0;
        int dx = 0, dy = 0;
        std::unique_ptr<Texture> texture;
    };
    Shadowed shadowed_;
};

/// A line or block of text. With a size, the text is aligned inside that box; without one (0, 0), the
/// box is the text's own size.
class Label : public Widget {
  public:
    Label();
    ~Label() override;
    explicit Label(std::string name, std::string text = {});

    std::string text;
    /// Height of the letters in ui pixels (on a phone never less than least_text_pixels() on the screen).
    int font_size = 20;
    HAlign h_align = HAlign::Left;
    VAlign v_align = VAlign::Top;
    /// Breaks lines between words to fit the width of `size`.
    bool wrap = false;
    /// With a box (`size`), the letters grow smaller, down to `min_font_size`, until the text fits the box
    /// (wrapped, with `wrap`): a longer language or a larger ui scale keeps the text inside. On a phone
    /// it never shrinks below least_text_pixels().
    bool shrink_to_fit = false;
    int min_font_size = 10;
    /// A drop shadow behind the letters keeps text readable over a bright sea; transparent: none.
    Color shadow_color = Color::transparent();
    Vec2 shadow_offset{2, 2};

    /// The text block's size in ui pixels.
    Vec2 text_size() const;
    /// The letters' height in ui pixels as drawn now: `font_size`, or less where the text was shrunk to fit.
    double drawn_font_size() const;
    /// Where the text block sits, in the label's local ui pixels.
    Rect text_rect() const;
    /// How often the text was laid out (for checking the cache).
    std::uint64_t text_builds() const { return cache_->builds(); }

    Vec2 content_size() const override { return text.empty() ? Vec2{0, 0} : text_size(); }
    /// Wrapping text laid out at `width`.
    Vec2 content_size_for_width(double width) const override;
    void draw(Canvas& canvas) const override;

  private:
    TextCache::Key key(double scale) const;
    /// The letters' height in pixels at this scale, shrunk to fit where asked.
    int pixel_font(double scale) const;
    std::unique_ptr<TextCache> cache_;
    mutable double scale_ = 1.0;  // screen pixels per ui pixel at the last draw
    // The last fit worked out, and what it was worked out for: the text, and in pixels the font, the
    // box and the least font.
    struct Fit {
        std::string text;
        int font = 0, width = 0, height = 0, least = 0, wrap = 0;
        int fitted = 0;
        bool operator==(const Fit& o) const {
            return text == o.text && font == o.font && width == o.width && height == o.height &&
                   least == o.least && wrap == o.wrap;
        }
    };
    mutable Fit fit_;
};

}  // namespace engine
