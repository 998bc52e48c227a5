#pragma once
// The pause of a dive: a small pause button over the dive, and the pause menu in which the game keeps
// running while the dive and its sound stand still.
#include "engine/handle.h"
#include "engine/node.h"

namespace front {

/// Stands beside the scenes under the tree's root and pauses the dive running now: on the pause action
/// (Escape, a phone's back key, a pad's Start), on its pause button, and when the window loses focus
/// (the program calls open()). The menu resumes, shows the settings, or leaves the dive as an exit at
/// the boat would.
class PauseController : public engine::Node {
  public:
    PauseController();

    /// Pauses the dive and shows the menu; false when no dive runs.
    bool open();
    /// Closes the menu and lets the dive go on.
    void resume();
    /// Ends the dive as an exit: what was delivered is banked, the result screen follows.
    void leave();
    bool is_open() const { return static_cast<bool>(menu_); }
    /// The settings inside the pause menu.
    void show_settings();

    void ready() override;
    void input(const engine::InputEvent& event) override;
    void process(double delta) override;

  private:
    /// True while the current scene is a dive.
    bool dive() const;
    void show_main();
    void clear_menu();
    engine::Handle<engine::Node> menu_;
    engine::Handle<engine::Node> panel_;
    engine::Handle<engine::Node> button_layer_;
    bool in_settings_ = false;
};

/// The controller under the tree's root, or null.
PauseController* pause_controller(engine::Node& any);

}  // namespace front
