#include "engine/texture_cache.h"

#include <SDL2/SDL_image.h>

#include "engine/asset_root.h"

namespace engine {

Texture::Texture(SDL_Texture* texture, int width, int height, bool has_alpha,
                 std::weak_ptr<const void> renderer_alive)
    : texture_(texture),
      width_(width),
      height_(height),
      has_alpha_(has_alpha),
      renderer_alive_(std::move(renderer_alive)) {}

Texture::~Texture() {
    // SDL frees a renderer's textures with it; freeing one again afterwards would be a use after free.
    if (texture_ != nullptr && !renderer_alive_.expired()) SDL_DestroyTexture(texture_);
}

std::unique_ptr<Texture> Texture::from_surface(SDL_Renderer* renderer, SDL_Surface& surface,
                                               std::weak_ptr<const void> renderer_alive) {
    if (renderer == nullptr) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, &surface);
    if (t == nullptr) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface.format->format) ||
                       surface.format->palette != nullptr || SDL_HasColorKey(&surface);
    return std::make_unique<Texture>(t, surface.w, surface.h, alpha, std::move(renderer_alive));
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::weak_ptr<const void> renderer_alive,
                           Resolver resolver)
    : renderer_(renderer), renderer_alive_(std::move(renderer_alive)), resolver_(std::move(resolver)) {
    if (!resolver_) resolver_ = [](std::string_view asset) { return asset_path(asset); };
}

const Texture* TextureCache::get(std::string_view asset) {
    if (renderer_ == nullptr) return nullptr;  // nothing to draw on: nothing to load, nothing to report
    if (auto it = textures_.find(asset); it != textures_.end()) return it->second.get();
    std::unique_ptr<Texture> texture;
    const std::filesystem::path file = resolver_(asset);
    if (SDL_Surface* surface = IMG_Load(file.string().c_str())) {
        texture = Texture::from_surface(renderer_, *surface, renderer_alive_);
        SDL_FreeSurface(surface);
    }
    if (!texture) {
        // Reported once: the null entry below keeps later frames from trying again.
        ++failures_;
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "image \"%.*s\" not loaded (%s): %s",
                    static_cast<int>(asset.size()), asset.data(), file.string().c_str(), SDL_GetError());
    }
    const Texture* result = texture.get();
    textures_.emplace(std::string(asset), std::move(texture));
    return result;
}

Vec2 TextureCache::size_of(std::string_view asset) {
    const Texture* t = get(asset);
    return t != nullptr ? t->size() : Vec2{};
}

void TextureCache::clear() {
    textures_.clear();
    failures_ = 0;
}

}  // namespace engine
