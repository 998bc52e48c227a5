// A translucent colour blended straight into the output's pixels: the same picture as SDL's own
// translucent fill, in every 32-bit layout, under the view, the world tint and a clip; and nothing at
// all where the canvas cannot reach the pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/node2d.h"

using namespace engine;

namespace {

// The screen holds 76 x 30 = 2280 pixels, so a pattern that repeats every 256 pixels runs through
// more than eight full rounds.
constexpr int kW = 76;
constexpr int kH = 30;

// A surface of `format` with its own software renderer and canvas; 32-bit pixels are painted in a
// pattern that goes through every byte value in every channel.
struct Screen {
    // The members are initialised in this order, and each one is built from the one before it, so
    // the order has to stay surface, renderer, canvas.
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<Canvas> canvas;

    explicit Screen(Uint32 format)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr),
          canvas(std::make_unique<Canvas>(renderer)) {
        // Anything but four bytes a pixel is left unpainted, since set() writes whole 32-bit
        // values and would run past the narrower rows. The canvas exists all the same.
        if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The pixel's running number. The factors 7, 13, 3 and 11 are odd, so each channel
                // meets all 256 values in any 256 pixels in a row; the casts wrap, as at i = 37,
                // where red is 259 - 256 = 3.
                const int i = y * kW + x;
                set(x, y,
                    SDL_MapRGBA(surface->format, static_cast<Uint8>(i * 7), static_cast<Uint8>(i * 13 + 5),
                                static_cast<Uint8>(255 - i * 3), static_cast<Uint8>(i * 11)));
            }
    }
    ~Screen() {
        // Members are destroyed only after this body has run, so without the reset the canvas
        // would outlive the renderer it was built on.
        canvas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // A copy would destroy the same renderer and surface a second time.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // For 32-bit surfaces only. The pitch counts bytes, so the row is found on a byte pointer
    // before the cast. The reference is writable although the method is const, because the surface
    // is only pointed to.
    Uint32& at(int x, int y) const {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x];
    }
    void set(int x, int y, Uint32 p) const { at(x, y) = p; }
    // A snapshot row by row without any padding at the row ends, so two of them can be compared
    // with ==.
    std::vector<Uint32> pixels() const {
        std::vector<Uint32> out;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) out.push_back(at(x, y));
        return out;
    }
};

