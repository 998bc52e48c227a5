// A picture turned, stretched or mirrored straight onto pixels: each output pixel shows the picture's
// pixel its centre falls on, nothing beyond the picture or the given columns and rows is touched, the
// smooth way fades the edge over half a pixel, and on a canvas it looks as SDL's own turned copy does.
#include "engine/pixel_turn.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "engine/canvas.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace {

using engine::PictureMap;

constexpr std::uint32_t kNoTint = 0xFFFFFFFFu;

// A premultiplied pixel, alpha in the top byte.
std::uint32_t pm(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    const auto c = [a](std::uint32_t v) { return v * a / 255; };
    return a << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// A picture whose every pixel differs: colour from its place, translucent near the left edge, a clear
// corner.
std::vector<std::uint32_t> marked(int w, int h) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t a = x < 2 ? 128 : (x > w - 3 && y < 2) ? 0 : 255;
            p[static_cast<std::size_t>(y * w + x)] =
                pm(static_cast<std::uint32_t>(x * 9 % 256), static_cast<std::uint32_t>(y * 13 % 256), 77, a);
        }
    return p;
}

// The map of a picture turned by `degrees` about its middle, scaled by `scale`, mirrored left to right
// as asked, its middle on the output point (cx, cy).
PictureMap turned(double degrees, double scale, bool mirror, double cx, double cy, int w, int h) {
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a) / scale, s = std::sin(a) / scale;
    const double m = mirror ? -1 : 1;
    // Output offset (dx, dy) from the middle -> picture offset: turned back, then mirrored.
    return {m * c, m * s, w / 2.0 - m * (c * cx + s * cy), -s, c, h / 2.0 - (-s * cx + c * cy)};
}

// The same drawing worked out plainly in real numbers: nearest pixel, tint, then over.
void reference(std::vector<std::uint32_t>& out, int ow, int x0, int y0, int x1, int y1,
               const std::vector<std::uint32_t>& picture, int w, int h, const PictureMap& m,
               std::uint32_t tint) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double u = m.ux * (x + 0.5) + m.uy * (y + 0.5) + m.u0;
            const double v = m.vx * (x + 0.5) + m.vy * (y + 0.5) + m.v0;
            if (u < 0 || v < 0 || u >= w || v >= h) continue;
            const std::uint32_t s = picture[static_cast<std::size_t>(int(v) * w + int(u))];
            std::uint32_t& o = out[static_cast<std::size_t>(y * ow + x)];
            std::uint32_t t = 0;
            for (int shift = 0; shift < 32; shift += 8)
                t |= (((s >> shift) & 255) * ((tint >> shift) & 255) / 255) << shift;
            const std::uint32_t a = t >> 24;
            std::uint32_t r = 0;
            for (int shift = 0; shift < 32; shift += 8)
                r |= (((t >> shift) & 255) + ((o >> shift) & 255) * (255 - a) / 255) << shift;
            o = r;
        }
}

int channel_gap(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return worst;
}

