// Node2D transforms through parents: placing, turning, scaling, and the way back.
#include "engine/node2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/scene_tree.h"

using engine::Node;
using engine::Node2D;
using engine::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;

void expect_near(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

TEST(Node2DTransforms, ChildPlacedByItsParentsPositionTurnAndScale) {
    struct Case {
        const char* what;
        Vec2 parent_pos;
        double parent_rot;
        Vec2 parent_scale;
        Vec2 child_pos;
        Vec2 expected_global;
    };
    const std::vector<Case> cases = {
        {"moved", {100, 50}, 0, {1, 1}, {10, 0}, {110, 50}},
        {"quarter turn (y down: +x goes to +y)", {0, 0}, kPi / 2, {1, 1}, {10, 0}, {0, 10}},
        {"scaled", {0, 0}, 0, {2, 3}, {10, 10}, {20, 30}},
        {"all three", {100, 0}, kPi, {2, 2}, {10, 5}, {80, -10}},
        {"mirrored", {0, 0}, 0, {-1, 1}, {10, 4}, {-10, 4}},
    };
    for (const auto& c : cases) {
        Node2D parent("p");
        parent.position = c.parent_pos;
        parent.rotation = c.parent_rot;
        parent.scale = c.parent_scale;
        auto& child = parent.emplace_child<Node2D>("c");
        child.position = c.child_pos;
        expect_near(child.global_position(), c.expected_global, c.what);
        expect_near(parent.to_global(c.child_pos), c.expected_global, c.what);
        expect_near(parent.to_local(c.expected_global), c.child_pos, c.what);
        // Setting the global position back gives the same local one.
        child.position = {};
        child.set_global_position(c.expected_global);
        expect_near(child.position, c.child_pos, c.what);
    }
}

TEST(Node2DTransforms, HeadingsAddUpUnwrappedAndSetGlobalRotationUndoesTheParent) {
    Node2D parent("p");
    parent.rotation = 5.0;
    auto& child = parent.emplace_child<Node2D>("c");
    child.rotation = 4.0;
    EXPECT_DOUBLE_EQ(child.global_rotation(), 9.0) << "headings are not wrapped";
    child.set_global_rotation(1.0);
    EXPECT_DOUBLE_EQ(child.rotation, -4.0);
    // A turn changed after a look is seen at the next look.
    child.position = {10, 0};
    const Vec2 before = child.global_position();
    parent.rotation = 5.5;
    EXPECT_GT(child.global_position().distance_to(before), 4.0);
    EXPECT_NEAR(child.global_position().x, 10 * std::cos(5.5), 1e-9);
    parent.scale = {2, 2};
    EXPECT_NEAR(child.global_scale().x, 2.0, 1e-12);
}

// A child under a parent turned, stretched or mirrored.
struct MirrorCase {
    const char* what;
    Vec2 parent_scale;
    double parent_rot;
    Vec2 child_scale;
};

// The right half of a jointed figure is its left half under a mirrored parent; a heading set in the
// world must come out as that heading on screen, whatever the mirror.
TEST(Node2DTransforms, SetGlobalRotationUnderAMirroredParentPointsWhereAsked) {
    const std::vector<MirrorCase> cases = {
        {"mirrored across x", {1, -1}, 0.3, {1, 1}},
        {"mirrored across y", {-1, 1}, -1.2, {1, 1}},
        {"mirrored and stretched", {2, -0.5}, 2.0, {1, 1}},
        {"mirrored parent, mirrored child", {1, -1}, 0.7, {-1, 1}},
    };
    for (const auto& c : cases) {
        Node2D root("root");
        root.rotation = 0.4;
        auto& parent = root.emplace_child<Node2D>("p");
        parent.rotation = c.parent_rot;
        parent.scale = c.parent_scale;
        auto& child = parent.emplace_child<Node2D>("c");
        child.scale = c.child_scale;
        for (double r : {0.0, 1.0, -2.5, 3.0}) {
            child.set_global_rotation(r);
            const Vec2 x_axis = child.global_transform().x;
            EXPECT_NEAR(std::remainder(x_axis.angle() - r, 2 * kPi), 0.0, 1e-9) << c.what << " at " << r;
            EXPECT_NEAR(std::remainder(child.global_rotation() - r, 2 * kPi), 0.0, 1e-9)
                << c.what << " at " << r;
        }
    }
}

// Shadows and followers place a node with one look up the chain: the result must be exactly what the
// two separate calls give, mirrors and all.
TEST(Node2DTransforms, SetGlobalPlaceEqualsPositionThenRotation) {
    const std::vector<MirrorCase> cases = {
        {"plain", {1, 1}, 0.8, {1, 1}},
        {"stretched", {2, 0.5}, -0.3, {1, 1}},
        {"mirrored", {-1, 1}, 1.1, {1, 1}},
        {"mirrored child", {1, -1}, 0.2, {-1, 1}},
    };
    for (const auto& c : cases) {
        Node2D root("root");
        root.position = {40, -20};
        root.rotation = 0.4;
        auto& parent = root.emplace_child<Node2D>("p");
        parent.position = {7, 3};
        parent.rotation = c.parent_rot;
        parent.scale = c.parent_scale;
        auto& a = parent.emplace_child<Node2D>("a");
        auto& b = parent.emplace_child<Node2D>("b");
        a.scale = b.scale = c.child_scale;
        a.set_global_position({120, 35});
        a.set_global_rotation(2.2);
        b.set_global_place({120, 35}, 2.2);
        EXPECT_EQ(a.position.x, b.position.x) << c.what;
        EXPECT_EQ(a.position.y, b.position.y) << c.what;
        EXPECT_EQ(a.rotation, b.rotation) << c.what;
        const auto place = b.global_place();
        expect_near(place.transform.origin, b.global_position(), c.what);
        EXPECT_EQ(place.rotation, b.global_rotation()) << c.what;
    }
}

// The parent a transform is relative to follows the node when it is taken out and put elsewhere.
TEST(Node2DTransforms, MovedNodeFollowsItsNewParent) {
    Node2D first("first");
    first.position = {100, 0};
    Node second("second");
    Node2D third("third");
    third.position = {0, 50};
    auto& child = first.emplace_child<Node2D>("c");
    child.position = {1, 1};
    expect_near(child.global_position(), {101, 1}, "under the first parent");
    std::unique_ptr<Node> taken = first.take_child(child);
    ASSERT_TRUE(taken);
    auto* moved = static_cast<Node2D*>(taken.get());
    EXPECT_EQ(moved->parent_2d(), nullptr);
    expect_near(moved->global_position(), {1, 1}, "taken out");
    second.add_child(std::move(taken));
    EXPECT_EQ(moved->parent_2d(), nullptr) << "a plain parent starts a fresh space";
    third.add_child(second.take_child(*moved));
    EXPECT_EQ(moved->parent_2d(), &third);
    expect_near(moved->global_position(), {1, 51}, "under the third parent");
}

TEST(Node2DTransforms, PlainNodeInBetweenStartsAFreshSpace) {
    // Widgets under a screen layer (a plain node) must not inherit the world's transform.
    Node2D world("world");
    world.position = {500, 500};
    auto& layer = world.emplace_child<Node>("layer");
    auto& widget = layer.emplace_child<Node2D>("widget");
    widget.position = {10, 10};
    EXPECT_EQ(widget.parent_2d(), nullptr);
    expect_near(widget.global_position(), {10, 10}, "under a plain node");
}

TEST(Node2DTransforms, ZeroScaleParentDoesNotPoisonTheWayBack) {
    Node2D parent("p");
    parent.scale = {0, 0};
    parent.position = {5, 5};
    auto& child = parent.emplace_child<Node2D>("c");
    child.set_global_position({10, 10});
    EXPECT_TRUE(std::isfinite(child.position.x) && std::isfinite(child.position.y));
}

TEST(Node2DVisibility, HiddenParentHidesTheSubtree) {
    Node2D a("a");
    auto& b = a.emplace_child<Node2D>("b");
    auto& c = b.emplace_child<Node2D>("c");
    EXPECT_TRUE(c.is_visible_in_tree());
    b.hide();
    EXPECT_FALSE(c.is_visible_in_tree());
    EXPECT_TRUE(a.is_visible_in_tree());
    b.show();
    c.visible = false;
    EXPECT_FALSE(c.is_visible_in_tree());
    EXPECT_TRUE(b.is_visible_in_tree());
}

}  // namespace

