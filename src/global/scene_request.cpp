// The hand-over point between the rules' screen switches and the scene tree.
#include "global/scene_request.h"

#include <utility>

namespace {

struct SceneRequests {
    SceneRequestHook hook;
    std::string last;
    int count = 0;
};

SceneRequests& requests() {
    static SceneRequests state;
    return state;
}

}  // namespace

void set_scene_request_hook(SceneRequestHook hook) {
    requests().hook = std::move(hook);
}

void request_scene(const std::string& prefab) {
    SceneRequests& state = requests();
    state.last = prefab;
    ++state.count;
    if (!state.hook) return;
    // Copy: the hook may replace itself while it runs.
    SceneRequestHook hook = state.hook;
    try {
        hook(prefab);
    } catch (...) {
        // A failed switch must not keep the dive end from saving the banked profile.
    }
}

const std::string& last_scene_request() {
    return requests().last;
}

int scene_request_count() {
    return requests().count;
}

void reset_scene_requests() {
    requests().last.clear();
    requests().count = 0;
}
