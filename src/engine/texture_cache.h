#pragma once
// Textures on the GPU (or the software renderer) and the cache that loads them once per asset path.
#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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

    /// Uploads a surface to `renderer`; null when the renderer refuses it.
    static std::unique_ptr<Texture> from_surface(SDL_Renderer* renderer, SDL_Surface& surface,
                                                 std::weak_ptr<const void> renderer_alive);

  private:
    SDL_Texture* texture_;  // owned, freed through SDL
    int width_;
    int height_;
    bool has_alpha_;
    std::weak_ptr<const void> renderer_alive_;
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
    void clear();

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
};

}  // namespace engine
