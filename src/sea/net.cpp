#include "sea/net.h"

#include <algorithm>
#include <cmath>

#include "global/collision_layers.h"
#include "global/global.h"
#include "sea/sea.h"
#include "sea/shark.h"
#include "sea/shark_tuning.h"

namespace sea {

namespace tune = shark_tuning;

namespace {
constexpr engine::Vec2 kPictureSize{220, 220};
constexpr double kFadeSeconds = 2;
}  // namespace

Net::Net() : engine::Node2D("network") {
    z_index = kDropZ;
    auto& picture = emplace_child<engine::Sprite>("picture", kPicture);
    picture.set_texture_size(kPictureSize);
    picture_ = picture.handle<engine::Sprite>();
    // The area keeps its full size from the start (a scaled area would keep the scale it was made at);
    // it notices sharks only once the net has spread.
    auto& area = emplace_child<engine::Area>("catch");
    area.kind = "network";
    area.add_circle(tune::kNetRadius);
    area.set_collision_layer(layers::bit(layers::kItem));
    area.set_collision_mask(0);
    area.body_entered.connect(*this, [this](engine::CollisionObject& b) { catch_body(b); });
    area_ = area.handle<engine::Area>();
    auto& audio = emplace_child<engine::SoundPlayer>(kSound);
    audio.set_name("audio");
    audio_ = audio.handle<engine::SoundPlayer>();
    show_state();
}

void Net::ready() {
    if (global.set_sound)
        if (engine::SoundPlayer* a = audio_.get()) a->play();
}

bool Net::is_open() const {
    return age_ >= tune::kNetCatchShare * tune::kNetOpenSeconds;
}

void Net::process(double delta) {
    age_ += delta;
    if (age_ >= tune::kNetLife) {
        queue_free();
        return;
    }
    // Once spread it begins to notice sharks, those already inside it too.
    if (!catching_ && is_open()) {
        catching_ = true;
        if (engine::Area* a = area_.get()) a->set_collision_mask(layers::bit(layers::kShark));
    }
    show_state();
}

void Net::catch_body(engine::CollisionObject& body) {
    if (!catching_ || body.kind != "shark") return;
    auto* shark = dynamic_cast<Shark*>(&body);
    if (shark == nullptr || shark->is_dead()) return;
    ++caught_;
    shark->kill(Shark::Killer::player);
}

void Net::show_state() {
    engine::Sprite* p = picture_.get();
    if (p == nullptr) return;
    // It spreads fast and settles: an ease-out from a bundle to its full width.
    const double t = std::clamp(age_ / tune::kNetOpenSeconds, 0.0, 1.0);
    const double open = 1.0 - (1.0 - t) * (1.0 - t);
    const double k = 0.15 + 0.85 * open;
    p->scale = {k, k};
    p->rotation = 0.5 * open;
    p->tint.a = static_cast<float>(std::clamp((tune::kNetLife - age_) / kFadeSeconds, 0.0, 1.0));
}

void Net::inspect(nlohmann::ordered_json& fields) const {
    fields["age"] = age_;
    fields["open"] = is_open();
    fields["caught"] = caught_;
}

}  // namespace sea
