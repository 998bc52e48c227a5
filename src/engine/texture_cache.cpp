/*
 * Turns image files into SDL textures and keeps ready-made copies of them scaled, flipped or
 * turned. A texture is loaded at its first request, and a failure is remembered as a null entry. A
 * transformed copy is made once the same request returns in the same or the next frame; it then
 * lives in a list ordered by last use and limited by a byte budget. Copies are tied to their
 * source by its serial number. Work on a render target puts the caller's target and texture
 * settings back, so it can happen in the middle of drawing a frame.
 */
#include "engine/texture_cache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/asset_list.h"
#include "engine/asset_root.h"
#include "engine/report.h"

namespace engine {

namespace {

// Gives each texture its own number, starting at 1. Caches key on it instead of the address, which
// a later texture may reuse after the first is freed.
std::uint64_t next_texture_serial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

// Everything a copy changes on a texture, put back afterwards so the caller's settings hold.
struct TextureModes {
    explicit TextureModes(SDL_Texture* t) : texture(t) {
        SDL_GetTextureColorMod(t, &r, &g, &b);
        SDL_GetTextureAlphaMod(t, &a);
        SDL_GetTextureBlendMode(t, &blend);
    }
    ~TextureModes() {
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_SetTextureBlendMode(texture, blend);
    }
    // A second copy would put the settings back a second time, perhaps over newer ones.
    TextureModes(const TextureModes&) = delete;
    TextureModes& operator=(const TextureModes&) = delete;
    /// Until put back, the texture copies its own pixels, alpha included: no tint, no blending.
    void plain() const {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    }
    SDL_Texture* texture;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

}  // namespace

// Takes over the SDL texture, which the destructor destroys as long as the renderer still lives.
Texture::Texture(SDL_Texture* texture, int width, int height, bool has_alpha,
                 std::weak_ptr<const void> renderer_alive)
    : texture_(texture),
      width_(width),
      height_(height),
      has_alpha_(has_alpha),
      serial_(next_texture_serial()),
      renderer_alive_(std::move(renderer_alive)) {}

Texture::~Texture() {
    // SDL frees a renderer's textures with it; freeing one again afterwards would be a use after free.
    if (texture_ != nullptr && !renderer_alive_.expired()) SDL_DestroyTexture(texture_);
}

std::unique_ptr<Texture> Texture::from_surface(SDL_Renderer* renderer, SDL_Surface& surface,
                                               std::weak_ptr<const void> renderer_alive) {
    if (renderer == nullptr) return nullptr;
    // Palette and colour-keyed pictures can have see-through pixels although their format has no
    // alpha channel, so they count as having alpha.
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface.format->format) ||
                       surface.format->palette != nullptr || SDL_HasColorKey(&surface);
    // Pictures with alpha are kept as ARGB8888, the order of the window's own pixels: a software
    // renderer blends that straight onto the screen, where any other order (PNGs load as ABGR) goes
    // through a generic blitter several times slower.
    SDL_Surface* converted = nullptr;
    if (alpha && surface.format->format != SDL_PIXELFORMAT_ARGB8888)
        converted = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // When the conversion failed, the original surface is used instead: slower to draw, but still
    // shown. The caller keeps ownership of `surface`.
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, converted != nullptr ? converted : &surface);
    if (converted != nullptr) SDL_FreeSurface(converted);
    if (t == nullptr) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_unique<Texture>(t, surface.w, surface.h, alpha, std::move(renderer_alive));
}

// Members are initialised in the order the class declares them, so renderer_alive_ must be
// declared before transformed_; otherwise it would copy a pointer that was already moved away.
TextureCache::TextureCache(SDL_Renderer* renderer, std::weak_ptr<const void> renderer_alive,
                           Resolver resolver)
    : renderer_(renderer),
      renderer_alive_(renderer_alive),
      resolver_(std::move(resolver)),
      transformed_(renderer, std::move(renderer_alive)) {
    if (!resolver_) resolver_ = [](std::string_view asset) { return asset_path(asset); };
}