TEST(TurnedOverPixels, EachPixelShowsWhereItsCentreFallsInThePicture) {
    constexpr int kOw = 120, kOh = 100, kPw = 37, kPh = 23;
    const std::vector<std::uint32_t> picture = marked(kPw, kPh);
    struct Case {
        const char* what;
        double degrees, scale;
        bool mirror;
        std::uint32_t tint;
    };
    const Case cases[] = {
        {"upright", 0, 1, false, kNoTint},         {"quarter turn", 90, 1, false, kNoTint},
        {"thirty degrees", 30, 1, false, kNoTint}, {"turned and stretched", -47, 2.3, false, kNoTint},
        {"shrunk", 200, 0.6, false, kNoTint},      {"mirrored", 15, 1.5, true, kNoTint},
        {"tinted", 63, 1.2, false, 0xC0608090u},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got(kOw * kOh);
        for (std::size_t i = 0; i < got.size(); ++i)
            got[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        std::vector<std::uint32_t> want = got;
        const std::vector<std::uint32_t> before = got;
        const PictureMap map = turned(c.degrees, c.scale, c.mirror, 61.3, 48.7, kPw, kPh);
        // The columns and rows it may touch leave a frame of untouched pixels about them.
        const int x0 = 5, y0 = 4, x1 = kOw - 5, y1 = kOh - 4;
        engine::turned_over_pixels(got.data(), kOw * 4, x0, y0, x1, y1, picture.data(), kPw * 4, kPw, kPh,
                                   map, c.tint, 24, false);
        reference(want, kOw, x0, y0, x1, y1, picture, kPw, kPh, map, c.tint);
        int differ = 0, touched = 0;
        for (int y = 0; y < kOh; ++y)
            for (int x = 0; x < kOw; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * kOw + x);
                touched += got[i] != before[i];
                if (x < x0 || x >= x1 || y < y0 || y >= y1) {
                    ASSERT_EQ(got[i], before[i]) << c.what << ": outside the given area at " << x << "," << y;
                } else {
                    // Fixed point may pick the neighbour where a centre falls right on a pixel's edge.
                    differ += got[i] != want[i];
                }
            }
        EXPECT_GT(touched, 100) << c.what;
        EXPECT_LE(differ, touched / 100 + 2) << c.what;
    }
}

TEST(TurnedOverPixels, SmoothSamplingKeepsTheMiddleAndFadesTheEdgeOverHalfAPixel) {
    constexpr int kOw = 40, kOh = 30, kPw = 10, kPh = 6;
    const std::vector<std::uint32_t> picture(kPw * kPh, pm(255, 0, 0, 255));
    // Upright at its own size, its left edge half a pixel into column 10 and its top a quarter into row 8.
    const PictureMap map{1, 0, -10.5, 0, 1, -8.25};
    std::vector<std::uint32_t> out(kOw * kOh, 0xFF000000u);
    engine::turned_over_pixels(out.data(), kOw * 4, 0, 0, kOw, kOh, picture.data(), kPw * 4, kPw, kPh, map,
                               kNoTint, 24, true);
    const auto red = [&](int x, int y) {
        return int((out[static_cast<std::size_t>(y * kOw + x)] >> 16) & 255);
    };
    EXPECT_EQ(red(15, 10), 255) << "the middle is the picture's own pixel";
    EXPECT_NEAR(red(10, 10), 128, 2) << "the first column is half covered";
    EXPECT_NEAR(red(20, 10), 128, 2) << "and the last";
    EXPECT_EQ(red(9, 10), 0) << "nothing before the picture";
    EXPECT_EQ(red(21, 10), 0) << "nor after it";
    EXPECT_NEAR(red(15, 8), 191, 2) << "the top row three quarters covered";
    EXPECT_EQ(red(15, 7), 0) << "nothing above it";
}

// Two 200x100 outputs drawing the same scene: one straight on its pixels, one through SDL's own copies.
struct TwoOutputs {
    SDL_Surface* direct = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* direct_r = SDL_CreateSoftwareRenderer(direct);
    SDL_Renderer* sdl_r = SDL_CreateSoftwareRenderer(sdl);
    std::unique_ptr<engine::Canvas> direct_c, sdl_c;
    explicit TwoOutputs(const std::filesystem::path& assets) {
        const auto find = [assets](std::string_view a) { return assets / a; };
        direct_c = std::make_unique<engine::Canvas>(direct_r, find);
        sdl_c = std::make_unique<engine::Canvas>(sdl_r, find);
        direct_c->set_output_surface(direct);
        sdl_c->set_transform_cache_enabled(false);  // SDL turns each copy itself
    }
    ~TwoOutputs() {
        direct_c.reset();
        sdl_c.reset();
        SDL_DestroyRenderer(direct_r);
        SDL_DestroyRenderer(sdl_r);
        SDL_FreeSurface(direct);
        SDL_FreeSurface(sdl);
    }
    static std::uint32_t at(const SDL_Surface* s, int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                      y * s->pitch)[x];
    }
};

