#include "engine/screen.h"

namespace engine {

namespace {
Vec2 g_visible_size{1280, 720};
}

Vec2 visible_screen_size() {
    return g_visible_size;
}

void set_visible_screen_size(Vec2 size) {
    g_visible_size = size;
}

}  // namespace engine
