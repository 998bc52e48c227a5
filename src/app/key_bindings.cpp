/*
 * Pairs the game's input actions with keys and mouse buttons, and hands that table to the shared
 * engine::Input as its defaults.
 */
#include "app/key_bindings.h"

#include <SDL_keycode.h>

const std::vector<engine::ActionBinding>& default_bindings() {
    // Built on the first call; later calls return a reference to the same table.
    static const std::vector<engine::ActionBinding> table = {
        {"ui_left", {SDLK_LEFT, SDLK_a}, {}}, {"ui_right", {SDLK_RIGHT, SDLK_d}, {}},
        {"ui_up", {SDLK_UP, SDLK_w}, {}},     {"ui_down", {SDLK_DOWN, SDLK_s}, {}},
        {"ui_space", {SDLK_SPACE}, {}},       {"ui_cancel", {SDLK_ESCAPE, SDLK_AC_BACK}, {}},
        {"ui_meat", {SDLK_1, SDLK_e}, {}},    {"ui_anchor", {SDLK_2, SDLK_q}, {}},
        {"ui_network", {SDLK_3, SDLK_r}, {}}, {"click_right", {}, {engine::kMouseRight}},
    };
    return table;
}

void install_default_bindings() {
    engine::Input::shared().set_default_bindings(default_bindings());
}
