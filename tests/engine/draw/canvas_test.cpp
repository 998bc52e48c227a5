// Drawing a scene into a software renderer: where sprites land, the camera, culling, tint and order.
#include "engine/canvas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <numbers>
#include <vector>

#include "case_names.h"
#include "draw_fixture.h"
#include "engine/camera.h"
#include "engine/sprite.h"

using namespace engine;
using namespace drawtest;

namespace {

// Small node trees are built, drawn through the fixture's canvas and judged by single pixels read
// back from a 200 by 100 screen. A test sets up its nodes, calls frame, then probes points just
// inside and just outside where a picture should land, so a shift of a few pixels fails it.
// Without a current camera, world and screen coordinates are the same; with one, the camera's
// position lands at the screen's middle, (100, 50). The canvas keeps its textures and its tint
// from one frame to the next, so later steps in a test build on earlier ones.
constexpr double kQuarter = std::numbers::pi / 2;

// The sprite is returned by reference so that a caller can still change its offset, tint or z
// index before the frame is drawn. Every sprite gets the same node name, so siblings can't be told
// apart by it.
Sprite& add_sprite(Node& parent, const std::string& texture, Vec2 at) {
    auto& s = parent.emplace_child<Sprite>("s", texture);
    s.position = at;
    return s;
}

// One screen pixel and the colour it must have. Expecting black means the picture must not reach
// that point.
struct Probe {
    int x, y;
    Rgba expected;
};

struct PlacementCase {
    const char* name;
    // Fills an empty root. It is a function rather than a ready tree so that the nodes are made
    // inside the running test.
    std::function<void(Node&)> build;
    std::vector<Probe> probes;
};

class SpritePlacement : public DrawFixture, public ::testing::WithParamInterface<PlacementCase> {};

// Probes run after a single frame, so a placement must be right the first time a picture is drawn,
// when its image has only just been loaded.
TEST_P(SpritePlacement, LandsWhereItsTransformSays) {
    Node root("root");
    GetParam().build(root);
    frame(root);
    for (const Probe& p : GetParam().probes) {
        EXPECT_EQ(pixel(p.x, p.y), p.expected) << "at (" << p.x << ", " << p.y << ")";
    }
}

const std::vector<PlacementCase> kPlacements{
    {"centered",
     [](Node& r) {
         // red.png is 10 by 10, so centred on (50, 30) it covers x 45 to 54 and y 25 to 34. The
         // probes at 46 and 53 are inside, those at 44 and 56 outside.
         add_sprite(r, "red.png", {50, 30});
     },
     {{46, 26, kRed}, {53, 33, kRed}, {44, 30, kBlack}, {56, 30, kBlack}, {50, 24, kBlack}}},
    {"top_left_when_not_centered",
     [](Node& r) {
         // Uncentred, the position is the picture's top-left corner: x 50 to 59 and y 30 to 39.
         add_sprite(r, "red.png", {50, 30}).centered = false;
     },
     {{50, 30, kRed}, {59, 39, kRed}, {48, 30, kBlack}, {61, 35, kBlack}}},
    {"offset",
     [](Node& r) {
         // The offset moves the picture but not the node: the centre goes from x 50 to 70, and
         // nothing is left at 50.
         add_sprite(r, "red.png", {50, 30}).offset = {20, 0};
     },
     {{70, 30, kRed}, {50, 30, kBlack}}},
    {"scale",
     [](Node& r) {
         // Scaling works about the centre, so the 20 by 20 result covers x 40 to 59 and y 20 to
         // 39.
         add_sprite(r, "red.png", {50, 30}).scale = {2, 2};
     },
     {{41, 21, kRed}, {58, 38, kRed}, {38, 30, kBlack}, {62, 30, kBlack}}},
    {"parent_position",
     [](Node& r) {
         auto& p = r.emplace_child<Node2D>("p");
         p.position = {100, 50};
         // Positions add up: 100 + 20 and 50 - 20 give (120, 30). The black probes rule out using
         // the child's or the parent's position alone.
         add_sprite(p, "red.png", {20, -20});
     },
     {{120, 30, kRed}, {20, 30, kBlack}, {100, 50, kBlack}}},
    {"parent_scale_moves_and_grows",
     [](Node& r) {
         auto& p = r.emplace_child<Node2D>("p");
         p.position = {100, 50};
         p.scale = {2, 2};
         // The parent's scale applies to the child's position as well as its size: the centre is
         // at 100 + 2 * 10 = 120 and the picture is 20 wide, covering x 110 to 129.
         add_sprite(p, "red.png", {10, 0});
     },
     {{111, 50, kRed}, {128, 50, kRed}, {108, 50, kBlack}, {132, 50, kBlack}}},
    {"parent_rotation_swings_child",
     [](Node& r) {
         auto& p = r.emplace_child<Node2D>("p");
         p.position = {100, 50};
         p.rotation = kQuarter;
         // With y pointing down, a quarter turn takes the child's (30, 0) to (0, 30), so it lands
         // at (100, 80).
         add_sprite(p, "red.png", {30, 0});
     },
     {{100, 80, kRed}, {130, 50, kBlack}}},
    // A quarter turn is clockwise on screen: the picture's left half ends up on top.
    {"quarter_turn_clockwise",
     [](Node& r) {
         // redblue.png is 20 by 10, red on the left and blue on the right. Turned, it is 10 wide
         // and 20 high, x 95 to 104 and y 40 to 59, which is why 92 and 108 are black.
         add_sprite(r, "redblue.png", {100, 50}).rotation = kQuarter;
     },
     {{100, 43, kRed}, {100, 57, kBlue}, {92, 50, kBlack}, {108, 50, kBlack}}},
    {"flip_h",
     [](Node& r) {
         // The flip mirrors the picture within its own box: it still covers x 90 to 109, with the
         // colours swapped.
         add_sprite(r, "redblue.png", {100, 50}).flip_h = true;
     },
     {{93, 50, kBlue}, {107, 50, kRed}}},
    {"mirroring_parent",
     [](Node& r) {
         auto& p = r.emplace_child<Node2D>("p");
         p.position = {100, 50};
         p.scale = {-1, 1};
         // A negative scale on the parent must give the same pixels as flip_h on the sprite,
         // though here the mirroring comes in through the transform.
         add_sprite(p, "redblue.png", {0, 0});
     },
     {{93, 50, kBlue}, {107, 50, kRed}}},
    {"region_shows_part_of_image",
     [](Node& r) {
         // The region takes the blue half, and centring uses the region's size, not the image's: x
         // 95 to 104. The whole image would have reached 93 and 107.
         add_sprite(r, "redblue.png", {100, 50}).region = Rect{10, 0, 10, 10};
     },
     {{97, 50, kBlue}, {103, 50, kBlue}, {93, 50, kBlack}, {107, 50, kBlack}}},
    {"hidden_parent_hides_children",
     [](Node& r) {
         auto& p = r.emplace_child<Node2D>("p");
         p.visible = false;
         add_sprite(p, "red.png", {50, 30});
     },
     {{50, 30, kBlack}}},
    // A turn under a non-uniform scale shears the picture: it must still be drawn in place.
    {"sheared",
     [](Node& r) {
         auto& p = r.emplace_child<Node2D>("p");
         p.position = {100, 50};
         p.scale = {3, 1};
         // The turned square is a diamond reaching 7.07 from its centre, and the parent stretches
         // that to 21.2 across while leaving 7.07 down. So 8 to the right is red, while 8 down and
         // 25 to the right are black.
         add_sprite(p, "red.png", {0, 0}).rotation = std::numbers::pi / 4;
     },
     {{100, 50, kRed}, {108, 50, kRed}, {100, 58, kBlack}, {125, 50, kBlack}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpritePlacement, ::testing::ValuesIn(kPlacements), case_names::CaseName{});

// ---------------------------------------------------------------- camera

struct ZoomCase {
    // World units per screen pixel: a larger zoom shows more of the world and draws it smaller.
    double zoom;
    // World x 40 lands at 100 + 40 / zoom: 140 at zoom 1, 120 at zoom 2 and 180 at zoom 0.5.
    int center_x;  // where world (40, 0) lands
    // This is 5 / zoom, rounded down: 2.5 becomes 2 at zoom 2.
    int half;      // half the 10-pixel sprite's size on screen
    // There is no name field here, so GoogleTest uses this to print the case when it fails.
    friend std::ostream& operator<<(std::ostream& os, const ZoomCase& c) { return os << "zoom " << c.zoom; }
};

class CameraZoom : public DrawFixture, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(CameraZoom, ZoomIsAViewScale) {
    const ZoomCase c = GetParam();
    Node root("root");
    auto& cam = root.emplace_child<Camera>("cam");
    cam.zoom = {c.zoom, c.zoom};
    cam.make_current();
    add_sprite(root, "red.png", {40, 0});
    frame(root);

    EXPECT_EQ(pixel(c.center_x, 50), kRed);
    // The probes stay a pixel or more off the computed edge, so that rounding a half-pixel edge,
    // as at zoom 2, doesn't decide the result.
    EXPECT_EQ(pixel(c.center_x - c.half + 1, 50 - c.half + 1), kRed);
    EXPECT_EQ(pixel(c.center_x + c.half + 1, 50), kBlack);
    EXPECT_EQ(pixel(c.center_x - c.half - 2, 50), kBlack);
    const Rect seen = canvas_->visible_world_rect();
    // The visible world grows with the zoom: 200 pixels show 400 units at zoom 2 and 100 units at
    // zoom 0.5.
    EXPECT_DOUBLE_EQ(seen.w, kW * c.zoom);
    EXPECT_DOUBLE_EQ(seen.h, kH * c.zoom);
    EXPECT_DOUBLE_EQ(seen.center().x, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Zooms, CameraZoom,
                         ::testing::Values(ZoomCase{1.0, 140, 5}, ZoomCase{2.0, 120, 2},
                                           ZoomCase{0.5, 180, 10}),
                         case_names::CaseName{});

TEST_F(DrawFixture, CameraFollowsItsParentAndIgnoresItsTurn) {
    Node root("root");
    auto& body = root.emplace_child<Node2D>("body");
    body.position = {500, 300};
    body.rotation = 1.0;  // the view does not turn with the body
    body.emplace_child<Camera>("cam").make_current();
    add_sprite(root, "redblue.png", {500, 300});
    frame(root);
    // The 20 pixel wide picture is centred on the body, so it spans x 90 to 109 with red left of
    // 100 and blue right of it.
    EXPECT_EQ(pixel(95, 50), kRed);
    EXPECT_EQ(pixel(105, 50), kBlue);
    EXPECT_EQ(canvas_->screen_to_world({100, 50}), Vec2(500, 300));

    // Moving only the parent must move the view, without another make_current. The view goes 20 to
    // the right, so the picture slides left to x 70 to 89.
    body.position = {520, 300};
    frame(root);
    EXPECT_EQ(pixel(75, 50), kRed);
    EXPECT_EQ(pixel(95, 50), kBlack);
}

TEST_F(DrawFixture, OneCurrentCameraTheLatestWins) {
    Node root("root");
    auto& a = root.emplace_child<Camera>("a");
    auto& b_holder = root.emplace_child<Node2D>("holder");
    b_holder.position = {1000, 0};
    auto& b = b_holder.emplace_child<Camera>("b");
    // Making b current takes the role from a, so the order of these two calls decides the view,
    // not the order in the tree.
    a.make_current();
    b.make_current();
    EXPECT_FALSE(a.is_current());
    EXPECT_TRUE(b.is_current());
    add_sprite(root, "red.png", {1000, 0});
    frame(root);
    EXPECT_EQ(pixel(100, 50), kRed);

    a.make_current();
    EXPECT_FALSE(b.is_current());
    frame(root);
    // The view is back at the world's origin, so the sprite at x 1000 is far off screen and the
    // middle is empty.
    EXPECT_EQ(pixel(100, 50), kBlack);

    // Without a current camera the world's origin is the top-left corner.
    a.clear_current();
    // Clearing a must not hand the view back to b. With b's view, centred on x 1000, this sprite
    // would be out of sight.
    add_sprite(root, "red.png", {50, 30});
    frame(root);
    EXPECT_EQ(pixel(50, 30), kRed);
    EXPECT_EQ(canvas_->world_to_screen({50, 30}), Vec2(50, 30));
}

TEST_F(DrawFixture, CameraUnderHiddenNodeStillHoldsTheView) {
    Node root("root");
    auto& hidden = root.emplace_child<Node2D>("hidden");
    hidden.visible = false;
    hidden.position = {300, 300};
    // Hiding a node stops its subtree from being drawn, but the camera's position must still be
    // worked out through the hidden parent.
    hidden.emplace_child<Camera>("cam").make_current();
    add_sprite(root, "red.png", {300, 300});
    frame(root);
    EXPECT_EQ(pixel(100, 50), kRed);
}

// ---------------------------------------------------------------- culling

// Reports a fixed box and counts the times it is drawn.
class Spy : public Node2D {
  public:
    // Empty bounds mean the extent is unknown, and such a node can't be culled.
    Spy(std::optional<Rect> bounds) : Node2D("spy"), bounds_(bounds) {}
    void draw(Canvas&) const override { ++draws; }
    std::optional<Rect> draw_bounds() const override { return bounds_; }
    // Mutable because draw is const and still has to count.
    mutable int draws = 0;

  private:
    std::optional<Rect> bounds_;
};

struct CullCase {
    const char* name;
    // In world units, and the spy stays at the origin, so the box is compared directly with what
    // the camera sees.
    std::optional<Rect> bounds;
    double zoom;
    bool drawn;
};

class Culling : public DrawFixture, public ::testing::WithParamInterface<CullCase> {};

TEST_P(Culling, DrawsOnlyWhatTheCameraSees) {
    const CullCase c = GetParam();
    Node root("root");
    auto& cam = root.emplace_child<Camera>("cam");  // at the origin: zoom 1 sees x -100..100, y -50..50
    cam.zoom = {c.zoom, c.zoom};
    cam.make_current();
    auto& spy = root.emplace_child<Spy>(c.bounds);
    frame(root);
    EXPECT_EQ(spy.draws, c.drawn ? 1 : 0);
    // The camera node must not show up in the culled count, so a skipped spy gives exactly 1.
    EXPECT_EQ(canvas_->stats().culled, c.drawn ? 0 : 1);
}

// At zoom 2 the camera sees x -200 to 200, so a box starting at 150 is drawn. At zoom 0.5 it sees
// -50 to 50, so one starting at 60 is not. A box from 95 to 115 overlaps the edge at 100 and has
// to be drawn.
INSTANTIATE_TEST_SUITE_P(Cases, Culling,
                         ::testing::Values(CullCase{"inside", Rect{-10, -10, 20, 20}, 1.0, true},
                                           CullCase{"far_right", Rect{150, -10, 20, 20}, 1.0, false},
                                           CullCase{"straddles_edge", Rect{95, -10, 20, 20}, 1.0, true},
                                           CullCase{"above", Rect{-10, -80, 20, 20}, 1.0, false},
                                           CullCase{"seen_when_zoomed_out", Rect{150, -10, 20, 20}, 2.0,
                                                    true},
                                           CullCase{"lost_when_zoomed_in", Rect{60, -10, 20, 20}, 0.5, false},
                                           CullCase{"no_bounds_always_drawn", std::nullopt, 1.0, true}),
                         case_names::CaseName{});

TEST_F(DrawFixture, OffscreenSpritesAreSkipped) {
    Node root("root");
    root.emplace_child<Camera>("cam").make_current();
    add_sprite(root, "red.png", {0, 0});
    add_sprite(root, "red.png", {2000, 0});
    add_sprite(root, "red.png", {102, 0});  // half in view
    add_sprite(root, "redblue.png", {0, -900}).region = Rect{0, 0, 10, 10};
    frame(root);
    // A sprite has no bounds until its image is loaded, so the first frame can't cull these. The
    // expected counts are those of the second frame alone.
    frame(root);                                 // by now every image's size is known
    EXPECT_EQ(canvas_->stats().world_drawn, 2);  // the two sprites in view (the camera draws nothing)
    EXPECT_EQ(canvas_->stats().culled, 2);
    // The sprite at world x 102 starts at 97, which is screen x 197, so its visible strip is only
    // three pixels wide.
    EXPECT_EQ(pixel(198, 50), kRed);
    EXPECT_EQ(pixel(100, 50), kRed);
}

// ---------------------------------------------------------------- tint and layers

TEST_F(DrawFixture, WorldTintMultipliesTheWorldButNotTheScreenLayer) {
    Node root("root");
    auto& tint = root.emplace_child<WorldTint>("mod");
    tint.color = Color(0.5f, 0.5f, 0.5f, 1.0f);
    add_sprite(root, "white.png", {50, 50});
    add_sprite(root, "white.png", {80, 50}).tint = Color(1, 0, 0, 1);
    auto& hud = root.emplace_child<ScreenLayer>("hud");
    add_sprite(hud, "white.png", {150, 50});
    frame(root);
    // Half of 255 is 127.5, which rounds to 128. The red sprite's own tint multiplies with the
    // world's, giving 128, 0, 0.
    EXPECT_EQ(pixel(50, 50), (Rgba{128, 128, 128, 255}));
    EXPECT_EQ(pixel(80, 50), (Rgba{128, 0, 0, 255}));
    EXPECT_EQ(pixel(150, 50), kWhite);

    canvas_->set_world_tint(Color(0.5f, 0.5f, 0.5f, 1.0f));  // multiplies with the scene's tint
    frame(root);
    // Both tints apply: 0.5 * 0.5 * 255 = 63.75, read back as 64.
    EXPECT_EQ(pixel(50, 50), (Rgba{64, 64, 64, 255}));
    EXPECT_EQ(pixel(150, 50), kWhite);

    // The canvas tint outlasts a frame, so it is reset here; what remains to check is that a
    // hidden WorldTint has no effect.
    canvas_->set_world_tint(Color::white());
    tint.visible = false;
    frame(root);
    EXPECT_EQ(pixel(50, 50), kWhite);
}

TEST_F(DrawFixture, TranslucentTintBlendsEvenAnOpaqueImage) {
    // Stops the test here if the image is missing, since the next line dereferences the same
    // pointer.
    ASSERT_NE(canvas_->textures().get("opaque.png"), nullptr);
    EXPECT_FALSE(canvas_->textures().get("opaque.png")->has_alpha());
    Node root("root");
    add_sprite(root, "opaque.png", {50, 50}).tint = Color(1, 1, 1, 0.5f);
    add_sprite(root, "opaque.png", {80, 50});
    auto& sheared = root.emplace_child<Node2D>("sheared");
    sheared.position = {150, 50};
    sheared.scale = {2, 1};
    auto& s = add_sprite(sheared, "opaque.png", {0, 0});
    // A turn under the parent's uneven scale shears the picture, so this checks that blending also
    // works for sheared drawing. The wider tolerance below allows for its rounding.
    s.rotation = 0.5;
    s.tint = Color(1, 1, 1, 0.5f);
    frame(root);
    EXPECT_EQ(pixel(50, 50), (Rgba{128, 128, 128, 255}));
    EXPECT_EQ(pixel(80, 50), kWhite);
    const Rgba mid = pixel(150, 50);
    EXPECT_NEAR(mid.r, 128, 2);
}

TEST_F(DrawFixture, WholeFrameDarkensTheOpenWaterWithTheWorld) {
    Node root("root");
    auto& tint = root.emplace_child<WorldTint>("mod");
    tint.color = Color(0.5f, 0.5f, 0.5f, 1.0f);
    auto& hud = root.emplace_child<ScreenLayer>("hud");
    add_sprite(hud, "white.png", {150, 50});
    canvas_->set_clear_color(Color(1.0f, 0.5f, 1.0f, 1.0f));
    canvas_->render_frame(root);
    SDL_RenderPresent(renderer_);
    // The clear colour is tinted as well: 255 * 0.5 gives 128, and green, already at half, falls
    // to a quarter, 64.
    EXPECT_EQ(pixel(10, 10), (Rgba{128, 64, 128, 255}));
    EXPECT_EQ(pixel(150, 50), kWhite);
}

TEST_F(DrawFixture, ScreenLayerIgnoresTheCamera) {
    Node root("root");
    auto& cam = root.emplace_child<Camera>("cam");
    cam.position = {1000, 1000};
    cam.zoom = {2, 2};
    cam.make_current();
    auto& hud = root.emplace_child<ScreenLayer>("hud");
    auto& panel = hud.emplace_child<Node2D>("panel");
    panel.position = {10, 10};
    add_sprite(panel, "red.png", {0, 0}).centered = false;
    frame(root);
    // The panel's (10, 10) is taken as screen pixels and the picture stays 10 by 10, covering 10
    // to 19 both ways, whatever the camera's position and zoom.
    EXPECT_EQ(pixel(10, 10), kRed);
    EXPECT_EQ(pixel(19, 19), kRed);
    EXPECT_EQ(pixel(21, 15), kBlack);
}

struct OrderCase {
    const char* name;
    std::function<void(Node&)> build;  // red and blue overlapping at (100, 50)
    Rgba on_top;
};

class DrawOrder : public DrawFixture, public ::testing::WithParamInterface<OrderCase> {};

// Both pictures cover the same box, so the pixel at its centre shows whichever was drawn last.
TEST_P(DrawOrder, ByZIndexThenTreeOrder) {
    Node root("root");
    GetParam().build(root);
    frame(root);
    EXPECT_EQ(pixel(100, 50), GetParam().on_top);
}

Sprite& red(Node& n) {
    return add_sprite(n, "red.png", {100, 50});
}
Sprite& blue(Node& n) {
    auto& s = add_sprite(n, "redblue.png", {100, 50});
    // Cutting out the blue half gives a solid 10 by 10 picture that covers exactly the same pixels
    // as the red one.
    s.region = Rect{10, 0, 10, 10};
    return s;
}
// A picture far out of view, its size known so it is culled in the first frame.
void unseen(Node& n, int z) {
    // Each z gets its own place, from x 1100 for z -1 up to 4100 for z 2. A z of -2 would land at
    // x 100, in full view, so keep z at -1 or above.
    auto& s = add_sprite(n, "white.png", {100 + 1000.0 * (z + 2), 50});
    s.set_texture_size({10, 10});
    s.z_index = z;
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawOrder,
                         ::testing::Values(OrderCase{"same_z_later_on_top",
                                                     [](Node& r) {
                                                         red(r);
                                                         blue(r);
                                                     },
                                                     kBlue},
                                           OrderCase{"higher_z_on_top",
                                                     [](Node& r) {
                                                         red(r).z_index = 1;
                                                         blue(r);
                                                     },
                                                     kRed},
                                           OrderCase{"negative_z_below",
                                                     [](Node& r) {
                                                         red(r);
                                                         blue(r).z_index = -1;
                                                     },
                                                     kRed},
                                           OrderCase{"child_z_adds_to_parent",
                                                     [](Node& r) {
                                                         auto& p = r.emplace_child<Node2D>("p");
                                                         p.z_index = 5;
                                                         // If the child's z stood alone, -3 would put red
                                                         // under blue's 1.
                                                         red(p).z_index = -3;  // 2 in all
                                                         blue(r).z_index = 1;
                                                     },
                                                     kRed},
                                           OrderCase{"culled_pictures_leave_the_order_alone",
                                                     [](Node& r) {
                                                         // Culled pictures come before, between and after the
                                                         // two visible ones, with equal, lower and higher z
                                                         // values. Dropping them must not mix up the sort:
                                                         // red's 1 still beats blue's 0.
                                                         for (int z : {2, -1, 1, 0}) unseen(r, z);
                                                         red(r).z_index = 1;
                                                         for (int z : {1, 0, 2}) unseen(r, z);
                                                         blue(r);
                                                         for (int z : {-1, 1}) unseen(r, z);
                                                     },
                                                     kRed},
                                           OrderCase{"screen_layer_above_any_world_z",
                                                     [](Node& r) {
                                                         // The layer comes first in the tree and its sprite
                                                         // keeps the default z, yet it must still cover a
                                                         // world sprite with z 100.
                                                         blue(r.emplace_child<ScreenLayer>("hud"));
                                                         red(r).z_index = 100;
                                                     },
                                                     kBlue},
                                           OrderCase{"higher_screen_layer_on_top",
                                                     [](Node& r) {
                                                         auto& top = r.emplace_child<ScreenLayer>("top");
                                                         // This layer comes earlier in the tree, so only its
                                                         // higher number can put red on top.
                                                         top.layer = 2;
                                                         red(top);
                                                         blue(r.emplace_child<ScreenLayer>("low"));
                                                     },
                                                     kRed}),
                         case_names::CaseName{});

// ---------------------------------------------------------------- textures

TEST_F(DrawFixture, MissingImageDrawsNothingAndIsReportedOnce) {
    Node root("root");
    add_sprite(root, "no/such/image.png", {50, 30});
    add_sprite(root, "red.png", {100, 30});
    frame(root);
    frame(root);
    // Two frames asked for the picture but one failure is counted, so a failed path is remembered
    // rather than tried again each frame. The other sprite must still be drawn.
    EXPECT_EQ(canvas_->textures().failures(), 1);
    EXPECT_EQ(canvas_->textures().get("no/such/image.png"), nullptr);
    EXPECT_EQ(pixel(50, 30), kBlack);
    EXPECT_EQ(pixel(100, 30), kRed);
}

TEST_F(DrawFixture, BrokenImageFileIsAMissingImage) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // image is asked for.
    std::ofstream(dir_ / "broken.png") << "not a png";
    EXPECT_EQ(canvas_->textures().get("broken.png"), nullptr);
    EXPECT_EQ(canvas_->textures().failures(), 1);
}

TEST_F(DrawFixture, ImagesLoadOncePerPath) {
    const Texture* a = canvas_->textures().get("redblue.png");
    ASSERT_NE(a, nullptr);
    // The same pointer, not merely an equal picture: a second request must come from the cache.
    // Asking for the size must not add an entry either, so the count stays at 1.
    EXPECT_EQ(canvas_->textures().get("redblue.png"), a);
    EXPECT_EQ(canvas_->textures().size_of("redblue.png"), Vec2(20, 10));
    EXPECT_EQ(canvas_->textures().size(), 1u);
}

TEST_F(DrawFixture, TextureKeptPastItsRendererIsHarmless) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    std::unique_ptr<Texture> kept = canvas_->make_texture(*s);
    SDL_FreeSurface(s);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->size(), Vec2(4, 4));
    // The order matters: the canvas goes first, then the renderer, while the texture is still
    // held. That leaves the texture as the last one standing.
    canvas_.reset();
    SDL_DestroyRenderer(renderer_);  // frees the texture with it
    // Cleared so that the fixture isn't left holding a destroyed renderer.
    renderer_ = nullptr;
    kept.reset();  // must not free it a second time
}

TEST(CanvasWithoutRenderer, DrawsNothingAndNeverCrashes) {
    Canvas canvas(nullptr);
    Node root("root");
    root.emplace_child<Camera>("cam").make_current();
    root.emplace_child<WorldTint>("mod").color = Color(0.5f, 0.5f, 0.5f);
    add_sprite(root, "object/grass/resourse/grass.png", {0, 0});
    add_sprite(root.emplace_child<ScreenLayer>("hud"), "GUI/resourse/exit.png", {0, 0});
    canvas.clear();
    canvas.draw_tree(root);
    canvas.fill_rect({0, 0, 10, 10}, Color::white());
    EXPECT_EQ(canvas.output_size(), Vec2(0, 0));
    // The tree is still walked and counted without a renderer, so the one sprite on the screen
    // layer appears in the stats.
    EXPECT_EQ(canvas.stats().screen_drawn, 1);
    // Having no renderer to load into doesn't count as a failed image.
    EXPECT_EQ(canvas.textures().failures(), 0);
}

TEST_F(DrawFixture, SpriteBoundsFollowItsTransform) {
    Node root("root");
    auto& p = root.emplace_child<Node2D>("p");
    p.position = {100, 0};
    auto& s = add_sprite(p, "redblue.png", {0, 50});
    EXPECT_FALSE(s.draw_bounds().has_value());  // size not known before the first draw
    frame(root);
    // Turned after the frame and not drawn again: the bounds must come from the current transform,
    // not from the last one drawn.
    s.rotation = kQuarter;
    const auto b = s.draw_bounds();
    ASSERT_TRUE(b.has_value());
    // The 20 by 10 picture centred on (100, 50) becomes 10 by 20, so its box starts at (95, 40).
    // The comparison is approximate because the cosine of a quarter turn is not exactly zero in
    // floating point.
    EXPECT_NEAR(b->x, 95, 1e-9);
    EXPECT_NEAR(b->y, 40, 1e-9);
    EXPECT_NEAR(b->w, 10, 1e-9);
    EXPECT_NEAR(b->h, 20, 1e-9);
}

}  // namespace
