// A picture stretched over the whole output: laid straight on a software renderer's pixels it looks
// as the copies of its strips do, at any output size, and the clear middle is left untouched.
#include "engine/overlay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/canvas.h"
#include "engine/node.h"

using namespace engine;

namespace {

// Draws the same stretched picture on two equal screens, one with its surface handed to the canvas
// and one through the renderer alone, and compares them pixel by pixel. Each screen starts with
// the same pattern, so a third one that is never drawn on tells which pixels changed. The members
// are built in the order declared, since the renderer needs the surface and the canvas the
// renderer.
struct Screen {
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<Canvas> canvas;
    Screen(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
          renderer(SDL_CreateSoftwareRenderer(surface)),
          canvas(std::make_unique<Canvas>(renderer)) {
        // The colour values wrap past 255, so x = 86 gives red 258 - 256 = 2.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                at(x, y) = SDL_MapRGB(surface->format, static_cast<Uint8>(x * 3), static_cast<Uint8>(y * 5),
                                      static_cast<Uint8>(x + y));
    }
    ~Screen() {
        // Torn down in reverse: the canvas uses the renderer, which draws into the surface.
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The pitch counts bytes, so the row is found before the cast to 32-bit pixels.
    Uint32& at(int x, int y) const {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x];
    }
};

TEST(Overlay, LaidOnThePixelsItLooksAsItsStripsDo) {
    // The first size is exactly a quarter of 1280x720 each way; the second is odd and of another
    // shape.
    for (const auto& [w, h] : {std::pair{320, 180}, std::pair{301, 257}}) {
        Screen fast(w, h), strips(w, h);
        fast.canvas->set_output_surface(fast.surface);  // the pixels can be reached: laid on them
        Node root("root");
        auto& layer = root.emplace_child<ScreenLayer>("layer");
        layer.emplace_child<Overlay>("vignette", "sandbox/vignette.png", Vec2{1280, 720});
        for (Screen* s : {&fast, &strips}) {
            s->canvas->draw_tree(root);
            // SDL may hold draws back in a batch; the pixels are read directly below, so they must
            // have landed.
            SDL_RenderFlush(s->renderer);
        }
        const Screen untouched(w, h);
        int worst = 0, changed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Uint32 a = fast.at(x, y), b = strips.at(x, y);
                changed += a != untouched.at(x, y);
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            }
        EXPECT_LE(worst, 3) << w << "x" << h;
        // Without this, two screens left blank would agree perfectly.
        EXPECT_GT(changed, w * h / 4) << "the edges are laid over";
        EXPECT_EQ(fast.at(w / 2, h / 2), untouched.at(w / 2, h / 2)) << "the clear middle is left alone";
    }
}

}  // namespace
