#pragma once
// A one-line text field for names, mail addresses and passwords.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/widgets.h"

namespace engine {

/// A one-line text field. What is typed arrives as text input: SDL's text input is on while the field
/// has focus (so a phone shows its on-screen keyboard then) and off otherwise. The cursor moves with the
/// left and right arrows, Home and End, Shift selecting as it goes; Ctrl+A selects everything, Ctrl+C and
/// Ctrl+X copy and cut (never out of a secret field), Ctrl+V pastes; Backspace and Delete remove; a press
/// places the cursor; Enter raises `submitted`. A `secret` field shows a dot for every character.
/// Control characters and broken UTF-8 never get in, and the text stays within `max_length` characters.
/// Keys reach the field through its screen's FocusScope.
class TextEntry : public Widget {
  public:
    explicit TextEntry(std::string name = "TextEntry");
    ~TextEntry() override;

    const std::string& text() const { return text_; }
    /// Replaces the text (filtered like typing) and puts the cursor at its end; raises nothing.
    void set_text(std::string_view text);
    /// Shown, dimmed, while the field is empty.
    std::string placeholder;
    bool secret = false;
    std::size_t max_length = 64;
    int font_size = 22;
    Color color = Color::from_rgba8(10, 25, 40, 220);
    Color text_color = Color::white();
    Color placeholder_color = Color{1, 1, 1, 0.45f};
    Color selection_color = Color::from_rgba8(70, 140, 220, 160);
    Color border_color = Color::from_rgba8(120, 170, 210);

    /// The text changed by typing, pasting or deleting.
    Signal<> changed;
    /// Enter was pressed in the field.
    Signal<> submitted;

    /// Cursor and selection as byte offsets into text(); the selection runs between the two.
    std::size_t cursor() const { return cursor_; }
    std::size_t anchor() const { return anchor_; }
    bool has_selection() const { return cursor_ != anchor_; }
    std::string selected_text() const;
    void select_all();
    /// Moves the cursor to a byte offset (snapped to a character), keeping the selection's other end
    /// when `extend`.
    void set_cursor(std::size_t offset, bool extend = false);
    /// Types `utf8` at the cursor, over the selection; what does not fit or is not text is left out.
    void insert(std::string_view utf8);
    /// What the field shows: the text, or a dot for each of its characters.
    std::string display_text() const;

    Vec2 content_size() const override;
    bool focus_input(const InputEvent& event) override;
    void input(const InputEvent& event) override;
    void focus_changed(bool focused) override;
    void process(double delta) override;
    void draw(Canvas& canvas) const override;

  private:
    void erase_selection();
    void remove(bool forward);
    /// The byte offset in the text nearest to a local x in ui pixels.
    std::size_t offset_at(double x) const;
    /// Where a byte offset of the text falls in the shown text, in ui pixels from its start.
    double x_of(std::size_t offset) const;
    double inner_width() const;
    void keep_cursor_in_view();

    std::string text_;
    std::size_t cursor_ = 0;
    std::size_t anchor_ = 0;
    double blink_ = 0.0;
    double scroll_x_ = 0.0;  // ui pixels of shown text scrolled off to the left
    std::unique_ptr<TextCache> cache_;
    mutable double scale_ = 1.0;
};

/// UTF-8 helpers for text fields.
namespace utf8 {
/// Keeps whole, valid characters that are not control characters.
std::string clean(std::string_view text);
/// The number of characters.
std::size_t length(std::string_view text);
/// The offset of the character boundary after (before) `at`.
std::size_t next(std::string_view text, std::size_t at);
std::size_t prev(std::string_view text, std::size_t at);
}  // namespace utf8

}  // namespace engine
