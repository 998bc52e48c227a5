#pragma once
// From SDL's input events to the engine's: mouse, keys, touch and gamepads.
#include <SDL2/SDL.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/vec2.h"

namespace engine {

/// Turns SDL input events into the engine's InputEvents. Positions become output pixels (touch
/// positions arrive as 0..1 of the window; mouse positions in window points, which differ on high-DPI
/// screens). The left mouse button also acts as touch 0; mouse events that SDL made from touches and
/// touches it made from the mouse are dropped, so nothing arrives twice. Gamepad sticks and triggers
/// also act as buttons (kPadStickLeft ...) once pushed past half way and until they come back below a
/// third, so a stick resting near the threshold does not chatter; a pad unplugged lets go of everything
/// it held.
class InputTranslator {
  public:
    /// The output size in pixels and the window size in SDL's window coordinates.
    void set_screen(Vec2 output_pixels, Vec2 window_size);
    /// Appends what one SDL event means (nothing for non-input events and duplicates).
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    /// Forgets held fingers and buttons (focus lost).
    void reset();

    /// A stick or trigger this far out presses its direction; back below kPadRelease it lets go.
    static constexpr double kPadPress = 0.5;
    static constexpr double kPadRelease = 0.35;

  private:
    void pad_axis(int device, int axis, double value, std::vector<InputEvent>& out);
    void pad_direction(int device, int code, bool down, std::vector<InputEvent>& out);
    Vec2 from_window(int x, int y) const;
    Vec2 from_window_delta(int dx, int dy) const;
    int finger_index(SDL_FingerID finger, bool allocate);

    Vec2 output_{1280, 720};
    Vec2 window_{1280, 720};
    std::map<SDL_FingerID, int> fingers_;
    bool left_down_ = false;
    std::set<std::pair<int, int>> pad_held_;  // (device, code) of buttons and directions held
};

}  // namespace engine
