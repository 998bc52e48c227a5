// Ready-made scaled and mirrored copies: they look like the direct copy, are made only when they pay,
// stay within their memory budget, and never show a picture that has since changed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "case_names.h"
#include "draw_fixture.h"
#include "engine/canvas.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

using namespace engine;
using namespace drawtest;

namespace {

// A 40x30 picture whose colour changes a little from pixel to pixel (so one sample more or less in a
// scaled copy changes little) with an opaque left part, a translucent right part and a clear column.
void write_gradient(const std::filesystem::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(20 + x * 5);
            p[1] = static_cast<Uint8>(30 + y * 6);
            p[2] = 140;
            p[3] = x == 30 ? 0 : x < 24 ? 255 : 150;
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

// A software target of the fixture's size with its own canvas on the same assets.
struct SecondTarget {
    explicit SecondTarget(const std::filesystem::path& dir) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        canvas = std::make_unique<Canvas>(renderer, [dir](std::string_view a) { return dir / a; });
    }
    ~SecondTarget() {
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Canvas> canvas;
};

int channel_difference(const SDL_Surface& a, const SDL_Surface& b, int x, int y) {
    const auto* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch + x * 4;
    const auto* pb = static_cast<const Uint8*>(b.pixels) + y * b.pitch + x * 4;
    int d = 0;
    for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(pa[c] - pb[c]));
    return d;
}

// A 100x80 picture mostly clear: a gradient patch in the top-left corner (opaque, with a translucent
// rim), another in the bottom-right one, and a thin bar across the middle.
void write_sparse(const std::filesystem::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 80, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            const bool patch = (x < 30 && y < 30) || (x >= 62 && y >= 48);
            const bool rim =
                (x < 30 && y < 30 && (x > 25 || y > 25)) || (x >= 62 && y >= 48 && (x < 66 || y < 52));
            const bool bar = y >= 38 && y < 41;
            p[0] = static_cast<Uint8>(40 + x * 2);
            p[1] = static_cast<Uint8>(200 - y * 2);
            p[2] = 90;
            p[3] = rim || bar ? 120 : patch ? 255 : 0;
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

class TransformCacheTest : public DrawFixture {
  protected:
    void SetUp() override {
        DrawFixture::SetUp();
        write_gradient(dir_ / "gradient.png");
        write_sparse(dir_ / "sparse.png");
    }
    TransformCache& cache() { return canvas_->textures().transformed(); }
    // One frame of `texture` stretched over a local rectangle in screen pixels, outside any scene.
    void draw_loose(const Texture& texture, const Rect& dest) {
        cache().next_frame();
        canvas_->clear();
        canvas_->set_transform(Transform2D{}, false);
        canvas_->draw_texture(texture, std::nullopt, dest);
        SDL_RenderPresent(renderer_);
    }
    std::unique_ptr<Texture> solid(Rgba c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr,
                     SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                                 static_cast<Uint8>(c.b), static_cast<Uint8>(c.a)));
        auto t = canvas_->make_texture(*s);
        SDL_FreeSurface(s);
        return t;
    }
};

struct LookCase {
    const char* name;
    const char* texture;
    Vec2 scale;
    bool flip_h;
    bool flip_v;
    Color tint;
    double rotation = 0;
};

// Whether every pixel of `a` is matched within `tolerance` by `b`'s pixel there or a neighbour's: a
// turned picture's outline may fall a pixel either way.
bool within_a_pixel(const SDL_Surface& a, const SDL_Surface& b, int tolerance, int& x_off, int& y_off) {
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    if (bx < 0 || by < 0 || bx >= b.w || by >= b.h) continue;
                    const auto* pa = static_cast<const Uint8*>(a.pixels) + y * a.pitch + x * 4;
                    const auto* pb = static_cast<const Uint8*>(b.pixels) + by * b.pitch + bx * 4;
                    int d = 0;
                    for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(pa[c] - pb[c]));
                    matched = d <= tolerance;
                }
            if (!matched) {
                x_off = x;
                y_off = y;
                return false;
            }
        }
    }
    return true;
}

class CachedLook : public TransformCacheTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CachedLook, MatchesTheDirectCopy) {
    const LookCase& c = GetParam();
    auto build = [&](Node& root) {
        auto& s = root.emplace_child<Sprite>("s", c.texture);
        s.position = {100.3, 50.6};
        s.scale = c.scale;
        s.flip_h = c.flip_h;
        s.flip_v = c.flip_v;
        s.tint = c.tint;
        s.rotation = c.rotation;
    };
    Node cached_root("root");
    build(cached_root);
    ASSERT_TRUE(canvas_->transform_cache_enabled()) << "on by default for a software renderer";
    for (int i = 0; i < 3; ++i) frame(cached_root);
    EXPECT_EQ(cache().made(), 1u) << "one copy, made once and then reused";

