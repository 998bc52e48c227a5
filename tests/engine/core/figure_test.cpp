// Figure: jointed parts built one line each, hung at their joints and turning about them.
#include "engine/figure.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

using engine::Figure;
using engine::FigurePart;
using engine::Node2D;
using engine::Rect;
using engine::Vec2;

namespace {

// A torso with an arm of two pieces hung from a bare shoulder joint.
const std::vector<FigurePart> kArm = {
    {"shoulder", "", {20, -10}},
    {"torso", "", {0, 0}, Rect{0, 0, 60, 40}, {30, 20}},
    {"upper", "shoulder", {0, 0}, Rect{64, 0, 30, 10}, {2, 5}, 0.5},
    {"lower", "upper", {26, 0}, Rect{96, 0, 30, 10}, {2, 5}, -0.25, {1, -1}, 2},
};

TEST(Figure, PartsHangAtTheirJointsAndTurnAboutThem) {
    Node2D base("body");
    Figure fig(base);
    fig.add(kArm, "sheet.png");
    ASSERT_EQ(fig.size(), 4u);
    EXPECT_EQ(fig.picture("shoulder"), nullptr) << "a bare joint has no picture";
    ASSERT_NE(fig.picture("lower"), nullptr);
    EXPECT_EQ(fig.part("lower")->parent(), fig.part("upper"));
    EXPECT_EQ(fig.part("upper")->parent(), fig.part("shoulder"));
    EXPECT_EQ(fig.picture("lower")->texture, "sheet.png");
    EXPECT_EQ(fig.picture("lower")->scale, (Vec2{1, -1}));
    EXPECT_EQ(fig.picture("lower")->z_index, 2);

    // The piece's pivot sits on the joint: its top-left corner lies the pivot away, turned with it.
    const engine::Sprite& upper = *fig.picture("upper");
    const Vec2 corner = upper.to_global(upper.local_rect().position());
    const Vec2 joint = upper.global_position();
    const Vec2 expected = joint + Vec2{-2, -5}.rotated(0.5);
    EXPECT_NEAR(corner.x, expected.x, 1e-9);
    EXPECT_NEAR(corner.y, expected.y, 1e-9);
    EXPECT_NEAR(joint.x, 20, 1e-9);
    EXPECT_NEAR(joint.y, -10, 1e-9);

    // Turning the upper arm swings the lower one about the shoulder.
    fig.part("upper")->rotation = std::numbers::pi / 2;
    EXPECT_NEAR(fig.part("lower")->global_position().x, 20, 1e-9);
    EXPECT_NEAR(fig.part("lower")->global_position().y, 16, 1e-9);
}

TEST(Figure, UnknownParentsAndRepeatedNamesAddNothing) {
    Node2D base("body");
    Figure fig(base);
    EXPECT_EQ(fig.add({"hand", "arm", {}, Rect{0, 0, 4, 4}}, "t.png"), nullptr);
    ASSERT_NE(fig.add({"arm", "", {}, Rect{0, 0, 4, 4}}, "t.png"), nullptr);
    EXPECT_EQ(fig.add({"arm", "", {}, Rect{0, 0, 4, 4}}, "t.png"), nullptr);
    EXPECT_EQ(base.child_count(), 1u);
    EXPECT_EQ(fig.part("nobody"), nullptr);
}

}  // namespace
