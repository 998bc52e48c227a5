#pragma once
// The sandbox: a stretch of sunlit sea floor to swim over, showing the engine, the seaweed and the
// steering and shadow helpers at work.
#include <memory>

#include "engine/camera.h"
#include "engine/handle.h"
#include "engine/input.h"
#include "engine/node2d.h"
#include "engine/physics.h"
#include "engine/sprite.h"

namespace sandbox {

/// Half the side of the square of sea floor; walls stand at its edges.
inline constexpr double kHalfSize = 4000.0;
/// Around the start the floor is left bare, so the diver sets out from open sand.
inline constexpr double kClearing = 240.0;
/// Seaweed grows only this far out, so even the largest plant leaves the start clearing bare.
inline constexpr double kPlantClearing = 360.0;
/// Swimming speed in speed units and turn rate in radians per tick.
inline constexpr double kSwimSpeed = 2.5;
inline constexpr double kSwimTurn = 0.08;
/// How far the diver's shadow falls from it.
inline constexpr engine::Vec2 kShadowOffset{20, 20};
/// The distance of the far point the diver steers at.
inline constexpr double kSteerReach = 1000.0;

/// The test diver: a container at the start point holding the steered body (with its picture and
/// the camera) and the body's shadow. Steered with the arrow keys or by holding a finger (or the left
/// mouse button) on the screen, toward the finger as seen from the screen's centre.
class Swimmer : public engine::Node2D {
  public:
    Swimmer();

    void ready() override;
    void process(double delta) override;
    void input(const engine::InputEvent& event) override;

    engine::Body& body() const { return *body_.get(); }
    engine::Sprite& skin() const { return *skin_.get(); }
    engine::Sprite& shadow() const { return *shadow_.get(); }
    engine::Camera& camera() const { return *camera_.get(); }

    /// The direction asked for by the keys or the touch, not normalised; (0, 0) when nothing is held.
    engine::Vec2 steering() const;

  private:
    engine::Handle<engine::Body> body_;
    engine::Handle<engine::Sprite> skin_;
    engine::Handle<engine::Sprite> shadow_;
    engine::Handle<engine::Camera> camera_;
    bool touching_ = false;
    engine::Vec2 touch_at_{};
};

}  // namespace sandbox

/// Builds the sandbox scene: sand, caustic light, `space_grass_max` seaweed pieces, `space_stone_max`
/// stones and the steered test diver with the camera on it. Signs in a first-game profile when no
/// player is signed in, since the diver writes its position there.
std::unique_ptr<engine::Node> make_sandbox_scene();
