#include "engine/node2d.h"

#include <cmath>
#include <numbers>
#include <optional>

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

namespace {

// The chain from a node up to the top of its Node2D parents, the node first; none when deeper than
// kDeepest (a chain that deep takes the plain recursive way).
constexpr int kDeepest = 32;
int chain_of(const Node2D* node, const Node2D* (&chain)[kDeepest]) {
    int n = 0;
    for (const Node2D* a = node; a != nullptr; a = a->parent_2d()) {
        if (n == kDeepest) return 0;
        chain[n++] = a;
    }
    return n;
}

}  // namespace

Transform2D Node2D::global_transform() const {
    const Node2D* p = parent_2d();
    if (!p) return transform();
    // Worked from the top of the chain down, each parent's transform made once; the products are
    // taken in the same order as parent-times-child up the chain, so the figures are the same.
    const Node2D* chain[kDeepest];
    const int n = chain_of(this, chain);
    if (n == 0) return p->global_transform() * transform();
    Transform2D t = chain[n - 1]->transform();
    for (int i = n - 2; i >= 0; --i) t = t * chain[i]->transform();
    return t;
}

Vec2 Node2D::global_position() const {
    const Node2D* p = parent_2d();
    return p ? p->global_transform().xform(position) : position;
}

void Node2D::set_global_position(Vec2 g) {
    const Node2D* p = parent_2d();
    position = p ? p->global_transform().affine_inverse().xform(g) : g;
}

Node2D::GlobalPlace Node2D::global_place() const {
    const Node2D* p = parent_2d();
    if (!p) return {transform(), rotation, scale.x > 0 && scale.y > 0};
    // Sum of turns while the parent's scales stay positive; the matrix tells the truth when a mirror is
    // involved.
    const Node2D* chain[kDeepest];
    const int n = chain_of(this, chain);
    if (n == 0) {
        const Vec2 ps = p->global_scale();
        const Transform2D t = p->global_transform() * transform();
        return {t, ps.x > 0 && ps.y > 0 ? p->global_rotation() + rotation : t.rotation(),
                t.x.x * t.y.y - t.y.x * t.x.y > 0};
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
    return {t, r, plain};
}

Node2D::GlobalPlace Node2D::place_under(const GlobalPlace& parent) const {
    const Transform2D t = parent.transform * transform();
    return {t, parent.plain ? parent.rotation + rotation : t.rotation(), t.x.x * t.y.y - t.y.x * t.x.y > 0};
}

Node2D::GlobalPlace PlaceMemo::of(const Node2D& node) {
    for (int i = 0; i < kept_; ++i)
        if (nodes_[static_cast<std::size_t>(i)] == &node) return places_[static_cast<std::size_t>(i)];
    const Node2D* p = node.parent_2d();
    const Node2D::GlobalPlace place = p ? node.place_under(of(*p)) : node.global_place();
    if (kept_ < kKept) {
        nodes_[static_cast<std::size_t>(kept_)] = &node;
        places_[static_cast<std::size_t>(kept_)] = place;
        ++kept_;
    }
    return place;
}

double Node2D::global_rotation() const {
    return parent_2d() ? global_place().rotation : rotation;
}

namespace {

// The local turn of a node under a parent placed at `parent` with the global scale `ps` whose image
// points along the global turn r; nothing when the parent is scaled to nothing.
std::optional<double> local_turn(const Node2D::GlobalPlace& parent, Vec2 ps, double own_scale_x, double r) {
    if (ps.x > 0 && ps.y > 0)
        return r - parent.rotation;  // exact and unwrapped, as global_rotation adds them up
    // Under a mirror a turn runs the other way: find the local heading whose image points along r.
    const Vec2 local = parent.transform.affine_inverse().basis_xform(Vec2::from_angle(r));
    if (local.x == 0.0 && local.y == 0.0) return std::nullopt;  // a parent scaled to nothing has no way back
    double a = std::atan2(local.y, local.x);
    if (own_scale_x < 0) a += std::numbers::pi;  // the node's own mirror turns its x axis round
    return a;
}

// A parent's global scale as global_scale() tells it, from its place.
Vec2 scale_of(const Node2D& parent, const Node2D::GlobalPlace& place) {
    return parent.parent_2d() ? place.transform.scale() : parent.scale;
}

}  // namespace

void Node2D::set_global_rotation(double r) {
    const Node2D* p = parent_2d();
    if (!p) {
        rotation = r;
        return;
    }
    const GlobalPlace place = p->global_place();
    if (const auto a = local_turn(place, scale_of(*p, place), scale.x, r)) rotation = *a;
}

void Node2D::set_global_place(Vec2 g, double r) {
    const Node2D* p = parent_2d();
    if (!p) {
        position = g;
        rotation = r;
        return;
    }
    set_global_place(g, r, p->global_place());
}

void Node2D::set_global_place(Vec2 g, double r, const GlobalPlace& parent) {
    const Node2D* p = parent_2d();
    if (!p) {
        position = g;
        rotation = r;
        return;
    }
    position = parent.transform.affine_inverse().xform(g);
    if (const auto a = local_turn(parent, scale_of(*p, parent), scale.x, r)) rotation = *a;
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
