/*
 * Keeps a node's collision shapes in pixels and turns them into Box2D fixtures, scaled by the
 * node's world scale. The add calls check a shape and store it, and build a fixture at once if a
 * body exists. Layer and mask changes are stored in the same way and pushed to the fixtures of a
 * live body. Entering the tree hands the object to the physics world, and leaving it or being
 * destroyed takes it out again.
 */
#include "engine/physics_body.h"

#include <algorithm>
#include <cmath>

#include "engine/physics_box2d.h"
#include "engine/physics_world.h"
#include "engine/scene_tree.h"

namespace engine {

using physics_detail::finite;
using physics_detail::kMetersPerPixel;
using physics_detail::to_b2;

namespace {

// Convex hull (monotone chain), counter-clockwise; used to refuse polygons Box2D would silently replace.
std::vector<Vec2> convex_hull(std::vector<Vec2> pts) {
    // Both chains below walk the points from left to right and back, and unique only drops
    // duplicates that stand side by side, so the sort must come first.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> h(2 * pts.size());
    std::size_t k = 0;
    // First the lower chain. The `<= 0` also drops points on a straight edge, so points all in one
    // line end as two and are refused by usable_polygon.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The upper chain goes back from right to left; t stops it from popping points of the finished
    // lower chain.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The walk ends on the point it began with, so that last copy is cut off.
    h.resize(k - 1);
    return h;
}

// Shoelace sum, where abs makes the winding irrelevant: a 2 by 2 square at the origin adds 0, 4, 4
// and 0, and half of 8 is 4.
double polygon_area(const std::vector<Vec2>& p) {
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) * 0.5;
}

// Box2D merges points closer than a quarter pixel and needs some area; refuse shapes it would collapse.
bool usable_polygon(const std::vector<Vec2>& hull) {
    // The edge test below is needed as well: a sliver of 100 by 0.4 has an area of 40, yet its
    // short sides are under 0.5.
    if (hull.size() < 3 || polygon_area(hull) < 1.0) return false;
    for (std::size_t i = 0; i < hull.size(); ++i)
        if (hull[i].distance_to(hull[(i + 1) % hull.size()]) < 0.5) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- CollisionObject

CollisionObject::~CollisionObject() {
    if (world_) world_->remove_object(*this, false);
}

bool CollisionObject::add_circle(double radius, Vec2 offset) {
    // Written as "not greater than zero" so that NaN is refused too.
    if (!(radius > 0.0) || !std::isfinite(radius)) return false;
    Shape s;
    s.type = Shape::Type::Circle;
    s.radius = radius;
    s.offset = offset;
    shapes_.push_back(s);
    // Without a body the shape just waits in the list. True means it was stored: create_fixture
    // may still leave it out at a tiny scale.
    if (body_) create_fixture(shapes_.back());
    return true;
}

bool CollisionObject::add_box(Vec2 size, Vec2 offset, double angle) {
    if (!(size.x > 0.0) || !(size.y > 0.0) || !std::isfinite(size.x) || !std::isfinite(size.y)) return false;
    Shape s;
    s.type = Shape::Type::Box;
    s.size = size;
    s.offset = offset;
    s.angle = angle;
    shapes_.push_back(s);
    if (body_) create_fixture(shapes_.back());
    return true;
}

bool CollisionObject::add_polygon(const std::vector<Vec2>& points) {
    // Counts the points as given, before the hull drops any, so a square described with nine
    // points is refused.
    if (points.size() < 3 || points.size() > std::size_t(b2_maxPolygonVertices)) return false;
    // Must come before the hull, since NaN has no place in the sort's order.
    for (const Vec2& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    // A hollow outline is not refused but filled out to its hull.
    std::vector<Vec2> hull = convex_hull(points);
    if (!usable_polygon(hull)) return false;
    Shape s;
    s.type = Shape::Type::Polygon;
    s.points = std::move(hull);
    shapes_.push_back(std::move(s));
    if (body_) create_fixture(shapes_.back());
    return true;
}

void CollisionObject::clear_shapes() {
    shapes_.clear();
    if (body_) rebuild_fixtures();
}

void CollisionObject::set_collision_layer(uint32_t bits) {
    // Box2D's filter fields hold 16 bits; higher ones are dropped here.
    layer_ = bits & 0xffffu;
    refilter();
}

void CollisionObject::set_collision_mask(uint32_t bits) {
    mask_ = bits & 0xffffu;
    refilter();
}

void CollisionObject::set_collision_layer_bit(int bit, bool on) {
    if (bit < 0 || bit >= 16) return;
    // With layer 1, switching bit 2 on gives 1 | 4 = 5, and switching it off gives 1 again.
    set_collision_layer(on ? (layer_ | (1u << bit)) : (layer_ & ~(1u << bit)));
}

void CollisionObject::set_collision_mask_bit(int bit, bool on) {
    if (bit < 0 || bit >= 16) return;
    set_collision_mask(on ? (mask_ | (1u << bit)) : (mask_ & ~(1u << bit)));
}

// Needs body_ to be set; the callers check it.
void CollisionObject::create_fixture(const Shape& s) {
    if (world_) world_->changed_ = true;
    // The node's world scale shrinks or grows the shapes; one scaled to (almost) nothing is left out.
    const Vec2 k = finite(fixture_scale_) ? fixture_scale_ : Vec2{1.0, 1.0};
    // A circle cannot become an ellipse, so the larger stretch counts: radius 10 at scale (2, -3)
    // becomes 30.
    const double kr = std::max(std::abs(k.x), std::abs(k.y));
    b2FixtureDef def;
    def.density = 1.0f;
    def.friction = 0.0f;  // slide along walls
    def.restitution = 0.0f;
    def.isSensor = is_sensor();
    def.filter.categoryBits = uint16_t(layer_);
    def.filter.maskBits = uint16_t(mask_);
    const Vec2 off{s.offset.x * k.x, s.offset.y * k.y};
    switch (s.type) {
        case Shape::Type::Circle: {
            if (s.radius * kr < 0.05) return;
            b2CircleShape c;
            c.m_radius = float(s.radius * kr * kMetersPerPixel);
            c.m_p = to_b2(off);
            def.shape = &c;
            // CreateFixture clones the shape, so a local one may be passed.
            body_->CreateFixture(&def);
            break;
        }
        case Shape::Type::Box: {
            if (std::abs(s.size.x * k.x) < 0.5 || std::abs(s.size.y * k.y) < 0.5) return;
            b2PolygonShape p;
            // SetAsBox takes half sizes, and abs keeps them positive under a mirroring scale.
            p.SetAsBox(float(std::abs(s.size.x * k.x) * 0.5 * kMetersPerPixel),
                       float(std::abs(s.size.y * k.y) * 0.5 * kMetersPerPixel), to_b2(off), float(s.angle));
            def.shape = &p;
            body_->CreateFixture(&def);
            break;
        }
        case Shape::Type::Polygon: {
            std::vector<Vec2> scaled;
            scaled.reserve(s.points.size());
            for (const Vec2& v : s.points) scaled.push_back({v.x * k.x, v.y * k.y});
            // A mirroring scale reverses the winding and a small one can squeeze points together,
            // so the hull is made and tested again.
            scaled = convex_hull(scaled);
            if (!usable_polygon(scaled)) return;
            std::vector<b2Vec2> pts;
            pts.reserve(scaled.size());
            for (const Vec2& v : scaled) pts.push_back(to_b2(v));
            b2PolygonShape p;
            p.Set(pts.data(), int32(pts.size()));
            def.shape = &p;
            body_->CreateFixture(&def);
            break;
        }
    }
}

void CollisionObject::rebuild_fixtures() {
    if (!body_) return;
    if (world_) world_->changed_ = true;
    // Leaves are reported by the normal contact path when the fixtures go.
    while (b2Fixture* f = body_->GetFixtureList()) body_->DestroyFixture(f);
    // After clear_shapes the list is empty and the body stays without fixtures.
    for (const Shape& s : shapes_) create_fixture(s);
}

// Without a body the new bits wait in layer_ and mask_ until create_fixture reads them.
void CollisionObject::refilter() {
    if (!body_) return;
    if (world_) world_->changed_ = true;
    b2Filter f;
    f.categoryBits = uint16_t(layer_);
    f.maskBits = uint16_t(mask_);
    for (b2Fixture* fx = body_->GetFixtureList(); fx; fx = fx->GetNext()) fx->SetFilterData(f);
    // Sleeping pairs are not updated; wake whoever must notice the change.
    if (body_->GetType() == b2_staticBody) {
        if (world_) world_->wake_around(body_);
    } else {
        body_->SetAwake(true);
    }
}

void CollisionObject::on_enter_tree() {
    Node2D::on_enter_tree();
    if (tree()) tree()->physics().add_object(*this);
}

void CollisionObject::on_exit_tree() {
    // Leaves the world before the base class exits, the reverse of the order on entering.
    if (world_) world_->remove_object(*this, true);
    Node2D::on_exit_tree();
}

// Box2D lets kinematic bodies pass through static ones; only a dynamic body is stopped by walls.
int Body::body_type() const {
    return b2_dynamicBody;
}
int StaticBody::body_type() const {
    return b2_staticBody;
}

}  // namespace engine