    SecondTarget direct(dir_);
    direct.canvas->set_transform_cache_enabled(false);
    Node direct_root("root");
    build(direct_root);
    direct.canvas->clear();
    direct.canvas->draw_tree(direct_root);
    SDL_RenderPresent(direct.renderer);
    EXPECT_EQ(direct.canvas->textures().transformed().made(), 0u);

    if (c.rotation != 0) {
        // A turn by the nearest step: the outline may move a pixel.
        int x = 0, y = 0;
        EXPECT_TRUE(within_a_pixel(*surface_, *direct.surface, 16, x, y))
            << "ready copy at (" << x << ", " << y << ")";
        EXPECT_TRUE(within_a_pixel(*direct.surface, *surface_, 16, x, y))
            << "direct copy at (" << x << ", " << y << ")";
        return;
    }
    // Nearest sampling may pick a neighbouring source pixel here and there, and SDL's scaled and plain
    // blends round a little differently; anything misplaced, mirrored the wrong way or tinted twice
    // differs by far more.
    int worst = 0, differing = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int d = channel_difference(*surface_, *direct.surface, x, y);
            worst = std::max(worst, d);
            if (d > 2) ++differing;
        }
    }
    EXPECT_LE(worst, 12);
    EXPECT_LT(differing, kW * kH / 10);
}

TEST_F(TransformCacheTest, AClearCornerOrMiddleIsLeftOut) {
    const Texture* sparse = canvas_->textures().get("sparse.png");
    ASSERT_NE(sparse, nullptr);
    const SDL_Rect all{0, 0, 100, 80};
    cache().get(*sparse, all, 144, 105, SDL_FLIP_NONE);
    const Texture* copy = cache().get(*sparse, all, 144, 105, SDL_FLIP_NONE);
    ASSERT_NE(copy, nullptr);
    const auto& parts = copy->visible_parts();
    ASSERT_FALSE(parts.empty());
    long area = 0;
    for (const SDL_Rect& p : parts) {
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + p.w, 144);
        EXPECT_LE(p.y + p.h, 105);
        area += static_cast<long>(p.w) * p.h;
    }
    EXPECT_LT(area, 144L * 105L) << "the clear corners are not drawn";

    // An opaque picture has nothing clear to leave out.
    const Texture* opaque = canvas_->textures().get("opaque.png");
    ASSERT_NE(opaque, nullptr);
    const SDL_Rect square{0, 0, 10, 10};
    cache().get(*opaque, square, 70, 70, SDL_FLIP_NONE);
    const Texture* solid_copy = cache().get(*opaque, square, 70, 70, SDL_FLIP_NONE);
    ASSERT_NE(solid_copy, nullptr);
    EXPECT_TRUE(solid_copy->visible_parts().empty());
}

struct BlockCase {
    const char* name;
    int w, h;
    std::vector<std::pair<int, int>> visible_pixels;
    std::vector<SDL_Rect> expected;
};

class VisibleBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(VisibleBlocks, JoinEqualStripsDownward) {
    const BlockCase& c = GetParam();
    std::vector<Uint32> pixels(static_cast<std::size_t>(c.w * c.h), 0x00ffffffu);  // clear white
    for (auto [x, y] : c.visible_pixels) pixels[static_cast<std::size_t>(y * c.w + x)] = 0x01000000u;
    const std::vector<SDL_Rect> got = visible_blocks(pixels.data(), c.w * 4, c.w, c.h, 10);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(SDL_RectEquals(&got[i], &c.expected[i]))
            << i << ": " << got[i].x << "," << got[i].y << " " << got[i].w << "x" << got[i].h;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, VisibleBlocks,
    ::testing::Values(BlockCase{"clear", 30, 30, {}, {}},
                      // A column of visible cells is one block; a row that is wider starts another.
                      BlockCase{"column_then_wider_row",
                                30,
                                35,
                                {{12, 1}, {15, 14}, {19, 29}, {5, 31}, {15, 32}, {25, 33}},
                                {{10, 0, 10, 30}, {0, 30, 30, 5}}},
                      BlockCase{"two_columns_side_by_side",
                                30,
                                20,
                                {{0, 0}, {0, 19}, {29, 0}, {29, 19}},
                                {{0, 0, 10, 20}, {20, 0, 10, 20}}}),
    case_names::CaseName{});

