#pragma once
// The device facts start_vibrate asks for, reachable so a test can stand in for the device.
#include <functional>
#include <string>

namespace body_helpers {

/// Where start_vibrate learns the operating system's name and sends its vibration. Empty members mean
/// the real device (engine::os_name, engine::vibrate).
struct VibrationDevice {
    std::function<std::string()> os_name;
    std::function<void(int milliseconds)> vibrate;
};

VibrationDevice& vibration_device();

}  // namespace body_helpers
