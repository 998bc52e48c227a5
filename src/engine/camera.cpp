/*
 * Decides which camera is current: make_current() climbs to the topmost node, clears the other
 * cameras beneath it, then takes the next serial.
 */
#include "engine/camera.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<std::uint64_t> g_camera_serial{0};

void clear_cameras(Node& node, const Camera* keep) {
    if (auto* cam = dynamic_cast<Camera*>(&node); cam != nullptr && cam != keep) cam->clear_current();
    for (const auto& child : node.children()) clear_cameras(*child, keep);
}

}  // namespace

void Camera::make_current() {
    Node* top = this;
    while (top->parent() != nullptr) top = top->parent();
    clear_cameras(*top, this);
    current_ = true;
    // Rises with each call, so the later of two current cameras has the higher serial.
    serial_ = ++g_camera_serial;
}

void Camera::clear_current() {
    current_ = false;
}

}  // namespace engine
