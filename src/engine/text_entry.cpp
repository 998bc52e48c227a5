/*
 * Edits and draws one line of UTF-8 text. Key presses, text input and touches lead to a few
 * editing steps that change the text and two byte offsets: the cursor and the other end of the
 * selection. Both offsets must lie on character boundaries inside the text, because the string is
 * cut there. Typed and pasted text goes through one filter and one length limit before the cursor
 * is scrolled into view and a signal goes out. Drawing and hit testing share the scroll offset and
 * the last known pixel scale, so they agree on where a character stands.
 */
#include "engine/text_entry.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/input.h"

namespace engine {

// ---------------------------------------------------------------- utf8

namespace utf8 {
namespace {

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid character starting at `i`, or 0 when the bytes there are not one.
std::size_t char_length(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4, cp = c & 0x07;
    } else {
        return 0;
    }
    // A character cut off by the end of the string counts as broken; this check also keeps the
    // loop below inside the string.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!continuation(b)) return 0;
        // Each following byte adds six bits. E2 80 A2 starts as 2, becomes 0x80 and ends as
        // 0x2022, which is at least 0x800, so 3 is returned.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // Entry n of the table is the lowest value that needs n bytes: C0 80 decodes to 0, below 0x80,
    // and is refused.
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // C1 control characters.
    if (cp >= 0x80 && cp < 0xA0) return 0;
    return n;
}

}  // namespace

std::string clean(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = char_length(s, i);
        if (n == 0) {
            // Just one byte is skipped, so a valid character right after a broken lead byte is
            // still found. Stray continuation bytes are refused in turn.
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        if (n > 1 || (c >= 0x20 && c != 0x7F)) out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    // Counts the bytes that begin a character, which is the number of characters for valid UTF-8
    // such as clean() returns.
    for (unsigned char c : s) n += continuation(c) ? 0 : 1;
    return n;
}

// At or past the end this stays at the size, so a loop that steps with it needs its own end test.
std::size_t next(std::string_view s, std::size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && continuation(static_cast<unsigned char>(s[at]))) ++at;
    return at;
}

std::size_t prev(std::string_view s, std::size_t at) {
    if (at == 0) return 0;
    // An offset past the end is treated as the end.
    at = std::min(at, s.size()) - 1;
    while (at > 0 && continuation(static_cast<unsigned char>(s[at]))) --at;
    return at;
}

}  // namespace utf8

// ---------------------------------------------------------------- TextEntry

namespace {

constexpr double kPad = 12.0;
// Three bytes in UTF-8; x_of() relies on that to find a place in a row of dots.
constexpr const char* kDot = "\u2022";

// Never gives less than 1, so a tiny scale still yields a font size that can be measured.
int px(double ui, double scale) {
    return std::max(1, static_cast<int>(std::lround(ui * scale)));
}

}  // namespace

TextEntry::TextEntry(std::string name) : Widget(std::move(name)), cache_(std::make_unique<TextCache>()) {
    focusable = true;
}

TextEntry::~TextEntry() {
    // A field destroyed while focused has to switch off the text input that focus_changed()
    // started.
    if (has_focus()) SDL_StopTextInput();
}

void TextEntry::set_text(std::string_view text) {
    // Filtering comes before the limit, so dropped bytes use up no room; whole characters are then
    // taken off the end.
    std::string clean = utf8::clean(text);
    while (utf8::length(clean) > max_length) clean.erase(utf8::prev(clean, clean.size()));
    text_ = std::move(clean);
    cursor_ = anchor_ = text_.size();
    keep_cursor_in_view();
}

std::string TextEntry::display_text() const {
    if (!secret) return text_;
    std::string dots;
    for (std::size_t n = utf8::length(text_); n > 0; --n) dots += kDot;
    return dots;
}

std::string TextEntry::selected_text() const {
    const std::size_t a = std::min(cursor_, anchor_), b = std::max(cursor_, anchor_);
    return text_.substr(a, b - a);
}

void TextEntry::select_all() {
    anchor_ = 0;
    cursor_ = text_.size();
}

void TextEntry::set_cursor(std::size_t offset, bool extend) {
    offset = std::min(offset, text_.size());
    // Snap back onto a character boundary.
    while (offset > 0 && offset < text_.size() && (static_cast<unsigned char>(text_[offset]) & 0xC0) == 0x80)
        --offset;
    cursor_ = offset;
    if (!extend) anchor_ = offset;
    // Restarting the blink shows the cursor at once, since draw() paints it while blink_ is below
    // 0.5.
    blink_ = 0;
    keep_cursor_in_view();
}

// Leaves both offsets at the start of the gap, and changes nothing without a selection. It neither
// scrolls nor emits `changed`; insert() and remove() see to that afterwards.
void TextEntry::erase_selection() {
    const std::size_t a = std::min(cursor_, anchor_), b = std::max(cursor_, anchor_);
    text_.erase(a, b - a);
    cursor_ = anchor_ = a;
}

