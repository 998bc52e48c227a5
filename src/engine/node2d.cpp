#include "engine/node2d.h"

#include <cmath>
#include <numbers>

namespace engine {

Transform2D Transform2D::from(Vec2 position, double rotation, Vec2 scale) {
    Transform2D t;
    if (rotation == 0.0) {
        // Most containers never turn; their transforms are asked for all the time (physics, drawing).
        t.x = {scale.x, 0.0};
        t.y = {0.0, scale.y};
        t.origin = position;
        return t;
    }
    const double c = std::cos(rotation), s = std::sin(rotation);
    t.x = {c * scale.x, s * scale.x};
    t.y = {-s * scale.y, c * scale.y};
    t.origin = position;
    return t;
}

Transform2D Node2D::transform() const {
    if (rotation != turn_.angle) {
        turn_.angle = rotation;
        turn_.cos = std::cos(rotation);
        turn_.sin = std::sin(rotation);
    }
    Transform2D t;
    t.x = {turn_.cos * scale.x, turn_.sin * scale.x};
    t.y = {-turn_.sin * scale.y, turn_.cos * scale.y};
    t.origin = position;
    return t;
}

Transform2D Transform2D::operator*(const Transform2D& child) const {
    Transform2D t;
    t.x = basis_xform(child.x);
    t.y = basis_xform(child.y);
    t.origin = xform(child.origin);
    return t;
}

Transform2D Transform2D::affine_inverse() const {
    const double det = x.x * y.y - y.x * x.y;
    if (det == 0.0) {
        // A zero scale has no inverse; undo only the translation rather than divide by zero.
        Transform2D t;
        t.origin = -origin;
        return t;
    }
    const double inv = 1.0 / det;
    Transform2D t;
    t.x = {y.y * inv, -x.y * inv};
    t.y = {-y.x * inv, x.x * inv};
    t.origin = t.basis_xform(-origin);
    return t;
}

Vec2 Transform2D::scale() const {
    const double det = x.x * y.y - y.x * x.y;
    return {x.length(), (det < 0 ? -1.0 : 1.0) * y.length()};
}

Node2D* Node2D::parent_2d() const {
    return parent() ? parent()->as_node2d() : nullptr;
}

Transform2D Node2D::global_transform() const {
    const Node2D* p = parent_2d();
    return p ? p->global_transform() * transform() : transform();
}

Vec2 Node2D::global_position() const {
    const Node2D* p = parent_2d();
    return p ? p->global_transform().xform(position) : position;
}

void Node2D::set_global_position(Vec2 g) {
    const Node2D* p = parent_2d();
    position = p ? p->global_transform().affine_inverse().xform(g) : g;
}

double Node2D::global_rotation() const {
    const Node2D* p = parent_2d();
    if (!p) return rotation;
    // Sum of turns while the parent's scales stay positive; the matrix tells the truth when a mirror is
    // involved. Worked from the top of the chain down, so each parent's transform is made once.
    constexpr int kDeepest = 32;
    const Node2D* chain[kDeepest];
    int n = 0;
    for (const Node2D* a = this; a != nullptr; a = a->parent_2d()) {
        if (n == kDeepest) {
            const Vec2 ps = p->global_scale();  // a chain this deep: the plain recursive way
            return ps.x > 0 && ps.y > 0 ? p->global_rotation() + rotation : global_transform().rotation();
        }
        chain[n++] = a;
    }
    const Node2D* top = chain[n - 1];
    Transform2D t = top->transform();
    double r = top->rotation;
    // A node without a 2D parent tells its own scale; below it both scales are positive exactly when
    // the transform keeps its handedness (a zero scale makes the determinant 0).
    bool plain = top->scale.x > 0 && top->scale.y > 0;
    for (int i = n - 2; i >= 0; --i) {
        const Node2D* k = chain[i];
        t = t * k->transform();
        r = plain ? r + k->rotation : t.rotation();
        plain = t.x.x * t.y.y - t.y.x * t.x.y > 0;
    }
    return r;
}

void Node2D::set_global_rotation(double r) {
    const Node2D* p = parent_2d();
    if (!p) {
        rotation = r;
        return;
    }
    const Vec2 ps = p->global_scale();
    if (ps.x > 0 && ps.y > 0) {
        rotation = r - p->global_rotation();  // exact and unwrapped, as global_rotation adds them up
        return;
    }
    // Under a mirror a turn runs the other way: find the local heading whose image points along r.
    const Vec2 local = p->global_transform().affine_inverse().basis_xform(Vec2::from_angle(r));
    if (local.x == 0.0 && local.y == 0.0) return;  // a parent scaled to nothing has no way back
    double a = std::atan2(local.y, local.x);
    if (scale.x < 0) a += std::numbers::pi;  // the node's own mirror turns its x axis round
    rotation = a;
}

Vec2 Node2D::global_scale() const {
    return parent_2d() ? global_transform().scale() : scale;
}

Vec2 Node2D::to_global(Vec2 local) const {
    return global_transform().xform(local);
}

Vec2 Node2D::to_local(Vec2 global) const {
    return global_transform().affine_inverse().xform(global);
}

bool Node2D::is_visible_in_tree() const {
    for (const Node2D* n = this; n; n = n->parent_2d())
        if (!n->visible) return false;
    return true;
}

}  // namespace engine
