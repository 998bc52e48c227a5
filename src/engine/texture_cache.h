#pragma once
// Textures on the GPU (or the software renderer) and the cache that loads them once per asset path.
#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/rect.h"
#include "engine/vec2.h"

namespace engine {

/// One texture of a renderer. It frees itself only while that renderer is still alive, so a texture
/// kept past the end of its canvas is harmless.
class Texture {
  public:
    Texture(SDL_Texture* texture, int width, int height, bool has_alpha,
            std::weak_ptr<const void> renderer_alive);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* sdl() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {static_cast<double>(width_), static_cast<double>(height_)}; }
    /// False for fully opaque images, which are copied without blending unless tinted translucent.
    bool has_alpha() const { return has_alpha_; }
    /// Unique for the life of the program: a texture made later at the same address has another one,
    /// so nothing derived from a freed texture is mistaken for the new one's.
    std::uint64_t serial() const { return serial_; }
    /// The parts of the picture that hold visible pixels, when known (empty: draw all of it). Drawing
    /// only these looks the same and spares a software renderer the clear pixels.
    const std::vector<SDL_Rect>& visible_parts() const { return visible_parts_; }
    void set_visible_parts(std::vector<SDL_Rect> parts) { visible_parts_ = std::move(parts); }

    /// Whether this texture belongs to the renderer whose life `renderer_alive` tells, and that
    /// renderer is still there (a canvas made later at the same address is another one).
    bool of_renderer(const std::shared_ptr<const void>& renderer_alive) const {
        return renderer_alive && !renderer_alive_.expired() &&
               !renderer_alive_.owner_before(renderer_alive) && !renderer_alive.owner_before(renderer_alive_);
    }

    /// Uploads a surface to `renderer`; null when the renderer refuses it.
    static std::unique_ptr<Texture> from_surface(SDL_Renderer* renderer, SDL_Surface& surface,
                                                 std::weak_ptr<const void> renderer_alive);

  private:
    SDL_Texture* texture_;  // owned, freed through SDL
    int width_;
    int height_;
    bool has_alpha_;
    std::uint64_t serial_;
    std::weak_ptr<const void> renderer_alive_;
    std::vector<SDL_Rect> visible_parts_;
};

/// The parts of an image file that are not fully transparent, as strips `cell` pixels high (cells of
/// `cell` x `cell` pixels holding any visible pixel, joined along each row). A big overlay that is clear
/// in the middle costs a software renderer only its visible parts this way. Empty when the file cannot
/// be read.
std::vector<Rect> visible_strips(const std::filesystem::path& image, int cell);
/// The same for ARGB8888 pixels in memory (`pitch` in bytes), with strips of equal span in consecutive
/// rows joined into one rectangle.
std::vector<SDL_Rect> visible_blocks(const Uint32* pixels, int pitch, int w, int h, int cell);

/// Keeps pictures that were scaled, mirrored or turned once, ready to be copied upright at their own
/// size. A software renderer pays many times more for a scaled or mirrored copy than for a plain one,
/// and more again for a turned one, and most pictures of a scene are drawn the same way frame after
/// frame. A copy is made only for a picture asked for in two frames running (or twice in one), a frame
/// makes copies of at most kMakeBudget pixels (beyond its first), and the least recently used copies go
/// once they hold more than the budget.
///
/// Turns come in steps (turn_step) so small that a copy's corners are at most half a pixel from where
/// the exact turn puts them, which is no more than nearest-pixel sampling moves them anyway: something
/// that holds its heading, or nearly, is served the same copy frame after frame.
class TransformCache {
  public:
    // A 10-minute swim through the sandbox keeps the whole game under 64 MiB with this budget; the
    // copies one view needs are about half of it.
    static constexpr std::size_t kDefaultBudget = 24u << 20;
    /// Pixels of copies one frame may make after its first copy; what is left waits for later frames.
    static constexpr std::size_t kMakeBudget = 1u << 18;
    /// Turned pictures of fewer pixels get no copies: SDL turns them about as fast as a copy is made,
    /// and small parts (a diver's limbs) seldom hold still long enough to pay for one.
    static constexpr int kSmallestTurned = 64 * 64;

    TransformCache(SDL_Renderer* renderer, std::weak_ptr<const void> renderer_alive,
                   std::size_t budget_bytes = kDefaultBudget);
    TransformCache(const TransformCache&) = delete;
    TransformCache& operator=(const TransformCache&) = delete;