// A 24x12 picture of four coloured quarters (red, green / blue, white), so that a wrong turn or mirror
// shows.
void write_quarters(const std::filesystem::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 12, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) {
            const drawtest::Rgba c = y < 6 ? (x < 12 ? drawtest::kRed : drawtest::Rgba{0, 255, 0, 255})
                                           : (x < 12 ? drawtest::kBlue : drawtest::kWhite);
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = static_cast<std::uint8_t>(x == 0 ? 100 : 255);  // a translucent left column
        }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

TEST(TurnedOverPixels, OnACanvasATurnedSpriteLooksAsSdlTurnsIt) {
    const auto dir = drawtest::scratch_dir("turned");
    write_quarters(dir / "quarters.png");
    struct Case {
        const char* what;
        double degrees;
        engine::Vec2 scale;
        bool flip_h, flip_v;
        engine::Color tint;
    };
    const Case cases[] = {
        {"turned", 30, {3, 3}, false, false, engine::Color::white()},
        {"turned the other way, stretched", -70, {4, 2.5}, false, false, engine::Color::white()},
        {"mirrored by its flags", 120, {3, 3}, true, true, engine::Color::white()},
        {"mirrored by its scale", 45, {-3, 3}, false, false, engine::Color::white()},
        {"tinted translucent", 10, {3, 3}, false, false, engine::Color{0.5f, 0.8f, 1.0f, 0.6f}},
    };
    for (const Case& c : cases) {
        TwoOutputs two(dir);
        engine::Node root("root");
        auto& sprite = root.emplace_child<engine::Sprite>("quarters", "quarters.png");
        sprite.position = {100, 50};
        sprite.rotation = c.degrees * std::numbers::pi / 180.0;
        sprite.scale = c.scale;
        sprite.flip_h = c.flip_h;
        sprite.flip_v = c.flip_v;
        sprite.tint = c.tint;
        for (engine::Canvas* canvas : {two.direct_c.get(), two.sdl_c.get()}) {
            canvas->clear();
            canvas->draw_tree(root);
        }
        SDL_RenderFlush(two.direct_r);
        SDL_RenderFlush(two.sdl_r);
        int covered = 0, differ = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const std::uint32_t a = TwoOutputs::at(two.direct, x, y), b = TwoOutputs::at(two.sdl, x, y);
                covered += (b & 0xFFFFFFu) != 0;
                differ += channel_gap(a & 0xFFFFFFu, b & 0xFFFFFFu) > 24;
            }
        EXPECT_GT(covered, 1000) << c.what;
        // Where SDL and this round a pixel on an edge differently, one or the other colour shows there
        // (a wrong turn or mirror would change whole quarters).
        EXPECT_LT(differ, covered / 8) << c.what << ": " << differ << " of " << covered << " pixels differ";
    }
    std::filesystem::remove_all(dir);
}

TEST(TurnedOverPixels, WhileDrawsAreRecordedSdlTurnsTheCopy) {
    const auto dir = drawtest::scratch_dir("turned_record");
    write_quarters(dir / "quarters.png");
    TwoOutputs two(dir);
    engine::Node root("root");
    auto& sprite = root.emplace_child<engine::Sprite>("quarters", "quarters.png");
    sprite.position = {100, 50};
    sprite.rotation = 0.5;
    sprite.scale = {3, 3};
    std::vector<engine::DrawCommand> record;
    two.direct_c->record_draws(&record);
    two.direct_c->draw_tree(root);
    two.direct_c->record_draws(nullptr);
    ASSERT_EQ(record.size(), 1u) << "the copy is recorded, to be replayed as SDL would draw it";
    EXPECT_NEAR(record[0].degrees, 0.5 * 180 / std::numbers::pi, 1e-6);
    std::filesystem::remove_all(dir);
}

}  // namespace
