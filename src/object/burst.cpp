#include "object/burst.h"

#include <algorithm>
#include <cmath>

#include "object/particles.h"

Burst::Burst(std::string name, const Look& look) : engine::Node2D(std::move(name)), look_(look) {
    z_index = look.z;
    auto& picture = emplace_child<engine::Sprite>("picture", look.picture);
    picture.set_texture_size(look.picture_size);
    picture.scale = {look.grow_from, look.grow_from};
    picture.tint.a = static_cast<float>(look.opacity);
    picture.rotation = 0.0;
    auto& spray = emplace_child<engine::Emitter>("spray");
    load_particles(spray, look.particles);
    spray.emitting = false;
    picture_ = picture.handle<engine::Sprite>();
    spray_ = spray.handle<engine::Emitter>();
}

void Burst::ready() {
    if (engine::Emitter* s = spray()) s->burst(look_.count);
    // Bursts side by side should not look stamped from one mould.
    if (engine::Sprite* p = picture())
        p->rotation = std::fmod(global_position().x * 0.013 + global_position().y * 0.007, 6.283);
}

void Burst::process(double delta) {
    age_ += delta;
    const double t = look_.life > 0 ? std::clamp(age_ / look_.life, 0.0, 1.0) : 1.0;
    if (engine::Sprite* p = picture()) {
        // Fast at first and slowing down, as a cloud spreading in still water.
        const double eased = 1.0 - (1.0 - t) * (1.0 - t);
        const double k = look_.grow_from + (look_.grow_to - look_.grow_from) * eased;
        p->scale = {k, k};
        p->tint.a = static_cast<float>(look_.opacity * (1.0 - t));
        p->visible = t < 1.0;
    }
    const engine::Emitter* s = spray();
    if (t >= 1.0 && (s == nullptr || s->particle_count() == 0)) queue_free();
}
