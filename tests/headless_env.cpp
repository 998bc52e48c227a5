// Every test program runs headless: SDL's dummy video and audio drivers unless the caller chose others.
// (CTest cannot hand two variables to discovered tests, so the programs set them themselves.)
#include <cstdlib>

namespace {

const bool g_headless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
