#include "engine/font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <system_error>

namespace engine {
namespace {

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// Open fonts by pixel size; a size whose open failed is remembered as null so it is not retried
// every frame.
std::map<int, FontPtr>& fonts() {
    static std::map<int, FontPtr> open;
    return open;
}

std::filesystem::path ask_fontconfig() {
#if defined(__unix__) || defined(__APPLE__)
    std::FILE* pipe = popen("fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null", "r");
    if (!pipe) return {};
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
#else
    return {};
#endif
}

std::filesystem::path find_font() {
    std::error_code ec;
    const std::filesystem::path packaged = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::is_regular_file(packaged, ec)) return packaged;
    std::filesystem::path found = ask_fontconfig();
    if (!found.empty() && std::filesystem::is_regular_file(found, ec)) return found;
    return {};
}

TTF_Font* font_for(int pixel_size) {
    pixel_size = std::clamp(pixel_size, 1, 512);
    auto& open = fonts();
    if (auto it = open.find(pixel_size); it != open.end()) return it->second.get();
    FontPtr font;
    if (!default_font_path().empty() && (TTF_WasInit() > 0 || TTF_Init() == 0)) {
        font.reset(TTF_OpenFont(default_font_path().string().c_str(), pixel_size));
    }
    TTF_Font* raw = font.get();
    open.emplace(pixel_size, std::move(font));
    return raw;
}

}  // namespace

const std::filesystem::path& default_font_path() {
    static const std::filesystem::path path = find_font();
    return path;
}

bool font_available() {
    return font_for(16) != nullptr;
}

int font_line_height(int pixel_size) {
    TTF_Font* font = font_for(pixel_size);
    return font ? TTF_FontLineSkip(font) : 0;
}

int text_width(std::string_view text, int pixel_size) {
    if (text.empty()) return 0;
    TTF_Font* font = font_for(pixel_size);
    if (!font) return 0;
    const std::string utf8(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

SurfacePtr render_text(std::string_view text, int pixel_size, int wrap_width, HAlign align) {
    if (text.empty()) return nullptr;
    TTF_Font* font = font_for(pixel_size);
    if (!font) return nullptr;
    const std::string utf8(text);
    TTF_SetFontWrappedAlign(font, align == HAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white,
                                                    static_cast<Uint32>(std::max(wrap_width, 0)));
    return SurfacePtr(s);
}

void close_fonts() {
    fonts().clear();
    if (TTF_WasInit() > 0) TTF_Quit();
}

}  // namespace engine