INSTANTIATE_TEST_SUITE_P(
    Copies, CachedLook,
    ::testing::Values(
        LookCase{"scaled_up", "gradient.png", {1.37, 1.37}, false, false, Color::white()},
        LookCase{"scaled_down_unevenly", "gradient.png", {0.6, 0.85}, false, false, Color::white()},
        LookCase{"mirrored_at_its_own_size", "gradient.png", {1, 1}, true, false, Color::white()},
        LookCase{"mirrored_both_ways_and_scaled", "gradient.png", {1.5, 1.2}, true, true, Color::white()},
        LookCase{"mirrored_by_a_negative_scale", "gradient.png", {-1.25, 1}, false, false, Color::white()},
        LookCase{
            "tinted_translucent", "gradient.png", {1.3, 1.3}, false, false, Color{1.0f, 0.5f, 0.4f, 0.6f}},
        // Drawn in its visible parts only.
        LookCase{"clear_in_parts_and_scaled", "sparse.png", {1.45, 1.3}, false, false, Color::white()},
        LookCase{"clear_in_parts_mirrored_and_tinted",
                 "sparse.png",
                 {-1.2, 0.9},
                 false,
                 true,
                 Color{0.8f, 0.9f, 1.0f, 0.7f}},
        // Turned (big enough for a copy): the copy is the box around the turned picture.
        LookCase{"turned", "sparse.png", {1, 1}, false, false, Color::white(), 0.5},
        LookCase{"turned_past_a_quarter_and_scaled",
                 "gradient.png",
                 {2.2, 2.2},
                 false,
                 false,
                 Color::white(),
                 2.2},
        LookCase{"turned_back_mirrored_and_tinted",
                 "gradient.png",
                 {2.1, 2.1},
                 true,
                 false,
                 Color{1.0f, 0.6f, 0.5f, 0.7f},
                 -0.9},
        LookCase{
            "turned_clear_in_parts_and_scaled", "sparse.png", {1.1, 1.1}, false, false, Color::white(), 1.1}),
    case_names::CaseName{});

TEST_F(TransformCacheTest, CopiesOnlyWhatIsDrawnAgainAtTheSameSize) {
    Node root("root");
    auto& plain = root.emplace_child<Sprite>("plain", "gradient.png");
    plain.position = {40, 40};
    auto& scaled = root.emplace_child<Sprite>("scaled", "gradient.png");
    scaled.position = {120, 50};
    scaled.scale = {1.5, 1.5};

    frame(root);
    EXPECT_EQ(cache().made(), 0u) << "seen in one frame only";
    frame(root);
    EXPECT_EQ(cache().made(), 1u) << "the scaled one, seen again; the plain one never needs a copy";

    // A size that changes every frame (a growing picture) is never worth a copy.
    for (int i = 0; i < 5; ++i) {
        scaled.scale = {1.6 + 0.1 * i, 1.6 + 0.1 * i};
        frame(root);
    }
    EXPECT_EQ(cache().made(), 1u);
}

TEST_F(TransformCacheTest, ATurnedPictureIsCopiedWhileItHoldsItsHeadingNotWhileItTurns) {
    Node root("root");
    auto& s = root.emplace_child<Sprite>("s", "sparse.png");
    s.position = {100, 50};
    s.rotation = 0.705;  // well inside a step of 1/64 radian (the picture's half diagonal is 64 px)
    // A small part turned as much is drawn directly.
    auto& small = root.emplace_child<Sprite>("small", "gradient.png");
    small.position = {30, 30};
    small.rotation = 0.705;
    frame(root);
    frame(root);
    EXPECT_EQ(cache().made(), 1u);
    // Drifting by far less than a step keeps the copy.
    for (int i = 0; i < 5; ++i) {
        s.rotation += 1e-4;
        frame(root);
    }
    EXPECT_EQ(cache().made(), 1u);
    // Turning by a step or more every frame: never the same copy twice, so none is made.
    for (int i = 0; i < 8; ++i) {
        s.rotation += 0.05;
        frame(root);
    }
    EXPECT_EQ(cache().made(), 1u);
}

