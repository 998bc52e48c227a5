// The renderer a window keeps: OpenGL drawn by the processor gives way to SDL's software renderer,
// unless the user named the driver.
#include <gtest/gtest.h>

#include <string>

#include "case_names.h"
#include "engine/app.h"

namespace {

struct Choice {
    std::string name;
    std::string forced;        // SDL_RENDER_DRIVER
    std::string sdl_renderer;  // SDL's name for the renderer it made
    std::string gl_renderer;   // GL_RENDERER of its context
    bool software;
};

class RendererChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(RendererChoice, SoftwareOpenGLGivesWayUnlessTheDriverWasNamed) {
    const Choice& c = GetParam();
    EXPECT_EQ(engine::prefer_software_renderer(c.forced, c.sdl_renderer, c.gl_renderer), c.software);
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, RendererChoice,
    ::testing::Values(
        // Without a GPU: Mesa's software drivers, as Debian's Mesa names them.
        Choice{"llvmpipe", "", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        Choice{"llvmpipeOnGles", "", "opengles2", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        Choice{"softpipe", "", "opengl", "softpipe", true},
        Choice{"swrast", "", "opengl", "Software Rasterizer", true},
        Choice{"swiftshader", "", "opengles2", "Google SwiftShader", true},
        Choice{"windowsWithoutDriver", "", "opengl", "GDI Generic", true},
        // A GPU, or no OpenGL at all: kept.
        Choice{"intel", "", "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        Choice{"radeon", "", "opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
               false},
        Choice{"nvidia", "", "opengl", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        Choice{"direct3d", "", "direct3d11", "", false}, Choice{"alreadySoftware", "", "software", "", false},
        Choice{"glStringUnknown", "", "opengl", "", false},
        // The user's word stands, even for llvmpipe.
        Choice{"forcedOpengl", "opengl", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        Choice{"forcedOtherDriver", "opengles2", "opengles2", "llvmpipe (LLVM 15.0.6, 256 bits)", false}),
    case_names::CaseName{});

}  // namespace