// The cache owns the texture it returns, and clear() frees it, so a caller must not hold the
// pointer across that call. Null means the picture cannot be drawn.
const Texture* TextureCache::get(std::string_view asset) {
    if (renderer_ == nullptr) return nullptr;  // nothing to draw on: nothing to load, nothing to report
    // A null entry is returned as well, which is how a failed picture is not tried again.
    if (auto it = textures_.find(asset); it != textures_.end()) return it->second.get();
    std::unique_ptr<Texture> texture;
    const std::filesystem::path file = resolver_(asset);
    // A damaged file is never handed to the image library (one can hang it); it was reported at start.
    if (const std::string refused = asset_refusal(file); !refused.empty()) {
        ++failures_;
        report_once("the image \"" + std::string(asset) + "\" is not loaded: " + refused);
        textures_.emplace(std::string(asset), nullptr);
        return nullptr;
    }
    if (SDL_Surface* surface = IMG_Load(file.string().c_str())) {
        texture = Texture::from_surface(renderer_, *surface, renderer_alive_);
        SDL_FreeSurface(surface);
    }
    // Reached both when the file could not be decoded and when no texture could be made from it.
    if (!texture) {
        // Reported once: the null entry below keeps later frames from trying again.
        ++failures_;
        report_once("the image \"" + std::string(asset) + "\" did not load (" + file.string() +
                    "): " + SDL_GetError());
    }
    const Texture* result = texture.get();
    textures_.emplace(std::string(asset), std::move(texture));
    return result;
}