void TextEntry::insert(std::string_view typed) {
    std::string add = utf8::clean(typed);
    // Noted first, because erase_selection() makes the two offsets equal.
    const bool had_selection = has_selection();
    erase_selection();
    // Measured after the selection is gone, so typing over it can reuse its room. With a limit of
    // 5 and "ell" selected in "hello", "ho" leaves room for 3: "abcd" is cut to "abc" and the text
    // becomes "habco". The comparison keeps the subtraction from wrapping when max_length was
    // lowered under the current length.
    const std::size_t room = max_length > utf8::length(text_) ? max_length - utf8::length(text_) : 0;
    while (utf8::length(add) > room) add.erase(utf8::prev(add, add.size()));
    // Nothing fitted and nothing was erased, so the text is unchanged and no signal goes out.
    if (add.empty() && !had_selection) return;
    text_.insert(cursor_, add);
    cursor_ = anchor_ = cursor_ + add.size();
    blink_ = 0;
    keep_cursor_in_view();
    changed.emit();
}

// With a selection the direction does not matter. Without one, Backspace at the start or Delete at
// the end returns before `changed` is emitted.
void TextEntry::remove(bool forward) {
    if (has_selection()) {
        erase_selection();
    } else if (forward) {
        if (cursor_ >= text_.size()) return;
        text_.erase(cursor_, utf8::next(text_, cursor_) - cursor_);
    } else {
        if (cursor_ == 0) return;
        const std::size_t from = utf8::prev(text_, cursor_);
        text_.erase(from, cursor_ - from);
        cursor_ = anchor_ = from;
    }
    blink_ = 0;
    keep_cursor_in_view();
    changed.emit();
}

double TextEntry::x_of(std::size_t offset) const {
    // A secret field is measured in dots: offset 2 after one two-byte character means one dot, so
    // byte 3 of the shown text.
    const std::size_t shown = secret ? utf8::length(std::string_view(text_).substr(0, offset)) * 3 : offset;
    const std::string d = display_text();
    const int p = px(font_size, scale_);
    // Measured at the pixel size draw() uses, then divided back into ui units.
    return text_width(std::string_view(d).substr(0, std::min(shown, d.size())), p) / scale_;
}

std::size_t TextEntry::offset_at(double x) const {
    const double target = x - kPad + scroll_x_;
    std::size_t best = 0;
    double best_gap = std::abs(target);
    // Tries each character boundary, and on a tie the earlier one wins. next() stays at the end
    // once there, so the break is what ends the loop.
    for (std::size_t at = utf8::next(text_, 0); at <= text_.size(); at = utf8::next(text_, at)) {
        const double gap = std::abs(x_of(at) - target);
        if (gap < best_gap) best_gap = gap, best = at;
        if (at == text_.size()) break;
    }
    return best;
}

double TextEntry::inner_width() const {
    // At least 1, which keeps the range 0 to w valid for the clamps in draw().
    return std::max(1.0, size.x - 2 * kPad);
}

void TextEntry::keep_cursor_in_view() {
    // Before the layout gives the field its width (a text filled in as a screen is built), any scroll
    // would hide the whole text: it starts at the beginning.
    if (size.x <= 2 * kPad) {
        scroll_x_ = 0;
        return;
    }
    const double x = x_of(cursor_);
    const double w = inner_width();
    // Scrolls just far enough to show the cursor. With 100 of room and the cursor at 130, the
    // scroll becomes 30.
    if (x - scroll_x_ > w) scroll_x_ = x - w;
    if (x < scroll_x_) scroll_x_ = x;
    const double total = x_of(text_.size());
    // After a deletion the text may end short of the right edge; this pulls it back so no needless
    // gap stays there.
    scroll_x_ = std::clamp(scroll_x_, 0.0, std::max(0.0, total - w));
}

Vec2 TextEntry::content_size() const {
    scale_ = pixel_scale();
    return {200, font_line_height(px(font_size, scale_)) / scale_ + 18};
}

