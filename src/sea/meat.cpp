/*
 * Ages a dropped piece of meat each frame and derives its look from two running totals, its age
 * and the seconds eaten. Entering the tree offers it to the dive's sharks as bait; eating then
 * adds to the second total. Whichever total reaches its limit first makes the next process step
 * queue the node for deletion.
 */
#include "sea/meat.h"

#include <algorithm>

#include "sea/sea.h"
#include "sea/shark_tuning.h"
#include "sea/sharks.h"

namespace sea {

namespace tune = shark_tuning;

namespace {
constexpr engine::Vec2 kPictureSize{56, 44};
constexpr engine::Vec2 kScentSize{128, 128};
// The last seconds of its life it fades out.
constexpr double kFadeSeconds = 3;
}  // namespace

Meat::Meat() : engine::Node2D("meat") {
    z_index = kDropZ;
    auto& scent = emplace_child<engine::Sprite>("scent", kScentPicture);
    scent.set_texture_size(kScentSize);
    scent.z_index = -1;
    scent_ = scent.handle<engine::Sprite>();
    auto& picture = emplace_child<engine::Sprite>("picture", kPicture);
    picture.set_texture_size(kPictureSize);
    picture_ = picture.handle<engine::Sprite>();
    show_state();
}

bool Meat::is_gone() const {
    return age_ >= tune::kMeatLife || eaten_ >= tune::kMeatEatSeconds;
}

double Meat::left() const {
    return std::clamp(1.0 - eaten_ / tune::kMeatEatSeconds, 0.0, 1.0);
}

// Zero or negative time is ignored, so left() can never grow back.
void Meat::eat(double seconds) {
    if (seconds > 0) eaten_ += seconds;
}

// With no dive or no sharks it is simply not registered, and still ages and fades.
void Meat::ready() {
    if (Sharks* sharks = dive() ? dive()->sharks.get() : nullptr) sharks->add_bait(*this);
}

void Meat::process(double delta) {
    age_ += delta;
    if (is_gone()) {
        queue_free();
        return;
    }
    show_state();
}

void Meat::show_state() {
    const double life = std::clamp(age_ / tune::kMeatLife, 0.0, 1.0);
    const double fade = std::clamp((tune::kMeatLife - age_) / kFadeSeconds, 0.0, 1.0);
    if (engine::Sprite* p = picture_.get()) {
        // Sinking away from the view it looks smaller; bitten, smaller still.
        const double k = (1.0 - 0.45 * life) * (0.35 + 0.65 * left());
        // Half its life gone and half eaten gives 0.775 * 0.675, about 0.52 of full size.
        p->scale = {k, k};
        p->tint.a = static_cast<float>(fade);
        p->rotation = 0.6 * life;
    }
    if (engine::Sprite* s = scent_.get()) {
        // The scent spreads through the water and thins out.
        const double k = 0.6 + 3.4 * std::min(1.0, age_ / 4.0);
        // Grows from 0.6 to 4 times its size over four seconds, 2.3 at two seconds, then holds.
        s->scale = {k, k};
        s->tint.a = static_cast<float>(0.45 * (1.0 - 0.7 * life) * fade);
    }
}

void Meat::inspect(nlohmann::ordered_json& fields) const {
    fields["age"] = age_;
    fields["left"] = left();
    fields["gone"] = is_gone();
}

}  // namespace sea