namespace {

// Cells of `cell` x `cell` pixels holding any pixel with alpha, joined along each row.
std::vector<SDL_Rect> row_strips(const Uint32* pixels, int pitch, int w, int h, int cell) {
    std::vector<SDL_Rect> strips;
    if (cell <= 0 || w <= 0 || h <= 0 || pixels == nullptr) return strips;
    // Rounded up, so a narrow last column gets its own cell: 100 pixels in cells of 32 make 4
    // columns, the last one 4 pixels wide.
    const int cols = (w + cell - 1) / cell;
    std::vector<bool> seen(static_cast<std::size_t>(cols));
    for (int top = 0; top < h; top += cell) {
        const int bottom = std::min(h, top + cell);
        std::fill(seen.begin(), seen.end(), false);
        for (int y = top; y < bottom; ++y) {
            // The pitch is in bytes and may exceed w * 4, so rows are found through a byte
            // pointer.
            const auto* row = reinterpret_cast<const Uint32*>(reinterpret_cast<const Uint8*>(pixels) +
                                                              static_cast<std::ptrdiff_t>(y) * pitch);
            for (int x = 0; x < w; ++x) {
                // Alpha is the top byte, so the pixels must be in ARGB8888.
                if ((row[x] >> 24) != 0) seen[static_cast<std::size_t>(x / cell)] = true;
            }
        }
        // Joins neighbouring marked cells. At width 100 and cell 32, the marks 1 1 0 1 give a
        // strip from 0 to 64 and one from 96 to 100, cut at the picture's edge.
        for (int c = 0; c < cols;) {
            if (!seen[static_cast<std::size_t>(c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols && seen[static_cast<std::size_t>(end)]) ++end;
            const int left = c * cell, right = std::min(w, end * cell);
            strips.push_back(SDL_Rect{left, top, right - left, bottom - top});
            c = end;
        }
    }
    return strips;
}

}  // namespace

// The blocks do not overlap and together hold every pixel with any alpha. Merging works in one
// pass because row_strips() lists its strips from top to bottom: 64 x 32 strips at y 0 and y 32
// become one 64 x 64 block.
std::vector<SDL_Rect> visible_blocks(const Uint32* pixels, int pitch, int w, int h, int cell) {
    std::vector<SDL_Rect> strips = row_strips(pixels, pitch, w, h, cell);
    std::vector<SDL_Rect> blocks;
    for (const SDL_Rect& s : strips) {
        // A strip right under one of the same span grows it instead of starting a new copy.
        auto above = std::find_if(blocks.begin(), blocks.end(), [&](const SDL_Rect& b) {
            return b.x == s.x && b.w == s.w && b.y + b.h == s.y;
        });
        if (above != blocks.end()) {
            above->h += s.h;
        } else {
            blocks.push_back(s);
        }
    }
    return blocks;
}

// Returns the strips unmerged, in picture pixels. An empty list can mean a refused or unreadable
// file as well as a picture that is wholly clear.
std::vector<Rect> visible_strips(const std::filesystem::path& image, int cell) {
    std::vector<Rect> strips;
    if (!asset_refusal(image).empty()) return strips;
    SDL_Surface* loaded = IMG_Load(image.string().c_str());
    if (loaded == nullptr) return strips;
    // row_strips() reads alpha from the top byte, so other formats are converted first.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr) return strips;
    // SDL asks for a lock before the pixels of some surfaces, such as RLE ones, may be read.
    SDL_LockSurface(s);
    for (const SDL_Rect& r : row_strips(static_cast<const Uint32*>(s->pixels), s->pitch, s->w, s->h, cell)) {
        strips.push_back(Rect{static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.w),
                              static_cast<double>(r.h)});
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return strips;
}

// Loads the picture if it is not cached yet; one that fails gives a default Vec2.
Vec2 TextureCache::size_of(std::string_view asset) {
    const Texture* t = get(asset);
    return t != nullptr ? t->size() : Vec2{};
}

// Frees the textures and their transformed copies, so pointers from earlier get() calls end here.
// The null entries go too, which gives failed pictures another try.
void TextureCache::clear() {
    transformed_.clear();
    textures_.clear();
    failures_ = 0;
}

}  // namespace engine

namespace engine {

std::size_t TransformCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flip, k.turn}) {
        // The cast to 32 bits keeps a negative coordinate from filling the upper half with ones.
        // Mixing in the running hash makes the order count, so swapped width and height normally
        // hash differently.
        h ^= static_cast<std::uint32_t>(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    return static_cast<std::size_t>(h);
}

TransformCache::TransformCache(SDL_Renderer* renderer, std::weak_ptr<const void> renderer_alive,
                               std::size_t budget_bytes)
    : renderer_(renderer), renderer_alive_(std::move(renderer_alive)), budget_(budget_bytes) {}

// The angle, in degrees, that moves a corner by about one pixel: an arc of 1 at a radius of half
// the diagonal. A 60 x 80 picture has a radius of 50 and a step of about 1.15 degrees. The minimum
// of 1 avoids dividing by zero.
double TransformCache::turn_step(int w, int h) {
    const double half_diagonal = std::max(1.0, std::hypot(w, h) / 2);
    return 180.0 / std::numbers::pi / half_diagonal;
}

SDL_Point TransformCache::turned_size(int w, int h, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    // The box around the turned picture plus two pixels of margin. The small subtraction stops
    // rounding noise from adding a pixel: 60 x 80 turned by 90 degrees gives 82 x 62.
    int tw = static_cast<int>(std::ceil(w * c + h * s - 1e-9)) + 2;
    int th = static_cast<int>(std::ceil(w * s + h * c - 1e-9)) + 2;
    // An even margin each way keeps the picture's middle where the copy's is.
    tw += (tw - w) % 2;
    // The remainder can be -1 when the box is smaller than the picture on this axis; the two
    // pixels of margin cover that loss.
    th += (th - h) % 2;
    return {tw, th};
}

// Worked out from the key alone, so the amount added when a copy is stored is the amount taken off
// when it is dropped.
std::size_t TransformCache::bytes_of(const Key& k) {
    int w = k.w, h = k.h;
    if (k.turn != 0) {
        const SDL_Point size = turned_size(k.w, k.h, k.turn * turn_step(k.w, k.h));
        w = size.x;
        h = size.y;
    }
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

// A smaller budget takes effect at once and may free copies that get() handed out earlier.
void TransformCache::set_budget(std::size_t bytes) {
    budget_ = bytes;
    trim();
}

void TransformCache::forget(const Texture& source) {
    const std::uint64_t serial = source.serial();
    // Done before the early return below, because pixels() does not enter its sources in sources_.
    if (auto p = pixels_.find(serial); p != pixels_.end()) {
        if (p->second.surface)
            pixel_bytes_ -= static_cast<std::size_t>(p->second.surface->pitch) * p->second.surface->h;
        pixels_.erase(p);
    }
    // sources_ covers each texture that has a copy or a pending request, so a miss here saves
    // walking the list.
    if (sources_.erase(serial) == 0) return;
    for (auto it = lru_.begin(); it != lru_.end();) {
        if (it->key.texture == serial) {
            bytes_ -= bytes_of(it->key);
            // The key is read from the list entry, so the map entry has to go before the list
            // entry does.
            ready_.erase(it->key);
            it = lru_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(asked_, [serial](const auto& a) { return a.first.texture == serial; });
}

void TransformCache::clear() {
    // ready_ holds iterators into lru_, so it is emptied first.
    ready_.clear();
    lru_.clear();
    asked_.clear();
    sources_.clear();
    pixels_.clear();
    bytes_ = 0;
    pixel_bytes_ = 0;
}

namespace {
void free_surface(SDL_Surface* s) {
    SDL_FreeSurface(s);
}
}  // namespace

// Gives the source's pixels in main memory, with alpha premultiplied. Each source has one copy,
// and asking in another format replaces it. The pointer belongs to the cache and can be freed by a
// later call that needs room, or by forget() and clear().
const SDL_Surface* TransformCache::pixels(const Texture& source, std::uint32_t format) {
    if (renderer_ == nullptr || source.sdl() == nullptr) return nullptr;
    const auto bytes_of_copy = [](const PixelCopy& c) {
        return c.surface ? static_cast<std::size_t>(c.surface->pitch) * static_cast<std::size_t>(c.surface->h)
                         : 0;
    };
    if (auto it = pixels_.find(source.serial()); it != pixels_.end() && it->second.format == format) {
        it->second.used = frame_;
        return it->second.surface.get();
    } else if (it != pixels_.end()) {
        pixel_bytes_ -= bytes_of_copy(it->second);
        pixels_.erase(it);
    }
    const std::size_t size =
        static_cast<std::size_t>(source.width()) * static_cast<std::size_t>(source.height()) * 4;
    // A picture larger than the whole budget could never fit, and would push out all the others
    // for nothing.
    if (size > kPixelBudget) return nullptr;
    PixelCopy copy{read_back(source, format), format, frame_};
    // Room for it: the copies asked for longest ago go first.
    while (copy.surface && pixel_bytes_ + size > kPixelBudget && !pixels_.empty()) {
        auto oldest = std::min_element(pixels_.begin(), pixels_.end(), [](const auto& a, const auto& b) {
            return a.second.used < b.second.used;
        });
        pixel_bytes_ -= bytes_of_copy(oldest->second);
        pixels_.erase(oldest);
    }
    pixel_bytes_ += bytes_of_copy(copy);
    return pixels_.emplace(source.serial(), std::move(copy)).first->second.surface.get();
}

// Draws the texture onto a temporary target and reads that, since SDL has no direct way to read an
// ordinary texture's pixels. The result is null if a step fails.
std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> TransformCache::read_back(const Texture& source,
                                                                               std::uint32_t format) const {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> none(nullptr, free_surface);
    const int w = source.width(), h = source.height();
    if (w <= 0 || h <= 0) return none;
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (target == nullptr) return none;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), free_surface);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    bool ok = surface != nullptr && SDL_SetRenderTarget(renderer_, target) == 0;
    if (ok) {
        const TextureModes keep(source.sdl());
        // With blending off the copy overwrites every pixel, so the new target needs no clearing
        // first.
        keep.plain();
        ok = SDL_RenderCopy(renderer_, source.sdl(), nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                  surface->pitch) == 0;
    }
    // Done on failure too, and before the target is destroyed, so the caller goes on drawing where
    // it was.
    SDL_SetRenderTarget(renderer_, previous);
    SDL_DestroyTexture(target);
    if (!ok) return none;
    if (!source.has_alpha()) {
        // An opaque picture is opaque whatever the renderer kept in its alpha.
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * surface->pitch);
            // Has to come before premultiplying, which would turn pixels with a stray alpha of 0
            // black.
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
    }
    if (SDL_PremultiplyAlpha(w, h, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch, format,
                             surface->pixels, surface->pitch) != 0)
        return none;
    return surface;
}

// Returns a ready copy, or null when there is none yet or none is worth keeping. The copy belongs
// to the cache, and a later get() may drop it to stay within the budget.
const Texture* TransformCache::get(const Texture& source, const SDL_Rect& src, int w, int h,
                                   SDL_RendererFlip flip, int turn) {
    if (renderer_ == nullptr || source.sdl() == nullptr || w <= 0 || h <= 0) return nullptr;
    if (turn != 0 && w * h < kSmallestTurned) return nullptr;
    const Key key{source.serial(), src.x, src.y, src.w, src.h, w, h, static_cast<int>(flip), turn};
    const std::size_t size = bytes_of(key);
    // Refusing oversized copies here is what lets trim() keep the newest one.
    if (size > budget_) return nullptr;
    if (auto it = ready_.find(key); it != ready_.end()) {
        // Moves the entry to the front without invalidating the iterator kept in ready_.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->copy.get();
    }
    auto [asked, first] = asked_.try_emplace(key, frame_);
    if (first) sources_.insert(key.texture);
    // A request stamped in frame 10 counts as repeated in frame 10 or 11. In frame 12, 10 + 1 is
    // less than 12, so it starts again as a first request.
    if (first || asked->second + 1 < frame_) {
        // Seen once: a picture that is drawn at this size only now and then is not worth a copy.
        asked->second = frame_;
        // Sizes that are never asked for again would pile up here; forget the stale ones now and then.
        if (asked_.size() > 4096) {
            std::erase_if(asked_, [this](const auto& a) { return a.second + 1 < frame_; });
            // Rebuilt from pending requests and existing copies together, because forget() skips
            // any texture missing here.
            sources_.clear();
            for (const auto& a : asked_) sources_.insert(a.first.texture);
            for (const Entry& e : lru_) sources_.insert(e.key.texture);
        }
        return nullptr;
    }
    // Counted in pixels, four bytes each. The first copy of a frame is let through whatever its
    // size, or one larger than kMakeBudget would never be made.
    if (made_this_frame_ > 0 && made_this_frame_ + size / 4 > kMakeBudget) {
        // This frame has made enough: the next one makes it.
        asked->second = frame_;
        return nullptr;
    }
    // Dropped before the attempt, so a failed copy has to be requested twice again before the next
    // try.
    asked_.erase(asked);
    std::unique_ptr<Texture> copy = make(source, src, w, h, flip, turn);
    if (!copy) return nullptr;
    ++made_;
    made_this_frame_ += size / 4;
    const Texture* result = copy.get();
    lru_.push_front(Entry{key, std::move(copy)});
    // The map stores a list iterator, so the entry must be in the list first.
    ready_.emplace(key, lru_.begin());
    bytes_ += size;
    trim();
    return result;
}

void TransformCache::trim() {
    // The newest copy is at the front and always fits on its own, so it is never the one dropped.
    while (bytes_ > budget_ && !lru_.empty()) {
        const Entry& last = lru_.back();
        bytes_ -= bytes_of(last.key);
        ready_.erase(last.key);
        // `last` refers to this entry, so it is removed only after its key has been used.
        lru_.pop_back();
    }
}

// Draws one region of the source into a new texture with its final size, flip and angle. The angle
// is `turn` steps of turn_step(), the same sum bytes_of() uses, so the accounted size matches the
// texture.
std::unique_ptr<Texture> TransformCache::make(const Texture& source, const SDL_Rect& src, int w, int h,
                                              SDL_RendererFlip flip, int turn) const {
    const double degrees = turn * turn_step(w, h);
    const SDL_Point size = turn != 0 ? turned_size(w, h, degrees) : SDL_Point{w, h};
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (target == nullptr) return nullptr;
    // A turned picture leaves the copy's corners clear, whatever the picture.
    const bool alpha = source.has_alpha() || turn != 0;
    // Owns the target from here on, so each later return of null also frees it.
    auto copy = std::make_unique<Texture>(target, size.x, size.y, alpha, renderer_alive_);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_BlendMode draw_blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &draw_blend);
    bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
    if (ok) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        // A new target's contents are undefined, and a turned picture does not cover its margin
        // and corners.
        SDL_RenderClear(renderer_);
        // The picture's own pixels, alpha included, with no tint: tints are applied when the copy is drawn.
        const TextureModes keep(source.sdl());
        keep.plain();
        // Centred, and turned about its own middle. For 60 x 80 turned a quarter, the target is 82
        // x 62 and dst starts at 11, -9; once turned, the picture has one pixel of margin on each
        // side.
        const SDL_Rect dst{(size.x - w) / 2, (size.y - h) / 2, w, h};
        ok = (flip == SDL_FLIP_NONE && turn == 0
                  ? SDL_RenderCopy(renderer_, source.sdl(), &src, &dst)
                  : SDL_RenderCopyEx(renderer_, source.sdl(), &src, &dst, degrees, nullptr, flip)) == 0;
        SDL_RenderFlush(renderer_);
        if (ok && alpha) {
            // Where the copy is clear, drawing it does nothing but cost: note the parts that show.
            const int cw = size.x, ch = size.y;
            std::vector<Uint32> pixels(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch));
            // If the read fails, no parts are set and the copy is still returned.
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), cw * 4) ==
                0) {
                std::vector<SDL_Rect> parts = visible_blocks(pixels.data(), cw * 4, cw, ch, kPartCell);
                // One part covering everything is the plain copy; none means nothing shows at all.
                if (parts.size() == 1 && parts[0].w == cw && parts[0].h == ch) parts.clear();
                // The list is empty here either because one part covered everything or because no
                // pixel shows. Looking at the pixels tells the two apart: a single empty rectangle
                // marks a wholly clear copy, while an empty list leaves it to be drawn whole.
                if (parts.empty() && !pixels.empty()) {
                    const bool clear =
                        std::all_of(pixels.begin(), pixels.end(), [](Uint32 p) { return (p >> 24) == 0; });
                    if (clear) parts.push_back(SDL_Rect{0, 0, 0, 0});
                }
                copy->set_visible_parts(std::move(parts));
            }
        }
    }
    // The renderer goes back to the caller's state before the failure check, so a failed copy does
    // not disturb the drawing that follows.
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, draw_blend);
    if (!ok) return nullptr;
    // The copy holds the source's alpha unblended, so blending has to happen when the copy itself
    // is drawn.
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    return copy;
}

}  // namespace engine