    /// `source`'s region `src` scaled to w x h whole pixels, flipped as asked and then turned clockwise
    /// by `turn` steps of turn_step(w, h) about its middle, when a ready copy exists or this request
    /// makes one worth it; null otherwise (draw the source directly then). A turned copy is the box
    /// around the turned picture (turned_size), the picture's middle in its middle.
    const Texture* get(const Texture& source, const SDL_Rect& src, int w, int h, SDL_RendererFlip flip,
                       int turn = 0);
    /// Degrees between neighbouring turns of a w x h picture: a turn moves its corners by a pixel.
    static double turn_step(int w, int h);
    /// The size of the copy of a w x h picture turned by `degrees`: the box around it and a pixel more
    /// on every side, its middle on a whole pixel where the picture's is.
    static SDL_Point turned_size(int w, int h, double degrees);
    /// Marks the start of a frame (what was asked for in the previous frame counts as "running").
    void next_frame() {
        ++frame_;
        made_this_frame_ = 0;
    }

    std::size_t bytes() const { return bytes_; }
    std::size_t copies() const { return lru_.size(); }
    std::size_t budget() const { return budget_; }
    void set_budget(std::size_t bytes);
    /// Drops every copy of `source`, for a texture whose pixels were drawn over.
    void forget(const Texture& source);
    /// Copies made so far (for measurements and tests).
    std::uint64_t made() const { return made_; }
    void clear();

    /// The whole of `source`'s pixels, premultiplied, in `format` (32 bits a pixel, alpha in the top
    /// byte), read back from the renderer the first time and kept: for pictures drawn straight on the
    /// output's pixels. The least recently used go once they hold more than kPixelBudget. Null where the
    /// renderer cannot give them back.
    const SDL_Surface* pixels(const Texture& source, std::uint32_t format);
    static constexpr std::size_t kPixelBudget = 8u << 20;
    std::size_t pixel_bytes() const { return pixel_bytes_; }

  private:
    // Side of the cells a copy's clear parts are found in: big enough that a picture is drawn in a few
    // pieces, small enough to leave out the clear corners of a round plant.
    static constexpr int kPartCell = 32;
    struct Key {
        std::uint64_t texture;
        int sx, sy, sw, sh, w, h, flip, turn;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        std::unique_ptr<Texture> copy;
    };
    struct PixelCopy {
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface;
        std::uint32_t format;
        std::uint64_t used;  // the frame it was last asked for in
    };
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> read_back(const Texture& source,
                                                                   std::uint32_t format) const;
    std::unique_ptr<Texture> make(const Texture& source, const SDL_Rect& src, int w, int h,
                                  SDL_RendererFlip flip, int turn) const;
    static std::size_t bytes_of(const Key& k);
    void trim();

    SDL_Renderer* renderer_;
    std::weak_ptr<const void> renderer_alive_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t made_ = 0;
    std::size_t made_this_frame_ = 0;  // pixels
    std::list<Entry> lru_;             // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> ready_;
    // Pictures asked for but not copied yet, with the last frame they were asked for in.
    std::unordered_map<Key, std::uint64_t, KeyHash> asked_;
    // The textures anything above may hold copies of or asks for (most drawn-over pictures have none).
    std::unordered_set<std::uint64_t> sources_;
    // Pixel copies by texture (a copy that could not be made is kept as a null surface, not tried again).
    std::unordered_map<std::uint64_t, PixelCopy> pixels_;
    std::size_t pixel_bytes_ = 0;
};

/// Loads images by asset path ("object/grass/resourse/grass.png") on first use and keeps them for the
/// renderer's life. A missing or broken image is reported once and then draws as nothing.
class TextureCache {
  public:
    /// Maps an asset path to a file; the default resolves under the asset root.
    using Resolver = std::function<std::filesystem::path(std::string_view)>;

    TextureCache(SDL_Renderer* renderer, std::weak_ptr<const void> renderer_alive, Resolver resolver = {});
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of an asset, null when it cannot be loaded. The pointer stays valid until clear()
    /// or the cache's end; look it up again each frame rather than keeping it.
    const Texture* get(std::string_view asset);
    /// Pixel size of an asset's image, (0, 0) when it cannot be loaded.
    Vec2 size_of(std::string_view asset);
    /// How many distinct assets failed to load (each is reported once).
    int failures() const { return failures_; }
    std::size_t size() const { return textures_.size(); }
    /// Drops every image and every transformed copy.
    void clear();
    /// Transformed copies of this renderer's textures.
    TransformCache& transformed() { return transformed_; }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    SDL_Renderer* renderer_;
    std::weak_ptr<const void> renderer_alive_;
    Resolver resolver_;
    std::unordered_map<std::string, std::unique_ptr<Texture>, Hash, std::equal_to<>> textures_;
    int failures_ = 0;
    TransformCache transformed_;
};

}  // namespace engine
