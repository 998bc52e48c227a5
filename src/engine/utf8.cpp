/*
 * Steps through UTF-8 by sizing one character at a time from its lead byte, and counts characters
 * by repeating that step.
 */
#include "engine/utf8.h"

namespace engine {

std::size_t utf8_char_length(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t n = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        n = 4;
    if (n == 1 || pos + n > text.size()) return 1;
    for (std::size_t i = 1; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        // A broken sequence yields 1, not n, so the next call looks at the following byte afresh:
        // E2 41 counts as two characters, and the 41 is not swallowed.
        if ((c & 0xC0) != 0x80) return 1;
    }
    // Overlong forms and surrogates are not characters.
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    // E0 80 80 fails here and is passed as three single bytes.
    if (lead == 0xE0 && second < 0xA0) return 1;
    if (lead == 0xED && second > 0x9F) return 1;
    if (lead == 0xF0 && second < 0x90) return 1;
    if (lead == 0xF4 && second > 0x8F) return 1;
    return n;
}

std::size_t utf8_length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += utf8_char_length(text, pos)) ++count;
    return count;
}

}  // namespace engine