TEST_F(TransformCacheTest, AFrameMakesCopiesUpToItsBudgetAndLeavesTheRestToTheNext) {
    const Texture* t = canvas_->textures().get("gradient.png");
    ASSERT_NE(t, nullptr);
    const SDL_Rect all{0, 0, 40, 30};
    const auto ask_twice = [&](int w) {
        cache().get(*t, all, w, 300, SDL_FLIP_NONE);
        return cache().get(*t, all, w, 300, SDL_FLIP_NONE);
    };
    static_assert(3 * 300 * 300 > TransformCache::kMakeBudget && 2 * 300 * 300 < TransformCache::kMakeBudget);
    cache().next_frame();
    EXPECT_NE(ask_twice(300), nullptr);
    EXPECT_NE(ask_twice(301), nullptr);
    EXPECT_EQ(ask_twice(302), nullptr) << "over this frame's budget";
    EXPECT_EQ(cache().made(), 2u);
    cache().next_frame();
    EXPECT_NE(cache().get(*t, all, 302, 300, SDL_FLIP_NONE), nullptr) << "made in the next frame";
    EXPECT_EQ(cache().made(), 3u);
    // However big, the first copy of a frame is made.
    cache().next_frame();
    EXPECT_NE(ask_twice(900), nullptr);
}

TEST_F(TransformCacheTest, OtherSizeRegionOrMirrorMisses) {
    const Texture* t = canvas_->textures().get("gradient.png");
    ASSERT_NE(t, nullptr);
    const SDL_Rect left{0, 0, 20, 30}, right{20, 0, 20, 30};
    EXPECT_EQ(cache().get(*t, left, 30, 45, SDL_FLIP_NONE), nullptr);
    const Texture* copy = cache().get(*t, left, 30, 45, SDL_FLIP_NONE);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width(), 30);
    EXPECT_EQ(copy->height(), 45);

    EXPECT_EQ(cache().get(*t, left, 31, 45, SDL_FLIP_NONE), nullptr);
    EXPECT_EQ(cache().get(*t, left, 30, 44, SDL_FLIP_NONE), nullptr);
    EXPECT_EQ(cache().get(*t, right, 30, 45, SDL_FLIP_NONE), nullptr);
    EXPECT_EQ(cache().get(*t, left, 30, 45, SDL_FLIP_HORIZONTAL), nullptr);
    EXPECT_EQ(cache().get(*t, left, 30, 45, SDL_FLIP_NONE), copy) << "the first copy is still served";
    EXPECT_EQ(cache().made(), 1u);
}

TEST_F(TransformCacheTest, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    const Texture* t = canvas_->textures().get("gradient.png");
    ASSERT_NE(t, nullptr);
    const SDL_Rect all{0, 0, 40, 30};
    constexpr std::size_t kCopy = 10 * 10 * 4;
    cache().set_budget(2 * kCopy + kCopy / 2);  // room for two 10x10 copies
    auto make = [&](int w) {
        cache().get(*t, all, w, 10, SDL_FLIP_NONE);
        return cache().get(*t, all, w, 10, SDL_FLIP_NONE);
    };
    ASSERT_NE(make(10), nullptr);
    ASSERT_NE(make(11), nullptr);  // 11x10: a little more, still two fit
    EXPECT_EQ(cache().copies(), 2u);
    cache().set_budget(3 * kCopy);
    ASSERT_NE(make(9), nullptr);
    EXPECT_EQ(cache().copies(), 3u);
    // 10 was used least recently once 11 and 9 came; using it again makes 11 the oldest.
    EXPECT_NE(cache().get(*t, all, 10, 10, SDL_FLIP_NONE), nullptr);
    ASSERT_NE(make(8), nullptr);
    EXPECT_LE(cache().bytes(), cache().budget());
    EXPECT_EQ(cache().get(*t, all, 11, 10, SDL_FLIP_NONE), nullptr) << "the least recently used went";
    EXPECT_NE(cache().get(*t, all, 10, 10, SDL_FLIP_NONE), nullptr);
    EXPECT_NE(cache().get(*t, all, 8, 10, SDL_FLIP_NONE), nullptr);

    cache().set_budget(kCopy);
    EXPECT_LE(cache().bytes(), kCopy);
    EXPECT_LE(cache().copies(), 1u);
    // A copy bigger than the whole budget is never made; the picture is drawn directly instead.
    EXPECT_EQ(make(40), nullptr);
    EXPECT_LE(cache().bytes(), kCopy);
}

TEST_F(TransformCacheTest, AReplacedTextureIsNotServedStale) {
    const Rect dest{20, 20, 25, 25};
    auto red = solid(kRed);
    ASSERT_NE(red, nullptr);
    draw_loose(*red, dest);
    draw_loose(*red, dest);
    ASSERT_EQ(cache().made(), 1u);
    EXPECT_EQ(pixel(30, 30), kRed);

    // The old texture goes and a new one comes, quite possibly at the same address.
    red.reset();
    auto blue = solid(kBlue);
    draw_loose(*blue, dest);
    EXPECT_EQ(pixel(30, 30), kBlue);
    draw_loose(*blue, dest);
    EXPECT_EQ(pixel(30, 30), kBlue);
}

