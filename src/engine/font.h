#pragma once
// Text drawn with SDL2_ttf in the DejaVu Sans font of the installed fonts package.
#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// The font file: DejaVu Sans where the package puts it, else what fontconfig names for it.
/// Empty when neither exists (text then draws as nothing).
const std::filesystem::path& default_font_path();

/// True once the font file is open at some size; false when no text can be drawn on this machine.
bool font_available();

/// Height of one line of text at `pixel_size`, 0 without a font.
int font_line_height(int pixel_size);

/// Width of one line of `text` (UTF-8, no line breaks) at `pixel_size`, in pixels; 0 without a font.
int text_width(std::string_view text, int pixel_size);

/// Renders `text` (UTF-8) in white with an alpha edge, to be tinted when drawn. Lines break at '\n'
/// and, when `wrap_width` > 0, between words so no line is wider than `wrap_width` pixels (a single
/// word longer than that is broken inside). Lines are aligned within the block by `align`.
/// Null for empty text or without a font.
SurfacePtr render_text(std::string_view text, int pixel_size, int wrap_width = 0,
                       HAlign align = HAlign::Left);

/// Text as render_text makes it with a drop shadow beneath it, in one picture: the letters' shape in
/// `shadow` (whose alpha scales the letters' own) `dx`, `dy` pixels away, and the letters over it. The
/// picture grows by the offset; the letters sit at (max(0, -dx), max(0, -dy)) in it. Drawn over
/// anything it looks as drawing the shadow and then the letters does, for one copy instead of two.
/// Null when `text` cannot be read.
SurfacePtr with_shadow(SDL_Surface& text, SDL_Color shadow, int dx, int dy);

/// Closes every open font (at program end; later calls open them again).
void close_fonts();

}  // namespace engine
