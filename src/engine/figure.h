#pragma once
// Figure: a jointed figure of textured parts (a swimmer's torso, arms, legs), built one line a part.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/rect.h"
#include "engine/sprite.h"
#include "engine/vec2.h"

namespace engine {

/// One part of a figure: a picture hung at a joint of its parent part, or a bare joint without one.
struct FigurePart {
    std::string name;
    /// A part added before, or "" for the figure's base node.
    std::string parent;
    /// Where the part hangs, in its parent's space.
    Vec2 joint{};
    /// The piece of the figure's image it shows; none makes a bare joint (a Node2D).
    std::optional<Rect> region{};
    /// The point of that piece which sits on the joint and turns about it, in pixels from the piece's
    /// top-left corner.
    Vec2 pivot{};
    /// The rest pose: the turn about the joint, and the scale ((1, -1) mirrors a half of the figure).
    double rotation = 0.0;
    Vec2 scale{1.0, 1.0};
    /// Draw order relative to the parent part.
    int z = 0;
};

/// Builds parts beneath a base node and finds them again by name. Parts are owned by the tree; the figure
/// only keeps handles, so it may outlive them (a lookup then gives null).
class Figure {
  public:
    explicit Figure(Node2D& base) : base_(base.handle<Node2D>()) {}

    /// Adds one part showing `texture`; null when its parent is unknown or the base is gone.
    Node2D* add(const FigurePart& part, std::string_view texture);
    /// Adds parts in order (each parent before its children).
    void add(std::span<const FigurePart> parts, std::string_view texture);

    /// The part of that name, or null.
    Node2D* part(std::string_view name) const;
    /// The picture of that part, or null for a bare joint or an unknown name.
    Sprite* picture(std::string_view name) const;
    std::size_t size() const { return parts_.size(); }

  private:
    Handle<Node2D> base_;
    std::map<std::string, Handle<Node2D>, std::less<>> parts_;
};

}  // namespace engine