TEST_F(TransformCacheTest, APictureDrawnOverIsNotServedStale) {
    auto target = canvas_->make_target(10, 10, true);
    ASSERT_NE(target, nullptr);
    auto red = solid(kRed);
    auto blue = solid(kBlue);
    ASSERT_TRUE(canvas_->draw_into(*target, [&] { canvas_->draw_texture(*red, Vec2{0, 0}); }));
    const Rect dest{20, 20, 25, 25};
    draw_loose(*target, dest);
    draw_loose(*target, dest);
    ASSERT_GE(cache().made(), 1u);
    EXPECT_EQ(pixel(30, 30), kRed);

    ASSERT_TRUE(canvas_->draw_into(*target, [&] { canvas_->draw_texture(*blue, Vec2{0, 0}); }));
    draw_loose(*target, dest);
    EXPECT_EQ(pixel(30, 30), kBlue);
}

TEST_F(TransformCacheTest, AReloadedImageIsNotServedStale) {
    Node root("root");
    auto& s = root.emplace_child<Sprite>("s", "red.png");
    s.position = {50, 50};
    s.scale = {2.5, 2.5};
    frame(root);
    frame(root);
    ASSERT_EQ(cache().made(), 1u);
    EXPECT_EQ(pixel(50, 50), kRed);

    write_png(dir_ / "red.png", 10, 10, kBlue, kBlue);
    canvas_->textures().clear();
    EXPECT_EQ(cache().copies(), 0u);
    frame(root);
    EXPECT_EQ(pixel(50, 50), kBlue);
    frame(root);
    EXPECT_EQ(pixel(50, 50), kBlue);
}

// --- the visible parts of an overlay ---

struct StripCase {
    const char* name;
    int w, h;
    std::vector<std::pair<int, int>> visible_pixels;
    std::vector<Rect> expected;
};

class VisibleStrips : public ::testing::TestWithParam<StripCase> {};

TEST_P(VisibleStrips, CoverEveryVisiblePixelInWholeCells) {
    const StripCase& c = GetParam();
    const auto dir = scratch_dir("strips");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0);
    for (auto [x, y] : c.visible_pixels) {
        // The faintest visible pixel still counts.
        static_cast<Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] = 1;
    }
    ASSERT_EQ(IMG_SavePNG(s, (dir / "overlay.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    EXPECT_EQ(visible_strips(dir / "overlay.png", 20), c.expected);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, VisibleStrips,
    ::testing::Values(
        StripCase{"clear", 60, 40, {}, {}},
        StripCase{"separate_cells_and_a_joined_row",
                  60,
                  40,
                  {{3, 3}, {45, 5}, {25, 30}, {59, 39}},
                  {{0, 0, 20, 20}, {40, 0, 20, 20}, {20, 20, 40, 20}}},
        StripCase{"cut_short_at_the_edges", 50, 30, {{45, 25}, {0, 0}}, {{0, 0, 20, 20}, {40, 20, 10, 10}}}),
    case_names::CaseName{});

TEST(VisibleStripsFile, UnreadableGivesNothing) {
    const auto dir = scratch_dir("strips_missing");
    EXPECT_TRUE(visible_strips(dir / "none.png", 20).empty());
    std::ofstream(dir / "broken.png") << "not a picture";
    EXPECT_TRUE(visible_strips(dir / "broken.png", 20).empty());
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Tiles laid side by side at a scale that puts their seams between pixels (a floor's tiles in a window
// of another width than the design's) meet without a pixel of the background between them, with the
// ready copies and without them.
struct CopyWay {
    const char* name;
    bool ready_copies;
};
class TilesSideBySide : public DrawFixture, public ::testing::WithParamInterface<CopyWay> {};

TEST_P(TilesSideBySide, MeetWithoutAGap) {
    canvas_->set_transform_cache_enabled(GetParam().ready_copies);
    for (const double scale : {0.659, 0.781, 1.37}) {
        Node root("root");
        for (int i = 0; i < 30; ++i) {
            auto& s = root.emplace_child<Sprite>("tile" + std::to_string(i), "opaque.png");
            s.centered = false;
            s.position = {0.3 + i * 10 * scale, 0.6};
            s.scale = {scale, scale};
        }
        frame(root);
        const int right = std::min(kW, static_cast<int>(0.3 + 30 * 10 * scale)) - 1;
        for (int x = 1; x < right; ++x)
            ASSERT_EQ(pixel(x, 3), kWhite) << "scale " << scale << ", a gap at x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, TilesSideBySide,
                         ::testing::Values(CopyWay{"ready_copies", true}, CopyWay{"plain_copies", false}),
                         case_names::CaseName{});

}  // namespace