struct Channels {
    int r, g, b, a;
};
// Decodes through the surface's own format, which makes the layouts comparable. In a format
// without alpha SDL reports 255, so whatever the spare byte holds is not compared.
Channels channels(const Screen& s, int x, int y) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(s.at(x, y), s.surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// A rectangle of colour, laid on by tint_rect or by SDL's fill.
class Patch : public Node2D {
  public:
    Patch(Rect local, Color colour, bool direct)
        : Node2D("patch"), local_(local), colour_(colour), direct_(direct) {}
    // Both ways get the same local rectangle and colour under the same canvas state, so a
    // difference in the pixels comes from the way of drawing alone.
    void draw(Canvas& canvas) const override {
        if (direct_) {
            tinted = canvas.tint_rect(local_, colour_);
        } else {
            canvas.fill_rect(local_, colour_);
        }
    }
    // What tint_rect answered; it stays false when SDL's fill was used. It is mutable because
    // draw() is const.
    mutable bool tinted = false;

  private:
    Rect local_;
    Color colour_;
    bool direct_;
};

struct Scene {
    const char* name;
    // Builds the rest of the scene under the root; returns the node the patch goes under.
    std::function<Node&(Node& root)> build;
    // In the coordinates of the node that build returns, not of the output.
    Rect local;
    std::function<void(SDL_Renderer*)> before = [](SDL_Renderer*) {};
};

const std::vector<Scene> kScenes{
    {"screen_layer",
     [](Node& root) -> Node& { return root.emplace_child<ScreenLayer>("hud"); },
     {10, 4, 50, 20}},
    {"the_whole_output",
     [](Node& root) -> Node& { return root.emplace_child<ScreenLayer>("hud"); },
     {0, 0, kW, kH}},
    {"partly_off_the_output",
     [](Node& root) -> Node& { return root.emplace_child<ScreenLayer>("hud"); },
     {-20, -5, 60, 20}},
    {"three_pixels_wide",
     [](Node& root) -> Node& { return root.emplace_child<ScreenLayer>("hud"); },
     {30, 2, 3, 25}},
    {"world_under_a_zoomed_camera_and_a_moved_node",
     [](Node& root) -> Node& {
         auto& cam = root.emplace_child<Camera>("cam");
         cam.position = {20, 10};
         cam.zoom = {0.5, 0.5};
         cam.make_current();
         auto& node = root.emplace_child<Node2D>("moved");
         node.position = {3, 1};
         return node;
     },
     {0, 0, 10, 6}},
    {"world_tint",
     [](Node& root) -> Node& {
         root.emplace_child<WorldTint>("tint").color = Color::from_rgba8(200, 120, 255, 128);
         return root;
     },
     {5, 5, 40, 20}},
    {"clipped",
     [](Node& root) -> Node& { return root; },
     {0, 0, kW, kH},
     [](SDL_Renderer* r) {
         // Set on the renderer itself, not through the canvas, so tint_rect matches only if it
         // heeds the renderer's clip: columns 20 to 36 and rows 8 to 16.
         const SDL_Rect clip{20, 8, 17, 9};
         SDL_RenderSetClipRect(r, &clip);
     }},
};

// The alphas include both ends of the range, 3 and 254 beside 255, where a slip in rounding or a
// shortcut for opaque colours would show.
const std::vector<Color> kColours{
    Color::from_rgba8(8, 78, 150, 140),     // the water's depth
    Color::from_rgba8(226, 250, 255, 3),    // the faintest light
    Color::from_rgba8(0, 0, 0, 254),        // nearly opaque
    Color::from_rgba8(255, 255, 255, 255),  // opaque
    Color::from_rgba8(255, 0, 128, 77),
};

class TintRectLayout : public ::testing::TestWithParam<Uint32> {};

// Each of the 7 scenes is drawn in each of the 5 colours on two fresh screens with the same
// starting pattern, one tinted directly and one filled by SDL, and the two are compared pixel by
// pixel.
TEST_P(TintRectLayout, MatchesSdlsTranslucentFill) {
    for (const Scene& scene : kScenes) {
        for (const Color& colour : kColours) {
            SCOPED_TRACE(std::string(scene.name) + ", rgba8(" + std::to_string(colour.r8()) + ", " +
                         std::to_string(colour.g8()) + ", " + std::to_string(colour.b8()) + ", " +
                         std::to_string(colour.a8()) + ")");
            Screen direct(GetParam()), sdl(GetParam());
            ASSERT_NE(direct.renderer, nullptr) << SDL_GetError();
            ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
            direct.canvas->set_output_surface(direct.surface);
            // Points into the tree of the current pass, which is gone when the pass ends; it may
            // be read only in the pass that set it.
            const Patch* tinted = nullptr;
            for (Screen* s : {&direct, &sdl}) {
                Node root("root");
                // Drawn first and still queued in the renderer: it lies under the tint, not over it.
                auto& red =
                    root.emplace_child<Patch>(Rect{12, 6, 9, 9}, Color::from_rgba8(250, 10, 30, 255), false);
                // SDL's renderer may hold this fill back while tint_rect writes at once. Unless
                // the queue is flushed first, the red square would land on top of the tint and the
                // comparison would fail.
                red.z_index = -1;
                Patch& patch = scene.build(root).emplace_child<Patch>(scene.local, colour, s == &direct);
                if (s == &direct) tinted = &patch;
                scene.before(s->renderer);
                s->canvas->draw_tree(root);
                // The pixels are read straight from the surface below, so fills still queued have
                // to be carried out first.
                SDL_RenderFlush(s->renderer);
                if (s == &direct) {
                    // A refused tint is reported here as such, rather than as a puzzling
                    // difference in colour.
                    ASSERT_TRUE(tinted->tinted);
                }
            }
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const Channels d = channels(direct, x, y), s = channels(sdl, x, y);
                    const int off = std::max(
                        {std::abs(d.r - s.r), std::abs(d.g - s.g), std::abs(d.b - s.b), std::abs(d.a - s.a)});
                    // No tolerance: even a rounding difference of one in one channel fails. The
                    // assertion leaves the test at the first such pixel instead of reporting up to
                    // 2280 of them.
                    ASSERT_EQ(off, 0)
                        << "at (" << x << ", " << y << "): " << d.r << ' ' << d.g << ' ' << d.b << ' ' << d.a
                        << " against SDL's " << s.r << ' ' << s.g << ' ' << s.b << ' ' << s.a;
                }
            }
        }
    }
}

// RGB888 and BGR888 also take four bytes a pixel in SDL, with one unused; the other three carry
// alpha, in RGBA8888 in the lowest byte.
INSTANTIATE_TEST_SUITE_P(Layouts, TintRectLayout,
                         ::testing::Values(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR888,
                                           SDL_PIXELFORMAT_RGBA8888),
                         [](const ::testing::TestParamInfo<Uint32>& c) {
                             return case_names::as_word(SDL_GetPixelFormatName(c.param));
                         });