bool TextEntry::focus_input(const InputEvent& event) {
    if (event.type == InputType::TextInput) {
        insert(event.text);
        return true;
    }
    if (event.type == InputType::KeyRelease) {
        // Releases of the keys the field used stay with it too.
        return !(event.key == SDLK_UP || event.key == SDLK_DOWN || event.key == SDLK_TAB ||
                 event.key == SDLK_ESCAPE || event.key == SDLK_AC_BACK);
    }
    if (event.type != InputType::KeyPress) return false;
    const bool shift = (event.mods & kModShift) != 0;
    // The GUI modifier counts as Ctrl, so Command shortcuts work on a Mac.
    const bool ctrl = (event.mods & (kModCtrl | kModGui)) != 0;
    switch (event.key) {
        case SDLK_LEFT:
            // Without Shift, an arrow first collapses a selection to its edge: for offsets 2 to 5,
            // Left goes to 2 and Right to 5.
            set_cursor(has_selection() && !shift ? std::min(cursor_, anchor_) : utf8::prev(text_, cursor_),
                       shift);
            return true;
        case SDLK_RIGHT:
            set_cursor(has_selection() && !shift ? std::max(cursor_, anchor_) : utf8::next(text_, cursor_),
                       shift);
            return true;
        case SDLK_HOME:
            set_cursor(0, shift);
            return true;
        case SDLK_END:
            set_cursor(text_.size(), shift);
            return true;
        case SDLK_BACKSPACE:
            remove(false);
            return true;
        case SDLK_DELETE:
            remove(true);
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            submitted.emit();
            return true;
        case SDLK_UP:
        case SDLK_DOWN:
        case SDLK_TAB:
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return false;  // these move on or go back
        default:
            break;
    }
    if (ctrl && event.key == SDLK_a) {
        select_all();
        return true;
    }
    if (ctrl && (event.key == SDLK_c || event.key == SDLK_x)) {
        // A password never leaves its field.
        if (!secret && has_selection()) {
            SDL_SetClipboardText(selected_text().c_str());
            // A selection exists here, so the direction is ignored and exactly the copied text
            // goes.
            if (event.key == SDLK_x) remove(false);
        }
        return true;
    }
    if ((ctrl && event.key == SDLK_v) || (shift && event.key == SDLK_INSERT)) {
        if (SDL_HasClipboardText() == SDL_TRUE) {
            char* clip = SDL_GetClipboardText();
            if (clip != nullptr) {
                // SDL allocated the string, so it is copied and then given back with SDL_free().
                std::string pasted(clip);
                SDL_free(clip);
                // One line: line breaks become spaces.
                std::replace_if(
                    pasted.begin(), pasted.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; },
                    ' ');
                // insert() drops control characters, so without the spaces "a" and "b" on two
                // lines would be joined as "ab".
                insert(pasted);
            }
        }
        return true;
    }
    // Any other key is typing: its text comes as text input, and it must not move the focus.
    return true;
}

void TextEntry::input(const InputEvent& event) {
    if (event.type != InputType::TouchPress || !contains_screen_point(event.position)) return;
    grab_focus(false);
    set_cursor(offset_at(to_local(event.position).x), false);
}

void TextEntry::focus_changed(bool focused) {
    blink_ = 0;
    if (focused) {
        // Tells SDL where typing happens, so the system can place its input window near the field.
        const Vec2 a = to_global({0, 0}), b = to_global(size);
        const SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                         static_cast<int>(b.y - a.y)};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
        // Losing focus drops the selection but keeps the cursor's place.
        anchor_ = cursor_;
    }
}

void TextEntry::process(double delta) {
    blink_ += delta;
    if (blink_ >= 1.0) blink_ -= 1.0;
}

void TextEntry::draw(Canvas& canvas) const {
    // A mirrored field has a negative scale and a collapsed one zero; neither may reach the
    // divisions by scale_.
    const double s = std::abs(global_scale().y);
    scale_ = s > 0 ? s : 1.0;
    const Color t = effective_tint();
    const bool focused = has_focus();
    canvas.fill_rect(local_rect(), color * t);
    canvas.draw_rect(local_rect(), (focused ? kFocusRing : border_color) * t, focused ? 3 : 1.5);

    const std::string shown = text_.empty() ? placeholder : display_text();
    const double line = font_line_height(px(font_size, scale_)) / scale_;
    const double y = (size.y - line) * 0.5;
    const double w = inner_width();
    // Painted before the text so the glyphs stay on top, and clamped so it does not run into the
    // padding.
    if (has_selection() && focused) {
        const double a = std::clamp(x_of(std::min(cursor_, anchor_)) - scroll_x_, 0.0, w);
        const double b = std::clamp(x_of(std::max(cursor_, anchor_)) - scroll_x_, 0.0, w);
        canvas.fill_rect({kPad + a, y, b - a, line}, selection_color * t);
    }
    if (!shown.empty()) {
        const TextCache::Key key{shown, px(font_size, scale_), 0, HAlign::Left};
        if (const Texture* tex = cache_->texture(key, canvas)) {
            const double off = text_.empty() ? 0.0 : scroll_x_;
            const double tw = tex->width() / scale_, th = tex->height() / scale_;
            // The texture holds the whole text, and only the scrolled window of it is copied. At
            // scale 2, a 400 pixel texture is 200 wide; with a scroll of 30 and 100 of room, 200
            // pixels are taken from pixel 60.
            const double visible_w = std::min(w, tw - off);
            if (visible_w > 0) {
                const Rect region{off * scale_, 0, visible_w * scale_, static_cast<double>(tex->height())};
                const Color c = text_.empty() ? placeholder_color : text_color;
                canvas.draw_texture(*tex, region, {kPad, (size.y - th) * 0.5, visible_w, th}, c * t);
            }
        }
    }
    if (focused && blink_ < 0.5) {
        const double x = std::clamp(x_of(cursor_) - scroll_x_, 0.0, w);
        canvas.fill_rect({kPad + x - 1, y, 2, line}, text_color * t);
    }
}

}  // namespace engine