// A jointed figure's parts are placed through a memo of their shared joints: every part must get the
// very place it would get on its own, mirrored halves included.
TEST(Node2DTransforms, PlaceMemoGivesEachPartItsOwnPlace) {
    Node2D figure("figure");
    figure.position = {300, 120};
    figure.rotation = 0.7;
    auto& body = figure.emplace_child<Node2D>("body");
    body.rotation = -0.2;
    auto& left = body.emplace_child<Node2D>("left");
    left.position = {-12, 4};
    left.rotation = 0.5;
    auto& right = body.emplace_child<Node2D>("right");  // the left half seen in a mirror
    right.position = {12, 4};
    right.scale = {-1, 1};
    auto& left_hand = left.emplace_child<Node2D>("hand");
    left_hand.position = {0, 20};
    left_hand.rotation = 1.1;
    auto& right_hand = right.emplace_child<Node2D>("hand");
    right_hand.position = {0, 20};
    right_hand.rotation = 1.1;
    engine::PlaceMemo memo;
    for (const Node2D* part : {&right_hand, &left_hand, &body, &right, &figure}) {
        const auto want = part->global_place();
        const auto got = memo.of(*part);
        EXPECT_EQ(got.transform.origin.x, want.transform.origin.x) << part->name();
        EXPECT_EQ(got.transform.origin.y, want.transform.origin.y) << part->name();
        EXPECT_EQ(got.transform.x.x, want.transform.x.x) << part->name();
        EXPECT_EQ(got.rotation, want.rotation) << part->name();
        EXPECT_EQ(got.plain, want.plain) << part->name();
    }
}
