#pragma once
// Whole characters of UTF-8 text, for code that goes through a text a character at a time.
#include <cstddef>
#include <string_view>

namespace engine {

/// Bytes of the character that starts at `pos`: 1 to 4 for a well-formed one; 1 for a byte that
/// starts none or a sequence cut short, so every byte is passed once and text that is not UTF-8 still
/// comes out whole. 0 at or past the end.
std::size_t utf8_char_length(std::string_view text, std::size_t pos);

/// The number of characters in `text`, counted as utf8_char_length walks it.
std::size_t utf8_length(std::string_view text);

}  // namespace engine
