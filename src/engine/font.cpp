/*
 * Finds one font file, opens it at each pixel size asked for, and turns UTF-8 text into
 * measurements or white surfaces. Measuring and rendering both go through font_for, which starts
 * SDL_ttf on first need and keeps what it opened in the map behind fonts(). Calls with the same
 * size therefore share one TTF_Font, its alignment setting included. with_shadow works on finished
 * pixels alone and needs no font.
 */
#include "engine/font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <system_error>

namespace engine {
namespace {

// A unique_ptr skips its deleter when it holds null, so sizes remembered as failed never reach
// TTF_CloseFont.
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
    // The shell's complaint about a missing fc-match is discarded; the output is then empty, which
    // callers read as no font.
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
    std::filesystem::path packaged = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::is_regular_file(packaged, ec)) return packaged;
    std::filesystem::path found = ask_fontconfig();
    // The output is only text from another program, so it must name an existing file before it is
    // used. With ec passed, a failed check counts as false instead of throwing.
    if (!found.empty() && std::filesystem::is_regular_file(found, ec)) return found;
    return {};
}

TTF_Font* font_for(int pixel_size) {
    // Sizes 0 and -5 both become 1, and 2000 becomes 512, so the map can never hold more than 512
    // entries.
    pixel_size = std::clamp(pixel_size, 1, 512);
    auto& open = fonts();
    if (auto it = open.find(pixel_size); it != open.end()) return it->second.get();
    FontPtr font;
    // TTF_Init runs only while the library is down, so opening many sizes still needs just the one
    // TTF_Quit in close_fonts.
    if (!default_font_path().empty() && (TTF_WasInit() > 0 || TTF_Init() == 0)) {
        font.reset(TTF_OpenFont(default_font_path().string().c_str(), pixel_size));
    }
    // Taken before the move empties `font`. The map owns the font, so the pointer is good until
    // close_fonts.
    TTF_Font* raw = font.get();
    open.emplace(pixel_size, std::move(font));
    return raw;
}

}  // namespace

const std::filesystem::path& default_font_path() {
    // The search runs once per process, and an empty result is kept as well.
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
    // Alignment is stored in the shared font, so it is set on every call; otherwise the previous
    // caller's choice would carry over.
    TTF_SetFontWrappedAlign(font, align == HAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    // A negative width cast to Uint32 would become a huge one, so it is raised to 0, which breaks
    // at '\n' only.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white,
                                                    static_cast<Uint32>(std::max(wrap_width, 0)));
    return SurfacePtr(s);
}

SurfacePtr with_shadow(SDL_Surface& text, SDL_Color shadow, int dx, int dy) {
    SurfacePtr argb(SDL_ConvertSurfaceFormat(&text, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return nullptr;
    const int w = argb->w, h = argb->h;
    // For 40x12 text with dx -3 and dy 2, the picture is 43x14, the letters start at (3, 0) and
    // the shadow at (0, 2).
    const int ox = std::max(0, -dx), oy = std::max(0, -dy);  // the letters' corner in the picture
    const int out_w = w + std::abs(dx), out_h = h + std::abs(dy);
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, out_w, out_h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    SDL_LockSurface(argb.get());
    SDL_LockSurface(out.get());
    const auto pixel = [](const SDL_Surface& s, int x, int y) {
        if (x < 0 || y < 0 || x >= s.w || y >= s.h) return Uint32{0};
        return static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
    };
    const float sr = shadow.r, sg = shadow.g, sb = shadow.b, sa = shadow.a / 255.0f;
    for (int y = 0; y < out_h; ++y) {
        auto* row = static_cast<Uint32*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * (out->pitch / 4);
        for (int x = 0; x < out_w; ++x) {
            const Uint32 t = pixel(*argb, x - ox, y - oy);
            const Uint32 under = pixel(*argb, x - ox - dx, y - oy - dy);
            // The letters over their shadow: the same sum as blending one, then the other.
            const float ta = static_cast<float>(t >> 24) / 255.0f;
            // The shadow shows only through what the letters leave open. With ta 0.5, under opaque
            // and sa 0.5, ua is 0.25 and a is 0.75; white letters over a black shadow then mix to
            // 127.5 / 0.75 = 170.
            const float ua = static_cast<float>(under >> 24) / 255.0f * sa * (1.0f - ta);
            const float a = ta + ua;
            // mix divides by a, so fully clear pixels must leave here.
            if (a <= 0.0f) {
                row[x] = 0;
                continue;
            }
            // Clamped channels are never negative, so adding a half rounds to nearest (and costs less
            // than std::lround in this per-pixel loop).
            const auto mix = [&](int shift, float s_channel) {
                const float c = (static_cast<float>((t >> shift) & 0xff) * ta + s_channel * ua) / a;
                // NOLINTNEXTLINE(bugprone-incorrect-roundings)
                return static_cast<Uint32>(std::clamp(c, 0.0f, 255.0f) + 0.5f);
            };
            // NOLINTNEXTLINE(bugprone-incorrect-roundings)
            const auto alpha = static_cast<Uint32>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
            row[x] = alpha << 24 | mix(16, sr) << 16 | mix(8, sg) << 8 | mix(0, sb);
        }
    }
    SDL_UnlockSurface(out.get());
    SDL_UnlockSurface(argb.get());
    return out;
}

void close_fonts() {
    // Fonts have to be closed while SDL_ttf is still running. Clearing also forgets failed sizes,
    // so they are tried again.
    fonts().clear();
    if (TTF_WasInit() > 0) TTF_Quit();
}

}  // namespace engine
