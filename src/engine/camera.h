#pragma once
// Camera: the view of the world, following the node it hangs on.
#include <cstdint>

#include "engine/node2d.h"

namespace engine {

/// Places the view on its own global position. zoom is a view scale relative to a 1280x720 view, so the
/// same stretch of the world shows on every screen size: (1, 1) shows 1280x720 world pixels (more along
/// the longer side of a screen of another shape), (2, 2) twice the width and height, (0.5, 0.5) half. The
/// view never turns with the camera. Of the cameras of one scene, the one made current last is the view's
/// camera; with none, the world's origin is at the top-left corner of the screen.
class Camera : public Node2D {
  public:
    Camera() = default;
    explicit Camera(std::string name) : Node2D(std::move(name)) {}

    Vec2 zoom{1, 1};
    /// Shifts the view's centre from the camera's position, in world pixels.
    Vec2 offset{0, 0};

    /// Makes this the view's camera; any other camera of the same scene stops being current.
    void make_current();
    /// Gives the view up; the scene then has no current camera.
    void clear_current();
    bool is_current() const { return current_; }
    /// The world point at the centre of the view.
    Vec2 view_center() const { return global_position() + offset; }

    /// Orders competing current cameras (the latest wins); used by the canvas.
    std::uint64_t current_serial() const { return serial_; }

  private:
    bool current_ = false;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
