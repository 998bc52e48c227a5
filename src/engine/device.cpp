#include "engine/device.h"

#include <SDL.h>

#include <ctime>
#include <memory>

namespace engine {

std::string os_name() {
    const char* name = SDL_GetPlatform();
    return name ? std::string(name) : std::string();
}

namespace {
int g_touch_first = -1;
}  // namespace

bool touch_first() {
    if (g_touch_first >= 0) return g_touch_first == 1;
    const std::string os = os_name();
    return os == "Android" || os == "iOS";
}

void set_touch_first(int value) {
    g_touch_first = value < 0 ? -1 : (value != 0 ? 1 : 0);
}

int day_of_month() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local.tm_mday;
}

namespace {

struct HapticClose {
    void operator()(SDL_Haptic* h) const { SDL_HapticClose(h); }
};

// The first haptic device with rumble, opened once; null when there is none.
SDL_Haptic* rumble_device() {
    static std::unique_ptr<SDL_Haptic, HapticClose> device;
    static bool tried = false;
    if (tried) return device.get();
    tried = true;
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0 && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    if (SDL_NumHaptics() < 1) return nullptr;
    device.reset(SDL_HapticOpen(0));
    if (device && SDL_HapticRumbleInit(device.get()) != 0) device.reset();
    return device.get();
}

}  // namespace

void vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    // Without a running SDL there is no device to ask; starting SDL here would be a surprise to the caller.
    if (SDL_WasInit(0) == 0) return;
    if (SDL_Haptic* h = rumble_device()) SDL_HapticRumblePlay(h, 0.75f, static_cast<Uint32>(milliseconds));
}

}  // namespace engine