TEST(TintRect, CoversThePixelsWhoseCentresLieInside) {
    Screen s(SDL_PIXELFORMAT_RGB888);
    s.canvas->set_output_surface(s.surface);
    // With the identity transform, local units are output pixels.
    s.canvas->set_transform({}, false);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) s.set(x, y, 0);
    // Spans x 10.4 to 14.6 and y 3.6 to 5.6. Row 3 has its centre at 3.5 and stays out, while row
    // 5, with its centre at 5.5, is in.
    ASSERT_TRUE(s.canvas->tint_rect({10.4, 3.6, 4.2, 2.0}, Color::from_rgba8(255, 255, 255, 255)));
    // The checked window reaches at least one pixel beyond the tint on every side, so spilling
    // over is caught as well as falling short.
    for (int y = 2; y < 7; ++y)
        for (int x = 8; x < 17; ++x) {
            const bool inside = x >= 10 && x < 15 && y >= 4 && y < 6;  // centres 10.5..14.5, 4.5..5.5
            EXPECT_EQ(channels(s, x, y).r, inside ? 255 : 0) << "at (" << x << ", " << y << ")";
        }
}

struct Refusal {
    const char* name;
    std::function<void(Screen&)> apply;  // run before the tint is asked for
};

TEST(TintRect, RefusesWhereItCannotReachThePixelsAndDrawsNothing) {
    const std::vector<Refusal> refusals{
        {"surface_unknown", [](Screen& s) { s.canvas->set_output_surface(nullptr); }},
        {"turned",
         [](Screen& s) {
             Transform2D turned;
             // The axes have length one and are perpendicular, so this is a pure turn without
             // scaling or skew.
             turned.x = {0.6, 0.8};
             turned.y = {-0.8, 0.6};
             s.canvas->set_transform(turned, false);
         }},
        {"scaled_renderer", [](Screen& s) { SDL_RenderSetScale(s.renderer, 2, 2); }},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Screen s(SDL_PIXELFORMAT_RGB888);
        s.canvas->set_output_surface(s.surface);
        s.canvas->set_transform({}, false);
        // Applied after the ordinary setup, so this one change is what makes the tint impossible.
        r.apply(s);
        const std::vector<Uint32> before = s.pixels();
        EXPECT_FALSE(s.canvas->tint_rect({0, 0, kW, kH}, Color::from_rgba8(8, 78, 150, 140)));
        // Brings out anything that was queued in place of the tint, which would otherwise go
        // unnoticed in the comparison.
        SDL_RenderFlush(s.renderer);
        EXPECT_EQ(s.pixels(), before);
    }

    // Drawing into a texture: the output is not where the drawing goes.
    Screen s(SDL_PIXELFORMAT_RGB888);
    s.canvas->set_output_surface(s.surface);
    const std::vector<Uint32> before = s.pixels();
    std::unique_ptr<Texture> target = s.canvas->make_target(16, 16, true);
    ASSERT_NE(target, nullptr);
    // Starts as true, so the check below passes only if the callback ran and the tint was refused.
    bool tinted = true;
    ASSERT_TRUE(s.canvas->draw_into(*target, [&] {
        tinted = s.canvas->tint_rect({0, 0, 16, 16}, Color::white());
    }));
    EXPECT_FALSE(tinted);
    EXPECT_EQ(s.pixels(), before);

    // Pixels of 16 bits are left to SDL.
    Screen narrow(SDL_PIXELFORMAT_RGB565);
    ASSERT_NE(narrow.surface, nullptr);
    narrow.canvas->set_output_surface(narrow.surface);
    narrow.canvas->set_transform({}, false);
    // Only the answer is checked, because pixels() reads 32-bit values and does not suit this
    // surface.
    EXPECT_FALSE(narrow.canvas->tint_rect({0, 0, kW, kH}, Color::white()));
}

TEST(TintRect, FindsTheSurfaceOfAWindowsSoftwareRenderer) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("tint", 0, 0, 64, 32, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // No output surface is handed over here, so the canvas has to find the window's by itself.
        // The block ends its life before the renderer is destroyed.
        Canvas canvas(renderer);
        canvas.clear();
        canvas.set_transform({}, false);
        EXPECT_TRUE(canvas.tint_rect({8, 8, 16, 8}, Color::from_rgba8(255, 0, 0, 255)));
        std::vector<Uint32> pixels(64 * 32);
        // Reading back through the renderer gives a known layout whatever format the window has; a
        // row takes 64 * 4 bytes.
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 64 * 4),
                  0);
        // Pixel (12, 10) lies within x 8 to 23 and y 8 to 15. The mask drops alpha, which the
        // window's format may not store.
        EXPECT_EQ(pixels[10 * 64 + 12] & 0xffffffu, 0xff0000u) << "inside";
        EXPECT_EQ(pixels[4 * 64 + 4] & 0xffffffu, 0u) << "outside";
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
