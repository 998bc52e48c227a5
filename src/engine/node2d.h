#pragma once
// Node2D: a node with a place in the 2D world (position, rotation, scale, draw order, visibility).
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/rect.h"
#include "engine/vec2.h"

namespace engine {

class Canvas;

/// A 2D affine transform: the images of the x and y axes and the origin.
struct Transform2D {
    Vec2 x{1.0, 0.0};
    Vec2 y{0.0, 1.0};
    Vec2 origin{};

    static Transform2D from(Vec2 position, double rotation, Vec2 scale);
    Vec2 xform(Vec2 p) const { return {x.x * p.x + y.x * p.y + origin.x, x.y * p.x + y.y * p.y + origin.y}; }
    /// Applies only the linear part (directions, sizes).
    Vec2 basis_xform(Vec2 v) const { return {x.x * v.x + y.x * v.y, x.y * v.x + y.y * v.y}; }
    Transform2D operator*(const Transform2D& child) const;
    Transform2D affine_inverse() const;
    double rotation() const { return x.angle(); }
    Vec2 scale() const;
};

/// A node placed in 2D. Its transform is relative to the nearest parent when that parent is a Node2D;
/// under a plain Node (a screen layer, the tree root) it starts afresh.
class Node2D : public Node {
  public:
    using Node::Node;

    Vec2 position{};
    double rotation = 0.0;  // radians from +x toward +y
    Vec2 scale{1.0, 1.0};
    int z_index = 0;  // draw order: higher draws later (on top)
    bool visible = true;

    Node2D* as_node2d() override { return this; }
    /// The Node2D this one's transform is relative to, or null.
    Node2D* parent_2d() const { return parent_2d_; }

    /// This node's own transform; its turn's sine and cosine are kept until the rotation changes, as
    /// the physics, the shadows and the drawing all ask for it in one tick.
    Transform2D transform() const;
    Transform2D global_transform() const;
    Vec2 global_position() const;
    void set_global_position(Vec2 p);
    double global_rotation() const;
    void set_global_rotation(double r);
    /// The global transform and the global rotation (as global_rotation() tells it) from one walk up
    /// the chain.
    struct GlobalPlace {
        Transform2D transform;
        double rotation = 0.0;
        bool plain = true;  // no mirror on the way: the turns of what hangs below simply add up
    };
    GlobalPlace global_place() const;
    /// This node's place when its parent is placed at `parent` (what global_place() would tell).
    GlobalPlace place_under(const GlobalPlace& parent) const;
    /// set_global_position(p) and then set_global_rotation(r), with the parent's place found once.
    void set_global_place(Vec2 p, double r);
    /// The same with the parent's place already known (`parent` must be parent_2d()'s place).
    void set_global_place(Vec2 p, double r, const GlobalPlace& parent);
    Vec2 global_scale() const;
    /// A point from this node's space to the world, and back.
    Vec2 to_global(Vec2 local) const;
    Vec2 to_local(Vec2 global) const;
    /// Visible itself and through every Node2D parent.
    bool is_visible_in_tree() const;
    void show() { visible = true; }
    void hide() { visible = false; }

    /// Draws this node only (children are drawn by the walker). Transform comes from the canvas.
    virtual void draw(Canvas& /*canvas*/) const {}
    /// The world-space box that draw() may touch, for culling; none means always drawn.
    virtual std::optional<Rect> draw_bounds() const { return std::nullopt; }
    /// On a screen layer: the local rectangle draw() may touch, so a clipping parent can pass over a node
    /// that lies wholly outside it (a row scrolled out of a list); none means always drawn.
    virtual std::optional<Rect> local_extent() const { return std::nullopt; }
    /// On a screen layer: the local rectangle this node's descendants are cut to (a scrolling list shows
    /// only what lies inside it); none cuts nothing.
    virtual std::optional<Rect> child_clip() const { return std::nullopt; }

  private:
    struct Turn {
        double angle = 0.0;
        double cos = 1.0;
        double sin = 0.0;
    };
    mutable Turn turn_;
};

/// The global places of nodes that share parents (the parts of a jointed figure), each parent worked
/// out once. Holds while none of the nodes it has seen moves; made afresh for each use.
class PlaceMemo {
  public:
    Node2D::GlobalPlace of(const Node2D& node);

  private:
    // A figure's joints fit in place; beyond that, places are worked out without the memo.
    static constexpr int kKept = 32;
    std::array<const Node2D*, kKept> nodes_{};
    std::array<Node2D::GlobalPlace, kKept> places_{};
    int kept_ = 0;
};

}  // namespace engine
