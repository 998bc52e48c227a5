#include "engine/emitter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/asset_root.h"
#include "engine/canvas.h"
#include "engine/json_file.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

std::optional<double> finite_number(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// Varies `base` by up to `spread` of itself either way.
double vary(double base, double spread) {
    if (spread <= 0) return base;
    return base * (1.0 + rng().uniform(-spread, spread));
}

}  // namespace

std::optional<ParticleParams> parse_particles(const nlohmann::json& data, std::string* error) {
    const auto fail = [error](std::string what) -> std::optional<ParticleParams> {
        if (error) *error = std::move(what);
        return std::nullopt;
    };
    if (!data.is_object()) return fail("a particle file holds one object");
    ParticleParams p;
    for (const auto& [key, v] : data.items()) {
        const auto number = [&](double& out, double lo) -> bool {
            auto d = finite_number(v);
            if (!d || *d < lo) return false;
            out = *d;
            return true;
        };
        bool ok = true;
        if (key == "texture") {
            ok = v.is_string();
            if (ok) p.texture = v.get<std::string>();
        } else if (key == "color") {
            ok = v.is_array() && (v.size() == 3 || v.size() == 4);
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; ok && i < v.size(); ++i) {
                auto d = finite_number(v[i]);
                ok = d.has_value();
                if (ok) c[i] = static_cast<float>(*d);
            }
            if (ok) p.color = {c[0], c[1], c[2], c[3]};
        } else if (key == "gravity") {
            ok = v.is_array() && v.size() == 2 && finite_number(v[0]) && finite_number(v[1]);
            if (ok) p.gravity = {v[0].get<double>(), v[1].get<double>()};
        } else if (key == "size") {
            ok = number(p.size, 0);
        } else if (key == "size_end") {
            ok = number(p.size_end, 0);
        } else if (key == "rate") {
            ok = number(p.rate, 0);
        } else if (key == "lifetime") {
            ok = number(p.lifetime, 0) && p.lifetime > 0;
        } else if (key == "lifetime_random") {
            ok = number(p.lifetime_random, 0) && p.lifetime_random <= 1;
        } else if (key == "speed") {
            ok = number(p.speed, 0);
        } else if (key == "speed_random") {
            ok = number(p.speed_random, 0) && p.speed_random <= 1;
        } else if (key == "direction") {
            ok = number(p.direction, -1e9);
        } else if (key == "spread") {
            ok = number(p.spread, 0);
        } else if (key == "damping") {
            ok = number(p.damping, 0);
        } else if (key == "emission_radius") {
            ok = number(p.emission_radius, 0);
        } else if (key == "max_particles") {
            double n = 0;
            ok = number(n, 0) && n <= 100000 && n == std::floor(n);
            if (ok) p.max_particles = static_cast<int>(n);
        } else if (key == "fade" || key == "local_coords") {
            ok = v.is_boolean();
            if (ok) (key == "fade" ? p.fade : p.local_coords) = v.get<bool>();
        } else {
            return fail("unknown key \"" + key + "\"");
        }
        if (!ok) return fail("\"" + key + "\" has a value that does not fit");
    }
    return p;
}

std::optional<ParticleParams> load_particle_file(const std::filesystem::path& file, std::string* error) {
    std::optional<nlohmann::json> data = read_json_file(file, error);
    if (!data) return std::nullopt;
    return parse_particles(*data, error);
}

bool Emitter::load(std::string_view asset) {
    std::string error;
    auto p = load_particle_file(asset_path(asset), &error);
    if (!p) {
        report_once("the particles \"" + std::string(asset) + "\" did not load: " + error);
        return false;
    }
    params = std::move(*p);
    return true;
}

void Emitter::spawn() {
    if (particles_.size() >= static_cast<std::size_t>(std::max(params.max_particles, 0))) return;
    const double angle =
        params.direction + (params.spread > 0 ? rng().uniform(-params.spread, params.spread) : 0.0);
    Vec2 offset{};
    if (params.emission_radius > 0) {
        // The square root keeps births even over the disc instead of crowding its centre.
        const double r = params.emission_radius * std::sqrt(rng().uniform(0.0, 1.0));
        offset = Vec2::from_angle(rng().uniform(0.0, 2.0 * std::numbers::pi)) * r;
    }
    Particle p;
    const double speed = std::max(0.0, vary(params.speed, params.speed_random));
    if (params.local_coords) {
        p.position = offset;
        p.velocity = Vec2::from_angle(angle) * speed;
    } else {
        p.position = global_position() + offset;
        p.velocity = Vec2::from_angle(angle + global_rotation()) * speed;
    }
    p.lifetime = std::max(1e-3, vary(params.lifetime, params.lifetime_random));
    particles_.push_back(p);
}

void Emitter::burst(int count) {
    for (int i = 0; i < count; ++i) spawn();
    process(0.0);
}

void Emitter::process(double delta) {
    std::erase_if(particles_, [delta](Particle& p) {
        p.age += delta;
        return p.age >= p.lifetime;
    });
    const double keep = std::max(0.0, 1.0 - params.damping * delta);
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + params.gravity * delta) * keep;
        p.position += p.velocity * delta;
    }
    if (emitting && params.rate > 0) {
        spawn_debt_ += params.rate * delta;
        while (spawn_debt_ >= 1.0) {
            spawn();
            spawn_debt_ -= 1.0;
        }
    } else {
        spawn_debt_ = 0.0;
    }

    // The box for culling, in the layer's coordinates.
    if (particles_.empty()) {
        bounds_.reset();
        return;
    }
    const Transform2D to_layer = params.local_coords ? global_transform() : Transform2D{};
    const double pad = params.size * std::max(1.0, params.size_end) *
                       (params.local_coords ? std::max(1.0, std::abs(global_scale().x)) : 1.0);
    Vec2 lo = to_layer.xform(particles_.front().position), hi = lo;
    for (const Particle& p : particles_) {
        const Vec2 q = to_layer.xform(p.position);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    bounds_ = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}.grown(pad);
}

// Without particles there is nothing to cull: draw() returns at once.
std::optional<Rect> Emitter::draw_bounds() const {
    return bounds_;
}

void Emitter::draw(Canvas& canvas) const {
    if (particles_.empty()) return;
    const Transform2D saved = canvas.node_transform();
    const bool world = canvas.in_world_layer();
    // Particles in the world ignore the emitter's own turn and scale; local ones follow them.
    const Transform2D base = params.local_coords ? saved : saved * global_transform().affine_inverse();
    const Texture* tex = params.texture.empty() ? nullptr : canvas.textures().get(params.texture);
    if (!params.texture.empty() && !tex) return;
    for (const Particle& p : particles_) {
        const double f = std::clamp(p.age / p.lifetime, 0.0, 1.0);
        const double side = params.size * (1.0 + (params.size_end - 1.0) * f);
        if (side <= 0) continue;
        Color c = params.color;
        if (params.fade) c.a *= static_cast<float>(1.0 - f);
        canvas.set_transform(base * Transform2D::from(p.position, 0.0, {1, 1}), world);
        if (tex) {
            const double h = tex->width() > 0 ? side * tex->height() / tex->width() : side;
            canvas.draw_texture(*tex, std::nullopt, Rect{-side / 2, -h / 2, side, h}, c);
        } else {
            canvas.fill_rect(Rect{-side / 2, -side / 2, side, side}, c);
        }
    }
    canvas.set_transform(saved, world);
}

}  // namespace engine
