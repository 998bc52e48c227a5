#include "sea/anchor.h"

#include <algorithm>

#include "global/global.h"
#include "sea/sea.h"
#include "sea/shark_tuning.h"

namespace sea {

namespace tune = shark_tuning;

namespace {
constexpr engine::Vec2 kPictureSize{64, 80};
constexpr engine::Vec2 kRopeSize{40, 120};
}  // namespace

Anchor::Anchor() : engine::Node2D("anchor") {
    z_index = kDropZ;
    auto& rope = emplace_child<engine::Sprite>("rope", kRopePicture);
    rope.set_texture_size(kRopeSize);
    rope.offset = {0, -kRopeSize.y / 2 - 20};  // from the anchor's ring up toward the surface
    rope.z_index = 1;
    rope_ = rope.handle<engine::Sprite>();
    auto& picture = emplace_child<engine::Sprite>("picture", kPicture);
    picture.set_texture_size(kPictureSize);
    picture_ = picture.handle<engine::Sprite>();
    auto& audio = emplace_child<engine::SoundPlayer>(kSound);
    audio.set_name("audio");
    audio_ = audio.handle<engine::SoundPlayer>();
    show_state();
}

void Anchor::process(double delta) {
    age_ += delta;
    show_state();
    if (age_ < tune::kAnchorSinkSeconds) return;
    lies_ = true;
    // (0, 0) means no anchor to the boat: an anchor lying exactly at the centre holds a hair beside it.
    engine::Vec2 at = global_position();
    if (at == engine::Vec2{0, 0}) at = {1, 0};
    global.ship_anchor_position = at;
    if (global.set_sound)
        if (engine::SoundPlayer* a = audio_.get()) a->play();
    set_process(false);  // it lies: nothing more to do
}

void Anchor::show_state() {
    const double t = std::clamp(age_ / tune::kAnchorSinkSeconds, 0.0, 1.0);
    // Going down it shrinks away from the view; its rope fades into the depth.
    const double k = 1.5 - 0.5 * t;
    if (engine::Sprite* p = picture_.get()) p->scale = {k, k};
    if (engine::Sprite* r = rope_.get()) {
        r->scale = {k, k};
        r->tint.a = static_cast<float>(1.0 - t);
        r->visible = t < 1.0;
    }
}

void Anchor::inspect(nlohmann::ordered_json& fields) const {
    fields["age"] = age_;
    fields["lies"] = lies_;
}

}  // namespace sea
