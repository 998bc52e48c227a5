#pragma once
// Focus: which widget of a screen the keyboard and a gamepad's pad act on, and how it moves.
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/node.h"
#include "engine/signal.h"
#include "engine/vec2.h"

namespace engine {

class Widget;

/// Moves the focus among the focusable widgets of its area (its parent's subtree) and hands the focused
/// widget the keys, typed text and pad buttons first. The direction actions ("ui_left", "ui_right",
/// "ui_up", "ui_down": arrow keys and a pad's pad or stick) move to the nearest widget that way (left and
/// right only within the row: to a widget beside the focused one), Tab and
/// Shift+Tab to the next and previous in tree order, `accept_action` activates the focused widget and
/// `back_action` raises `back`.
///
/// Only one scope takes keys at a time: the newest in the tree that is enabled and whose area is shown,
/// so a panel opened over a screen (a pause menu, a dialog) takes over and hands back when it goes.
class FocusScope : public Node {
  public:
    explicit FocusScope(std::string name = "FocusScope");
    ~FocusScope() override;

    /// The scope that takes keys right now, or null.
    static FocusScope* active();
    /// The scope whose area holds `node` (the nearest), or null.
    static FocusScope* of(const Node& node);

    bool enabled = true;
    std::string accept_action = "ui_accept";
    std::string back_action = "ui_back";
    /// The back action was pressed and nothing focused took it.
    Signal<> back;

    Widget* focused() const;
    /// Moves the focus (null clears it); `ring` shows where it is, as keys and pads want and touch
    /// does not.
    void focus(Widget* widget, bool ring);
    bool ring_shown() const { return ring_; }
    /// The widgets that can take focus now, in tree order.
    std::vector<Widget*> candidates() const;
    /// Moves toward `direction` (screen axes); false when no widget lies that way.
    bool move(Vec2 direction);
    /// Moves `by` places in tree order, wrapping around.
    void step(int by);

    void input(const InputEvent& event) override;
    void process(double delta) override;

  protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

  private:
    bool is_usable() const;
    Handle<Widget> focused_;
    bool ring_ = false;
};

}  // namespace engine
