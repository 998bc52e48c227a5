// Screen widgets: text layout, buttons under mouse and touch, progress bars, scaling and drawing.
#include "engine/widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/canvas.h"
#include "engine/font.h"
#include "engine/input.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "ui_fixtures.h"

using namespace engine;

namespace {

// Long enough to run past 200 pixels on one line at the default font size and to fill at least
// three lines once wrapped; the wrapping test needs both, so a shorter sentence would break it.
constexpr const char* kSentence = "The diver counts every coin twice before the boat comes back";

// Leaves the automatic ui scale and a 1280x720 screen behind, whatever a test set.
class WidgetTest : public ::testing::Test {
  protected:
    // A scale of 0 means automatic, so ui_scale() follows the screen size set on the next line
    // until a test picks a fixed scale.
    void SetUp() override {
        set_ui_scale(0);
        set_visible_screen_size({1280, 720});
    }
    // SetUp() is virtual, so in a LabelTest this runs the derived version, which resets the shared
    // state first and then checks for the font again.
    void TearDown() override { SetUp(); }
};

// --- Label ---

class LabelTest : public WidgetTest {
  protected:
    void SetUp() override {
        // The reset has to come before the font check, because GTEST_SKIP returns from this
        // function at once and the test body then does not run.
        WidgetTest::SetUp();
        if (!font_available()) GTEST_SKIP() << "no DejaVu Sans font on this machine";
    }
};

struct AlignCase {
    HAlign h;
    VAlign v;
    const char* name;
};

// Measures the gaps between the text block and the four sides of the box. A block 80 wide in the
// 300 wide box, for example, has 0 on its left when left aligned, 110 on both sides when centred
// and 220 on its left when right aligned.
TEST_F(LabelTest, TextBlockSitsWhereTheAlignmentPutsItInsideTheBox) {
    const Vec2 box{300, 100};
    const std::vector<AlignCase> cases = {
        {HAlign::Left, VAlign::Top, "left top"},         {HAlign::Center, VAlign::Center, "centre"},
        {HAlign::Right, VAlign::Bottom, "right bottom"}, {HAlign::Right, VAlign::Top, "right top"},
        {HAlign::Left, VAlign::Bottom, "left bottom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Label label("l", "Oxygen");
        label.size = box;
        label.h_align = c.h;
        label.v_align = c.v;
        const Rect r = label.text_rect();
        // The text must have some width and still be narrower than the box. With a block as wide
        // as the box both side gaps would be 0, and every horizontal alignment would pass.
        ASSERT_GT(r.w, 0);
        ASSERT_LT(r.w, box.x);
        const double left_gap = r.x, right_gap = box.x - r.right();
        const double top_gap = r.y, bottom_gap = box.y - r.bottom();
        switch (c.h) {
            case HAlign::Left:
                // A left or top edge is expected at exactly 0, while centred and far edges come
                // out of subtractions and get a tiny tolerance.
                EXPECT_DOUBLE_EQ(left_gap, 0);
                break;
            case HAlign::Center:
                EXPECT_NEAR(left_gap, right_gap, 1e-9);
                break;
            case HAlign::Right:
                EXPECT_NEAR(right_gap, 0, 1e-9);
                break;
        }
        switch (c.v) {
            case VAlign::Top:
                EXPECT_DOUBLE_EQ(top_gap, 0);
                break;
            case VAlign::Center:
                EXPECT_NEAR(top_gap, bottom_gap, 1e-9);
                break;
            case VAlign::Bottom:
                EXPECT_NEAR(bottom_gap, 0, 1e-9);
                break;
        }
    }
}

TEST_F(LabelTest, WrappingKeepsTextInsideTheWidthOverSeveralLines) {
    Label one_line("a", kSentence);
    // Both labels get the same 200 pixel width and differ only in `wrap`, which shows that a width
    // by itself does not break lines: the first label runs past it and stays one line high.
    one_line.size = {200, 0};
    Label wrapped("b", kSentence);
    wrapped.size = {200, 0};
    wrapped.wrap = true;

    const double line = font_line_height(one_line.font_size);
    ASSERT_GT(line, 0);
    EXPECT_GT(one_line.text_size().x, 200);
    EXPECT_NEAR(one_line.text_size().y, line, 1);

    EXPECT_LE(wrapped.text_size().x, 200);
    EXPECT_GE(wrapped.text_size().y, 3 * line);
}

TEST_F(LabelTest, LineBreaksMakeLinesWithoutWrapping) {
    // No size and no wrap are set, so the three lines can come only from the newline characters in
    // the text.
    Label label("l", "first\nsecond\nthird");
    const double line = font_line_height(label.font_size);
    EXPECT_NEAR(label.text_size().y, 3 * line, 1);
}

TEST_F(LabelTest, EmptyTextHasNoSizeAndWithoutABoxTheBoxIsTheText) {
    Label empty("e");
    EXPECT_EQ(empty.text_size(), (Vec2{0, 0}));

    Label free_label("f", "Depth");
    free_label.h_align = HAlign::Right;  // nothing to align within
    // With no size set, right alignment has no spare width to push the text into, so the block
    // stays at the origin instead of moving to a negative x.
    const Rect r = free_label.text_rect();
    EXPECT_EQ(r.position(), (Vec2{0, 0}));
    EXPECT_EQ(r.size(), free_label.text_size());
}

TEST_F(LabelTest, BiggerLettersMakeABiggerBlock) {
    Label small("s", "Coins"), big("b", "Coins");
    small.font_size = 14;
    big.font_size = 40;
    // The font sizes differ by 40 / 14, about 2.9 times. Asking only for more than double leaves
    // room for glyph sizes being rounded to whole pixels.
    EXPECT_GT(big.text_size().x, small.text_size().x * 2);
    EXPECT_GT(big.text_size().y, small.text_size().y * 2);
}

// Counts layouts through text_builds() across whole frames. Each change is followed by a drawn
// frame, since drawing is what brings the label's picture up to date, and must add exactly one
// build.
TEST_F(LabelTest, TextIsLaidOutAgainOnlyWhenTextSizeOrWrapChanges) {
    ui_test::SoftwareCanvas out(320, 120);
    ASSERT_TRUE(out.ok());
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& label = layer.emplace_child<Label>("l", "12 coins");
    label.size = {300, 100};

    const auto frame = [&] {
        out.canvas().clear();
        out.canvas().draw_tree(tree.root());
    };
    frame();
    // Counted from after the first frame, so the test does not depend on how many builds the first
    // drawing takes.
    const auto base = label.text_builds();
    frame();
    label.tint = Color{1, 0, 0, 1};  // a tint is applied when drawing, not baked into the text
    label.position = {5, 5};
    frame();
    EXPECT_EQ(label.text_builds(), base);

    label.text = "13 coins";
    frame();
    EXPECT_EQ(label.text_builds(), base + 1);
    label.font_size = 30;
    frame();
    EXPECT_EQ(label.text_builds(), base + 2);
    // The flag alone counts as a change of layout, whether or not the text would break at this
    // width.
    label.wrap = true;
    frame();
    EXPECT_EQ(label.text_builds(), base + 3);
    // An unchanged frame after the three changes shows that the new layout is kept, and not made
    // again on each drawing.
    frame();
    EXPECT_EQ(label.text_builds(), base + 3);
}

// Full block characters fill their cell, so the pixel in the middle of the text is surely covered
// by a letter and shows its plain colour, which thin strokes could not promise. The black
// background adds nothing to any channel.
TEST_F(LabelTest, TintColoursTheDrawnText) {
    ui_test::SoftwareCanvas out(200, 80);
    ASSERT_TRUE(out.ok());
    out.canvas().set_clear_color(Color::black());
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& label = layer.emplace_child<Label>("l", "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88");  // full blocks
    label.font_size = 40;
    label.tint = Color{1, 0, 0, 1};
    out.canvas().clear();
    out.canvas().draw_tree(tree.root());
    const Rect r = label.text_rect();
    const SDL_Color mid = out.pixel(int(r.x + r.w / 2), int(r.y + r.h / 2));
    EXPECT_GT(mid.r, 200);
    EXPECT_LT(mid.g, 30);
    EXPECT_LT(mid.b, 30);

    // A shadow goes under the letters, never over them.
    label.shadow_color = Color{0, 0, 1, 1};
    // With no offset the blue shadow lies exactly beneath the red letters. Drawn in the wrong
    // order it would cover them, and the same pixel would turn from red to blue.
    label.shadow_offset = {0, 0};
    out.canvas().clear();
    out.canvas().draw_tree(tree.root());
    const SDL_Color still = out.pixel(int(r.x + r.w / 2), int(r.y + r.h / 2));
    EXPECT_GT(still.r, 200);
    EXPECT_LT(still.b, 30);
}

// A label keeps its text's picture between frames. When its canvas goes and another is made in the very
// same place (the game makes its canvas again when the renderer changes), the old picture belongs to a
// renderer that is gone: the label must make a new one, with and without its shadow.
TEST_F(LabelTest, ANewCanvasAtTheOldOnesAddressGetsPicturesOfItsOwn) {
    for (const bool shadowed : {false, true}) {
        SCOPED_TRACE(shadowed ? "with a shadow" : "plain");
        SceneTree tree;
        auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
        auto& label = layer.emplace_child<Label>("l", "\xE2\x96\x88\xE2\x96\x88");  // full blocks
        label.font_size = 40;
        label.shadow_color = shadowed ? Color{0, 0, 1, 1} : Color::transparent();
        label.shadow_offset = {2, 2};
        // An optional keeps its value inside itself, so both emplace calls build their canvas at
        // the same address. A label that told canvases apart by pointer alone would take the
        // second for the first and draw with a texture of the destroyed renderer. The tree is
        // declared outside the loop so that the label and its kept picture live through both
        // rounds.
        std::optional<Canvas> canvas;  // one place for both canvases
        for (int round = 0; round < 2; ++round) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 160, 80, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
            ASSERT_TRUE(surface && renderer);
            canvas.emplace(renderer);
            canvas->set_clear_color(Color::black());
            canvas->clear();
            canvas->draw_tree(tree.root());
            // SDL may queue drawing commands, so they have to be carried out before the surface's
            // memory is read directly.
            SDL_RenderFlush(renderer);
            const Rect r = label.text_rect();
            // `pitch` is the length of a row in bytes, which may be more than width times 4.
            // RGBA32 stores red as the first byte of each four byte pixel, so the index x * 4
            // reads the red channel, high for white letters and 0 for the black background.
            const auto* row =
                static_cast<const Uint8*>(surface->pixels) + static_cast<int>(r.y + r.h / 2) * surface->pitch;
            EXPECT_GT(row[static_cast<int>(r.x + r.w / 2) * 4], 200)
                << "round " << round << ": the letters show";
            // Torn down in reverse order of use: the canvas draws through the renderer, and the
            // renderer draws into the surface, so each goes before what it depends on.
            canvas.reset();
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    }
}

TEST_F(LabelTest, ShadowFallsAtItsOffsetInItsColour) {
    ui_test::SoftwareCanvas out(200, 120);
    ASSERT_TRUE(out.ok());
    out.canvas().set_clear_color(Color::black());
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& label = layer.emplace_child<Label>("l", "\xE2\x96\x88");
    label.font_size = 30;
    label.shadow_color = Color{0, 0, 1, 1};
    // The offset is twice the font size, so the shadow falls clear of the letters. The pixel read
    // 60 below the middle of the text then holds shadow alone; a white letter there would raise
    // its red channel and fail the second check.
    label.shadow_offset = {0, 60};
    out.canvas().clear();
    out.canvas().draw_tree(tree.root());
    const Rect r = label.text_rect();
    const SDL_Color shadow = out.pixel(int(r.x + r.w / 2), int(r.y + r.h / 2 + 60));
    EXPECT_GT(shadow.b, 200);
    EXPECT_LT(shadow.r, 30);
}

// Opaque stripes of several colours under a widget, so that blending it wrongly shows.
void add_stripes(Node& layer, Vec2 size) {
    const Color colours[] = {Color::from_rgba8(200, 40, 40), Color::from_rgba8(20, 160, 60),
                             Color::from_rgba8(240, 240, 240), Color::from_rgba8(10, 20, 90)};
    for (int i = 0; i < 8; ++i) {
        auto& stripe = layer.emplace_child<Panel>("stripe" + std::to_string(i));
        stripe.position = {i * size.x / 8, 0};
        stripe.size = {size.x / 8, size.y};
        stripe.color = colours[i % 4];
    }
}

// The largest difference of any channel of any pixel between two frames of a SoftwareCanvas.
int worst_difference(const std::vector<SDL_Color>& a, const std::vector<SDL_Color>& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(
            {worst, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
    return worst;
}

// Copies the frame row by row, putting pixel (x, y) at index y * w + x. A copy is needed because
// the next drawing replaces the canvas's content.
std::vector<SDL_Color> pixels_of(const ui_test::SoftwareCanvas& out, int w, int h) {
    std::vector<SDL_Color> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.push_back(out.pixel(x, y));
    return p;
}

struct ShadowCase {
    const char* name;
    Color shadow;
    Vec2 offset;
    Color tint;
};

// Draws each case twice on one canvas and compares the frames: first the stripes with the shadow
// and the letters put on by hand, then the same scene with the label drawing itself. The reference
// fixes both the order, shadow first, and how the tint acts on each part.
TEST_F(LabelTest, ALabelWithItsShadowLooksAsTheShadowThenTheLettersDrawnApart) {
    constexpr int kW = 240, kH = 80;
    const std::vector<ShadowCase> cases = {
        {"black shadow down right", Color{0, 0, 0, 0.6f}, {2, 2}, Color::white()},
        {"black shadow up left, red letters", Color{0, 0, 0, 0.8f}, {-3, -1}, Color{1, 0.2f, 0.2f, 1}},
        {"blue shadow, white letters", Color{0.1f, 0.2f, 1, 0.5f}, {4, 0}, Color::white()},
        {"shadow right under", Color{0, 0, 0, 1}, {0, 0}, Color::white()},
        {"faded letters", Color{0, 0, 0, 0.6f}, {2, 2}, Color{1, 1, 1, 0.5f}},
        {"tinted letters over a coloured shadow", Color{0, 1, 0, 0.6f}, {2, 2}, Color{1, 0.5f, 0, 1}},
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui_test::SoftwareCanvas out(kW, kH);
        ASSERT_TRUE(out.ok());
        SceneTree tree;
        auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
        add_stripes(layer, {kW, kH});
        auto& label = layer.emplace_child<Label>("l", "Oxygen 87 %");
        // The half pixel in x makes sure that both ways of drawing land on the same pixels when
        // the position is not whole.
        label.position = {10.5, 12};
        label.size = {220, 56};
        label.font_size = 28;
        label.h_align = HAlign::Center;
        label.v_align = VAlign::Center;
        label.shadow_color = c.shadow;
        label.shadow_offset = c.offset;
        label.tint = c.tint;

        // The shadow and then the letters, each copied on its own from the plain text.
        label.hide();
        out.canvas().clear();
        out.canvas().draw_tree(tree.root());
        // The reference picture comes from a cache of its own, so a wrong picture kept by the
        // label cannot slip into both frames and hide the difference.
        TextCache plain;
        const TextCache::Key key{label.text, label.font_size, 0, HAlign::Center};
        const Texture* letters = plain.texture(key, out.canvas());
        ASSERT_NE(letters, nullptr);
        Transform2D at;
        at.origin = label.position;
        // text_rect() is relative to the label, so the label's position goes into the transform,
        // and the rectangles below need no further shift.
        out.canvas().set_transform(at, false);
        const Rect r = label.text_rect();
        // The shadow takes the alpha of the tint but not its colour. In the faded case the
        // shadow's alpha becomes 0.6 * 0.5 = 0.3, while red letters still keep a black shadow.
        out.canvas().draw_texture(*letters, std::nullopt, {r.x + c.offset.x, r.y + c.offset.y, r.w, r.h},
                                  c.shadow * Color{1, 1, 1, c.tint.a});
        out.canvas().draw_texture(*letters, std::nullopt, r, c.tint);
        const std::vector<SDL_Color> apart = pixels_of(out, kW, kH);

        label.show();
        out.canvas().clear();
        out.canvas().draw_tree(tree.root());
        const std::vector<SDL_Color> drawn = pixels_of(out, kW, kH);
        // A difference of 3 steps out of 255 leaves room for rounding in the blending, while a
        // misplaced shadow or a wrong alpha over the stripes shows up as far more.
        EXPECT_LE(worst_difference(apart, drawn), 3);
    }
}

TEST_F(LabelTest, TheShadowedPictureIsMadeAgainOnlyWhenTextOrShadowChanges) {
    ui_test::SoftwareCanvas out(200, 80);
    ASSERT_TRUE(out.ok());
    const Color grey = Color::from_rgba8(128, 128, 128);
    out.canvas().set_clear_color(grey);
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& label = layer.emplace_child<Label>("l", "0:12");
    label.shadow_color = Color{0, 0, 0, 0.6f};
    // Points of the screen by the text block: `dx` of its width right of its left edge, at mid-height.
    const auto at = [&](double dx) {
        const Rect r = label.text_rect();
        return out.pixel(int(label.position.x + r.x + dx * r.w), int(label.position.y + r.y + r.h / 2));
    };
    const auto frame = [&] {
        out.canvas().clear();
        out.canvas().draw_tree(tree.root());
    };
    // The picture is watched through what is drawn: a stale one shows the old text or shadow.
    frame();
    label.position = {60, 10};  // moving draws the same picture elsewhere
    frame();
    label.text = "\xE2\x96\x88\xE2\x96\x88";  // full blocks
    frame();
    EXPECT_TRUE(ui_test::near(at(0.5), Color::white(), 8)) << "the new text is drawn";
    // The point read for the shadow is 60 pixels left of the middle of the text, which is the
    // middle of the shadow. The label stands at x = 60 for this reason: 60 + w / 2 - 60 = w / 2 is
    // still on the screen.
    label.shadow_offset = {-60, 0};  // the shadow to the left, clear of the letters
    frame();
    // Black at alpha 0.6 over grey 128 leaves 128 * 0.4, about 51, which is under 70. Without a
    // shadow the pixel would still be 128.
    EXPECT_LT(at(0.5 - 60 / label.text_rect().w).r, 70) << "the shadow moved with its offset";
    label.shadow_color = Color{0, 0, 0, 0.2f};
    frame();
    // At alpha 0.2 the grey keeps 128 * 0.8, about 102. A shadow picture left from the earlier
    // colour would still give about 51.
    EXPECT_GT(at(0.5 - 60 / label.text_rect().w).r, 90) << "the shadow took its new colour";
    label.shadow_color = Color::transparent();
    frame();
    EXPECT_TRUE(ui_test::near(at(0.5 - 60 / label.text_rect().w), grey, 3)) << "no shadow is left behind";
}

struct FillCase {
    const char* name;
    Rect box;
    Color color;
};

// Uses fill_rect as the reference for how a translucent panel should look. The fractional boxes
// matter most: a panel that rounds its edges in another way than a plain fill covers one row or
// column too many or too few, and the stripes make that show.
TEST_F(WidgetTest, ATranslucentPanelCoversTheSamePixelsAsAFillInTheSameColour) {
    constexpr int kW = 160, kH = 90;
    const std::vector<FillCase> cases = {
        {"whole pixels", {10, 10, 100, 50}, Color{0.02f, 0.1f, 0.18f, 0.55f}},
        {"fractions at every edge", {10.6, 7.3, 99.5, 40.8}, Color{0, 1, 0, 0.1f}},
        {"half alpha", {0, 0, 160, 90}, Color{1, 1, 1, 0.5f}},
        {"thin", {20.2, 30.9, 120.4, 1.2}, Color{0.8f, 0.3f, 0.1f, 0.9f}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        ui_test::SoftwareCanvas out(kW, kH);
        ASSERT_TRUE(out.ok());
        SceneTree tree;
        auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
        add_stripes(layer, {kW, kH});
        auto& panel = layer.emplace_child<Panel>("p");
        panel.position = {c.box.x, c.box.y};
        panel.size = {c.box.w, c.box.h};
        panel.color = c.color;

        panel.hide();
        out.canvas().clear();
        out.canvas().draw_tree(tree.root());
        // The box is given in screen pixels, so the reference fill needs the identity transform,
        // whatever the drawing of the tree set before it.
        out.canvas().set_transform(Transform2D{}, false);
        out.canvas().fill_rect(c.box, c.color);
        const std::vector<SDL_Color> filled = pixels_of(out, kW, kH);

        panel.show();
        out.canvas().clear();
        out.canvas().draw_tree(tree.root());
        EXPECT_LE(worst_difference(filled, pixels_of(out, kW, kH)), 2);
    }
}

// Counts made pictures with fills_made(), which `frame` returns after drawing, so each expectation
// below draws a frame of its own.
TEST_F(WidgetTest, APanelsFillPictureIsMadeAgainOnlyForANewSizeOrColour) {
    ui_test::SoftwareCanvas out(200, 100);
    ASSERT_TRUE(out.ok());
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& panel = layer.emplace_child<Panel>("p");
    panel.size = {120, 40};
    panel.color = Color{0.1f, 0.2f, 0.3f, 0.5f};
    const auto frame = [&] {
        out.canvas().clear();
        out.canvas().draw_tree(tree.root());
        return panel.fills_made();
    };
    const auto base = frame();
    EXPECT_EQ(base, 1u);
    panel.position = {30, 20};
    panel.color.a = 0.8f;  // its alpha fades the same picture
    panel.tint = Color{1, 1, 1, 0.5f};
    EXPECT_EQ(frame(), base);
    // A single pixel more in width is enough to need a new picture.
    panel.size = {121, 40};
    EXPECT_EQ(frame(), base + 1);
    // The alpha of the tint stays at 0.5 and only its colour changes, taking (0.1, 0.2, 0.3) to
    // (0.1, 0, 0). So the picture depends on the panel's colour multiplied by its tint, not on
    // `color` alone.
    panel.tint = Color{1, 0, 0, 0.5f};  // a new colour
    EXPECT_EQ(frame(), base + 2);
    panel.color.a = 1;  // opaque: filled as it is, no picture
    EXPECT_EQ(frame(), base + 2);
}

// --- buttons ---

struct PressCase {
    const char* name;
    InputEvent down;
    InputEvent up;
    bool shown;
    bool disabled;
    int expected;
};

// Checks that a press counts when it starts and ends inside, with the same finger or the left
// mouse button, on a button that is visible and enabled. Every other case breaks one of these
// conditions or sits on the edge.
TEST_F(WidgetTest, ButtonPressesCountOnlyWhenStartedAndEndedInsideAShownButton) {
    // The button covers x 100..180, y 50..90 of the screen.
    const Vec2 in{120, 60}, in2{170, 85}, out{200, 60}, edge{180, 60};
    const std::vector<PressCase> cases = {
        {"mouse click inside", InputEvent::mouse_press(kMouseLeft, in),
         InputEvent::mouse_release(kMouseLeft, in2), true, false, 1},
        {"touch inside", InputEvent::touch_press(0, in), InputEvent::touch_release(0, in), true, false, 1},
        {"second finger inside", InputEvent::touch_press(1, in), InputEvent::touch_release(1, in2), true,
         false, 1},
        {"dragged off before lifting", InputEvent::touch_press(0, in), InputEvent::touch_release(0, out),
         true, false, 0},
        {"started outside", InputEvent::touch_press(0, out), InputEvent::touch_release(0, in), true, false,
         0},
        {"right edge is outside", InputEvent::mouse_press(kMouseLeft, edge),
         InputEvent::mouse_release(kMouseLeft, edge), true, false, 0},
        {"right mouse button", InputEvent::mouse_press(kMouseRight, in),
         InputEvent::mouse_release(kMouseRight, in), true, false, 0},
        {"lifted by another finger", InputEvent::touch_press(0, in), InputEvent::touch_release(1, in), true,
         false, 0},
        {"hidden", InputEvent::touch_press(0, in), InputEvent::touch_release(0, in), false, false, 0},
        {"disabled", InputEvent::touch_press(0, in), InputEvent::touch_release(0, in), true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case, so a press left unfinished, as when another finger lifts,
        // cannot carry over into the next one.
        SceneTree tree;
        auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
        auto& button = layer.emplace_child<ImageButton>("dive");
        button.position = {100, 50};
        button.size = {80, 40};
        button.visible = c.shown;
        button.disabled = c.disabled;
        int presses = 0;
        button.pressed.connect([&] { ++presses; });
        // Pushed events take effect during the next tick, so the press and the lift each get their
        // own tick, and the count can be checked between them.
        tree.push_input(c.down);
        tree.tick();
        EXPECT_EQ(presses, 0);  // a press waits for the lift
        tree.push_input(c.up);
        tree.tick();
        EXPECT_EQ(presses, c.expected);
    }
}

TEST_F(WidgetTest, ButtonHeldDownShowsItsPressedFaceUntilLifted) {
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& button = layer.emplace_child<ImageButton>("meat");
    button.texture_normal = "GUI/resourse/meat.png";
    button.texture_pressed = "GUI/resourse/meat_pressed.png";
    button.size = {64, 64};
    EXPECT_EQ(button.current_face(), button.texture_normal);
    tree.push_input(InputEvent::touch_press(0, {10, 10}));
    tree.tick();
    EXPECT_TRUE(button.is_down());
    EXPECT_EQ(button.current_face(), button.texture_pressed);
    // Lifted far outside the button, which must still let go of it. A button that looked only at
    // lifts within its own area would stay down and keep showing its pressed face.
    tree.push_input(InputEvent::touch_release(0, {300, 300}));
    tree.tick();
    EXPECT_FALSE(button.is_down());
    EXPECT_EQ(button.current_face(), button.texture_normal);
}

// Sends one click in both forms, the touch nested inside the mouse press and all within one tick.
// A button that handled the two separately would emit `pressed` twice.
TEST_F(WidgetTest, AMouseClickAlsoReportedAsTheFirstTouchPressesOnce) {
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& button = layer.emplace_child<TextButton>("ok", "OK");
    button.size = {100, 40};
    int presses = 0;
    button.pressed.connect([&] { ++presses; });
    tree.push_input(InputEvent::mouse_press(kMouseLeft, {50, 20}));
    tree.push_input(InputEvent::touch_press(0, {50, 20}));
    tree.push_input(InputEvent::touch_release(0, {50, 20}));
    tree.push_input(InputEvent::mouse_release(kMouseLeft, {50, 20}));
    tree.tick();
    EXPECT_EQ(presses, 1);
}

TEST_F(WidgetTest, ActionOnPressFiresAsTheFingerComesDown) {
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& button = layer.emplace_child<ImageButton>("anchor");
    button.size = {50, 50};
    button.action_on_press = true;
    int presses = 0;
    button.pressed.connect([&] { ++presses; });
    tree.push_input(InputEvent::touch_press(0, {25, 25}));
    tree.tick();
    EXPECT_EQ(presses, 1);
    // With `action_on_press` the signal has gone out already, so the lift must not send a second
    // one.
    tree.push_input(InputEvent::touch_release(0, {25, 25}));
    tree.tick();
    EXPECT_EQ(presses, 1);
}

// Sees every input event that reaches it.
struct InputCounter : Node {
    using Node::Node;
    int seen = 0;
    void input(const InputEvent&) override { ++seen; }
};

TEST_F(WidgetTest, AConsumingButtonKeepsItsPressFromWhatComesAfterIt) {
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& button = layer.emplace_child<ImageButton>("net");
    button.size = {50, 50};
    button.consume_press = true;
    // Added to the root after the layer, so the button gets each event before the counter does. In
    // the other order the counter would see both touches before the button could consume one.
    auto& world = tree.root().emplace_child<InputCounter>("world");
    tree.push_input(InputEvent::touch_press(0, {25, 25}));    // on the button
    tree.push_input(InputEvent::touch_press(1, {400, 400}));  // beside it
    tree.tick();
    // The touch at (400, 400) misses the button and passes through, while the one at (25, 25) is
    // consumed: one event out of two.
    EXPECT_EQ(world.seen, 1);
}

TEST_F(WidgetTest, UiRootScalesLayoutAndHitAreaWithTheScreen) {
    struct Case {
        Vec2 screen;
        double pixel_ratio;
        double scale;
    };
    // The design fits whole, but a phone (its shorter side at most 500 points) keeps its text and its
    // targets a finger's size, in points: a browser's page of 844x390 CSS pixels at a device pixel
    // ratio of 3 is drawn on 2532x1170 pixels, 2.4 of them a ui pixel.
    const std::vector<Case> cases = {
        {{1280, 720}, 1, 1.0}, {{3840, 2160}, 1, 3.0},        {{2400, 1080}, 1, 1.5}, {{2048, 1536}, 1, 1.6},
        {{640, 360}, 1, 0.8},  {{844, 390}, 1, 0.8},          {{2532, 1170}, 3, 2.4}, {{1280, 720}, 2, 1.6},
        {{1024, 500}, 1, 0.8}, {{1024, 501}, 1, 501.0 / 720}, {{390, 844}, 1, 0.8},   {{2560, 1440}, 2, 2.0}};
    // The plain scale is the smaller of width / 1280 and height / 720: 2400x1080 gives min(1.875,
    // 1.5) = 1.5. A phone gets at least 0.8 times its pixel ratio, so 2532x1170 at ratio 3, with a
    // shorter side of 390 points, gives 2.4 instead of 1.625. The rows with heights 500 and 501
    // pin down the limit: the first still counts as a phone and gets 0.8, the next falls to about
    // 0.696.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " at " << c.pixel_ratio);
        EXPECT_NEAR(ui_scale_for(c.screen, c.pixel_ratio), c.scale, 1e-9);
        set_visible_screen_size(c.screen, c.pixel_ratio);
        EXPECT_NEAR(ui_scale(), c.scale, 1e-9);
        // A player's smaller widgets never take a phone's below a finger's size.
        set_ui_scale_factor(0.75);
        // On 3840x2160 the factor gives 3 * 0.75 = 2.25, while the 844x390 phone stays at 0.8.
        EXPECT_NEAR(ui_scale(), phone_screen(c.screen, c.pixel_ratio) ? c.scale : c.scale * 0.75, 1e-9);
        // Nor larger than leaves it the room of a small phone's layouts.
        set_ui_scale_factor(1.25);
        // The cap leaves at least 800x450 ui pixels. For 2532x1170 at ratio 3 it is min(3.165,
        // 2.6) = 2.6, below 2.4 * 1.25 = 3. The outer max keeps the cap from going under the
        // phone's own scale: 390x844 would allow just 0.4875, so it stays at 0.8.
        const double most = std::max(c.scale, std::min(c.screen.x / 800, c.screen.y / 450));
        EXPECT_NEAR(ui_scale(),
                    phone_screen(c.screen, c.pixel_ratio) ? std::min(c.scale * 1.25, most) : c.scale * 1.25,
                    1e-9);
        // The next round first checks the scale without a player's factor, so it has to be back at
        // 1 by then.
        set_ui_scale_factor(1);
    }
    // An empty screen gives 1 and not 0, since the ui size is the screen size divided by the
    // scale.
    EXPECT_DOUBLE_EQ(ui_scale_for({0, 0}), 1.0);

    set_visible_screen_size({3840, 2160});
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& ui = layer.emplace_child<UiRoot>("ui");
    auto& button = ui.emplace_child<ImageButton>("dive");
    button.position = {100, 50};
    button.size = {80, 40};
    int presses = 0;
    button.pressed.connect([&] { ++presses; });
    // The first tick brings the UiRoot up to the current scale: 3840 / 3 = 1280 ui pixels across.
    tree.tick();
    EXPECT_NEAR(ui.size().x, 1280, 1e-9);
    // (120, 60) is on the button in ui pixels but not on the screen, where it spans 300..540 x 150..270.
    tree.push_input(InputEvent::touch_press(0, {120, 60}));
    tree.push_input(InputEvent::touch_release(0, {120, 60}));
    tree.tick();
    EXPECT_EQ(presses, 0);
    // Divided by the scale of 3 this is about (166.7, 83.3), inside the button's 100..180 x
    // 50..90, whereas the touch before it came out at (40, 20).
    tree.push_input(InputEvent::touch_press(0, {500, 250}));
    tree.push_input(InputEvent::touch_release(0, {500, 250}));
    tree.tick();
    EXPECT_EQ(presses, 1);

    set_ui_scale(2.0);  // a fixed choice wins over the screen
    // The UiRoot takes up the new scale in a tick, after which its width is 3840 / 2 = 1920.
    tree.tick();
    EXPECT_DOUBLE_EQ(ui.scale.x, 2.0);
    EXPECT_NEAR(ui.size().x, 1920, 1e-9);
}

// --- progress bar ---

TEST(ProgressBar, FractionOfTheRangeClampedAndSafeForOddRanges) {
    struct Case {
        double lo, hi, value, fraction;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {0, 100, 50, 0.5}, {0, 100, 0, 0},    {0, 100, 100, 1}, {0, 100, 150, 1},
        {0, 100, -5, 0},   {10, 20, 15, 0.5}, {5, 5, 5, 0},     {20, 10, 15, 0},
        {0, 100, nan, 0},  {0, 100, inf, 1},  {0, inf, 5, 0},   {-50, 50, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " at " << c.value);
        ProgressBar bar("b");
        bar.min_value = c.lo;
        bar.max_value = c.hi;
        bar.value = c.value;
        EXPECT_DOUBLE_EQ(bar.fraction(), c.fraction);
    }
}

TEST(ProgressBar, FilledPartGrowsFromTheChosenSide) {
    struct Case {
        ProgressBar::Fill fill;
        Vec2 size;
        Rect part;
    };
    const std::vector<Case> cases = {
        {ProgressBar::Fill::LeftToRight, {200, 20}, {0, 0, 50, 20}},
        {ProgressBar::Fill::RightToLeft, {200, 20}, {150, 0, 50, 20}},
        {ProgressBar::Fill::TopToBottom, {20, 200}, {0, 0, 20, 50}},
        {ProgressBar::Fill::BottomToTop, {20, 200}, {0, 150, 20, 50}},
    };
    for (const auto& c : cases) {
        ProgressBar bar("b");
        bar.fill = c.fill;
        bar.size = c.size;
        // A quarter of the default range, so the filled part is 200 / 4 = 50 long. When filling
        // from the far side it starts at 200 - 50 = 150.
        bar.value = 25;
        EXPECT_EQ(bar.fill_rect(), c.part);
    }
}

TEST_F(WidgetTest, ScaledProgressBarDrawsItsFillOverThatShareOfTheScreen) {
    ui_test::SoftwareCanvas out(200, 100);
    ASSERT_TRUE(out.ok());
    out.canvas().set_clear_color(Color::black());
    set_ui_scale(2.0);
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& ui = layer.emplace_child<UiRoot>("ui");
    auto& bar = ui.emplace_child<ProgressBar>("oxy");
    bar.position = {10, 10};
    bar.size = {40, 20};  // screen 20..100 x 20..60
    bar.value = 50;       // filled 20..60
    bar.fill_color = Color{0, 1, 0, 1};
    bar.back_color = Color{0, 0, 1, 1};
    // Without this tick the UiRoot would not yet have the scale of 2, and the bar would be drawn
    // at its unscaled place.
    tree.tick();
    out.canvas().clear();
    out.canvas().draw_tree(tree.root());
    // The points lie close to the edges on purpose: x = 58 and x = 62 stand on either side of the
    // end of the fill at 60, and (98, 22) is just inside the far corner of the bar. (10, 10) is
    // where the bar would start if its position were not scaled, so it has to stay black.
    EXPECT_TRUE(ui_test::near(out.pixel(30, 40), Color{0, 1, 0, 1}));
    EXPECT_TRUE(ui_test::near(out.pixel(58, 58), Color{0, 1, 0, 1}));
    EXPECT_TRUE(ui_test::near(out.pixel(62, 40), Color{0, 0, 1, 1}));
    EXPECT_TRUE(ui_test::near(out.pixel(98, 22), Color{0, 0, 1, 1}));
    EXPECT_TRUE(ui_test::near(out.pixel(150, 80), Color::black()));
    EXPECT_TRUE(ui_test::near(out.pixel(10, 10), Color::black()));
}

TEST_F(WidgetTest, APanelTintFadesTheWidgetsInsideIt) {
    ui_test::SoftwareCanvas out(100, 100);
    ASSERT_TRUE(out.ok());
    out.canvas().set_clear_color(Color::black());
    SceneTree tree;
    auto& layer = tree.root().emplace_child<ScreenLayer>("hud");
    auto& panel = layer.emplace_child<Panel>("p");
    panel.size = {100, 100};
    // The panel's own fill is invisible, so the red at the middle can come only from the white bar
    // multiplied by the tint it inherits from its parent.
    panel.color = Color::transparent();
    panel.tint = Color{1, 0, 0, 1};
    auto& bar = panel.emplace_child<ProgressBar>("bar");
    bar.size = {100, 100};
    bar.value = 100;
    bar.fill_color = Color::white();
    out.canvas().clear();
    out.canvas().draw_tree(tree.root());
    EXPECT_TRUE(ui_test::near(out.pixel(50, 50), Color{1, 0, 0, 1}));
}

}  // namespace
