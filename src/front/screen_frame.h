#pragma once
// The frame every front screen shares: the sea behind, a title bar with a way back, the content in a
// scrolling column that fits any room from a phone to a 4K monitor, a message line, and the focus.
#include <string>

#include "engine/canvas.h"
#include "engine/focus.h"
#include "engine/layout.h"
#include "engine/scroll_list.h"
#include "engine/widgets.h"

namespace front {

/// The front screens' theme, heard on every screen from the sign-in to the settings.
inline constexpr const char* kMenuTheme = "sound/music/menu_theme.ogg";

/// Opens the screen (a prefab) in place of the current one at the end of the tick; false, and
/// nothing changes, when no such prefab exists.
bool go(engine::Node& from, const std::string& prefab);

/// Base of the front screens. A screen builds its content into body() in build(), once it is in the
/// tree. The back action (Escape, a pad's B, the back button) calls back(), which by default opens
/// `back_to`.
class Screen : public engine::Node {
  public:
    Screen(std::string name, std::string title);

    engine::UiRoot& ui() const { return *ui_.get(); }
    /// The column the content goes into.
    engine::Box& body() const { return *body_.get(); }
    engine::ScrollList& scroll() const { return *scroll_.get(); }
    engine::FocusScope& scope() const { return *scope_.get(); }
    /// The title bar's right end: the player's name, bank and day, or whatever a screen puts there.
    engine::Label& status() const { return *status_.get(); }

    /// A message on the line at the bottom for a few seconds; `bad` shows it as a warning.
    void say(const std::string& text, bool bad = false);
    const std::string& message() const;

    /// Where the back action goes; empty: it does nothing.
    std::string back_to = "front/menu";
    /// The screen keeps the front screens' theme going, by the music setting (the result screen plays
    /// a sting of its own instead).
    bool menu_music = true;
    virtual void back();

    void ready() override;
    void process(double delta) override;

  protected:
    virtual void build() = 0;
    /// Shows the player's name, bank and day in the title bar.
    void show_player_status();
    /// Starts or stops the theme as the music setting says (it goes on unbroken from screen to screen).
    void follow_music();
    /// The message bar as tall as its text needs on a phone.
    void fit_message_bar();
    /// The message bar's height now, in ui pixels.
    double message_bar() const { return message_bar_; }
    /// Ui pixels kept between the content and the message bar for a bar of the screen's own.
    double foot_room = 0;

  private:
    std::string title_;
    engine::Handle<engine::UiRoot> ui_;
    engine::Handle<engine::Box> body_;
    engine::Handle<engine::ScrollList> scroll_;
    engine::Handle<engine::FocusScope> scope_;
    engine::Handle<engine::Label> status_;
    engine::Handle<engine::Label> message_;
    double message_left_ = 0;
    double message_bar_ = 0;
    bool music_setting_ = true;  // the music setting the theme last followed
};

}  // namespace front
