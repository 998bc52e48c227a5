/*
 * Turns JSON descriptions into particle settings and runs a small CPU simulation with them. A
 * description passes from load() through load_particle_file() to parse_particles(), which gives
 * either complete settings or an error text. In each tick process() ages and removes particles,
 * moves the rest, adds new ones by rate and rebuilds the culling box, in that order; draw() only
 * reads the result. Through out_of_sight(), the box of an earlier tick and the tree's last view
 * decide whether the movement can wait.
 */
#include "engine/emitter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "engine/asset_root.h"
#include "engine/canvas.h"
#include "engine/json_file.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/scene_tree.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

// NaN must be refused here: it compares false with both ends of a range, so the check in
// number_fault() would let it pass.
std::optional<double> finite_number(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// Varies `base` by up to `spread` of itself either way.
double vary(double base, double spread) {
    // With base 50 and spread 0.5 the factor lies between 0.5 and 1.5, so the result is between 25
    // and 75.
    if (spread <= 0) return base;
    return base * (1.0 + looks_rng().uniform(-spread, spread));
}

// The sane range of each number of a particle file. Anything beyond is a typing slip that would
// otherwise stall or blank the game (a rate of 1e20 asks for more particles a tick than exist).
struct NumberField {
    std::string_view key;
    double ParticleParams::*field;
    double lo;
    double hi;
};
constexpr double kTurn = 2.0 * std::numbers::pi;
// One row serves the lookup, the range check and the error text, so a new plain number needs only
// its field in ParticleParams and a row here.
constexpr NumberField kNumbers[] = {
    {"size", &ParticleParams::size, 0, kMaxParticleSize},
    {"size_end", &ParticleParams::size_end, 0, 64},
    {"rate", &ParticleParams::rate, 0, kMaxParticleRate},
    {"lifetime", &ParticleParams::lifetime, 0, kMaxParticleLifetime},
    {"lifetime_random", &ParticleParams::lifetime_random, 0, 1},
    {"speed", &ParticleParams::speed, 0, kMaxParticleSpeed},
    {"speed_random", &ParticleParams::speed_random, 0, 1},
    {"direction", &ParticleParams::direction, -kTurn, kTurn},
    {"spread", &ParticleParams::spread, 0, kTurn},
    {"damping", &ParticleParams::damping, 0, 100},
    {"emission_radius", &ParticleParams::emission_radius, 0, 10000},
};

std::string range_text(double lo, double hi) {
    std::ostringstream out;
    out << lo << " to " << hi;
    return out.str();
}

// Why a number does not fit [lo, hi], or "" when it does.
std::string number_fault(const nlohmann::json& v, double lo, double hi) {
    const std::optional<double> d = finite_number(v);
    if (!d) return "is not a finite number";
    // Both ends belong to the range. A lifetime of 700 gives "700 is outside 0 to 600", and the
    // caller puts the quoted key in front.
    if (*d < lo || *d > hi) {
        std::ostringstream out;
        out << *d << " is outside " << range_text(lo, hi);
        return out.str();
    }
    return {};
}

}  // namespace

std::optional<ParticleParams> parse_particles(const nlohmann::json& data, std::string* error) {
    const auto fail = [error](std::string what) -> std::optional<ParticleParams> {
        if (error) *error = std::move(what);
        return std::nullopt;
    };
    if (!data.is_object()) return fail("a particle file holds one object");
    // Filled locally and returned only at the end, so a fault at any key leaves the caller with
    // nothing half read.
    ParticleParams p;
    for (const auto& item : data.items()) {
        const std::string& key = item.key();
        const nlohmann::json& v = item.value();
        const std::string field = "\"" + key + "\" ";
        const auto* number = std::find_if(std::begin(kNumbers), std::end(kNumbers),
                                          [&](const NumberField& f) { return f.key == key; });
        if (number != std::end(kNumbers)) {
            if (std::string why = number_fault(v, number->lo, number->hi); !why.empty())
                return fail(field + why);
            p.*(number->field) = v.get<double>();
        } else if (key == "texture") {
            if (!v.is_string()) return fail(field + "is not an asset path");
            p.texture = v.get<std::string>();
        } else if (key == "color") {
            if (!v.is_array() || (v.size() != 3 && v.size() != 4))
                return fail(field + "is not [r, g, b] or [r, g, b, a]");
            // Starting from ones makes a three-channel colour opaque; the size check above keeps
            // the index within the four slots.
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (std::string why = number_fault(v[i], 0, 1); !why.empty())
                    return fail(field + "channel " + std::to_string(i + 1) + " " + why);
                c[i] = static_cast<float>(v[i].get<double>());
            }
            p.color = {c[0], c[1], c[2], c[3]};
        } else if (key == "gravity") {
            if (!v.is_array() || v.size() != 2) return fail(field + "is not [x, y]");
            for (std::size_t i = 0; i < 2; ++i)
                if (std::string why = number_fault(v[i], -kMaxParticleSpeed, kMaxParticleSpeed); !why.empty())
                    return fail(field + (i == 0 ? "x " : "y ") + why);
            p.gravity = {v[0].get<double>(), v[1].get<double>()};
        } else if (key == "max_particles") {
            // The range check comes before the cast, so the value is sure to fit an int. 64.0 is
            // accepted as 64, while 64.5 is refused.
            if (std::string why = number_fault(v, 0, kMaxParticles); !why.empty()) return fail(field + why);
            const double n = v.get<double>();
            if (n != std::floor(n)) return fail(field + "is not a whole number");
            p.max_particles = static_cast<int>(n);
        } else if (key == "fade" || key == "local_coords") {
            if (!v.is_boolean()) return fail(field + "is not true or false");
            (key == "fade" ? p.fade : p.local_coords) = v.get<bool>();
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    if (!(p.lifetime > 0)) return fail("\"lifetime\" must be above 0");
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
    // Replaced only after a full success. Particles already alive stay, and from now on they move
    // and draw by the new settings.
    params = std::move(*p);
    return true;
}

void Emitter::spawn() {
    if (room() == 0) return;
    const double angle =
        params.direction + (params.spread > 0 ? looks_rng().uniform(-params.spread, params.spread) : 0.0);
    Vec2 offset{};
    if (params.emission_radius > 0) {
        // The square root keeps births even over the disc instead of crowding its centre.
        const double r = params.emission_radius * std::sqrt(looks_rng().uniform(0.0, 1.0));
        offset = Vec2::from_angle(looks_rng().uniform(0.0, 2.0 * std::numbers::pi)) * r;
    }
    Particle p;
    const double speed = std::max(0.0, vary(params.speed, params.speed_random));
    if (params.local_coords) {
        p.position = offset;
        p.velocity = Vec2::from_angle(angle) * speed;
    } else {
        // World particles take the emitter's place and turn once, at birth; moving the emitter
        // later no longer affects them.
        p.position = global_position() + offset;
        p.velocity = Vec2::from_angle(angle + global_rotation()) * speed;
    }
    // A lifetime_random of 1 can bring the life down to 0; the floor of a millisecond keeps the
    // division by lifetime in draw() valid.
    p.lifetime = std::max(1e-3, vary(params.lifetime, params.lifetime_random));
    particles_.push_back(p);
}

std::size_t Emitter::room() const {
    // max_particles can be lowered below the number alive, and the unsigned subtraction would then
    // wrap to a huge number, hence the comparison first. With a limit of 200 and 150 alive, 50
    // more fit.
    const auto cap = static_cast<std::size_t>(std::max(params.max_particles, 0));
    return cap > particles_.size() ? cap - particles_.size() : 0;
}

void Emitter::burst(int count) {
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), room());
    for (std::size_t i = 0; i < n; ++i) spawn();
    // A tick of zero length ages nothing and adds nothing to the rate's debt; it is run so that,
    // in sight, the culling box takes in the new particles before the next draw.
    process(0.0);
}

void Emitter::process(double delta) {
    std::erase_if(particles_, [delta](Particle& p) {
        p.age += delta;
        return p.age >= p.lifetime;
    });
    // Out of sight the particles still live and die on time (the game may wait for them), but they are
    // only moved once they may be seen again, by all the time they waited.
    const bool hidden = out_of_sight();
    if (!hidden) {
        for (Particle& p : particles_) {
            // moved_age trails age while the emitter is hidden, so dt is one tick in sight and the
            // whole wait on return, taken as a single step.
            const double dt = p.age - p.moved_age;
            if (!(dt > 0)) continue;
            // Without gravity, speed 40 with damping 0.5 and dt 0.1 gives keep 0.95, so 38 remains
            // and the particle moves 3.8 pixels. A long dt could make the factor negative and send
            // the particle backwards, hence the floor at 0.
            const double keep = std::max(0.0, 1.0 - params.damping * dt);
            p.velocity = (p.velocity + params.gravity * dt) * keep;
            p.position += p.velocity * dt;
            p.moved_age = p.age;
        }
    }
    if (emitting && params.rate > 0 && std::isfinite(params.rate)) {
        // One tick never makes more than there is room for: a huge rate fills the emitter and stops,
        // and what it owes beyond the room is forgiven rather than carried from tick to tick.
        spawn_debt_ += params.rate * delta;
        const double due = std::floor(spawn_debt_);
        const double count = std::min(due, static_cast<double>(room()));
        for (std::size_t i = 0, n = static_cast<std::size_t>(count); i < n; ++i) spawn();
        spawn_debt_ = due > count ? 0.0 : spawn_debt_ - due;
    } else {
        spawn_debt_ = 0.0;
    }

    // The box for culling, in the layer's coordinates; out of sight the old one serves.
    if (particles_.empty()) {
        bounds_.reset();
        return;
    }
    if (hidden) return;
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

bool Emitter::out_of_sight() const {
    const SceneTree* t = tree();
    if (on_screen_layer_ || t == nullptr || !t->draws_frames() || !t->last_view()) return false;
    const Rect near = t->last_view()->grown(kSightMargin);
    // The emitter's own place is tested as well as the box, because new particles appear there
    // while the box may be old or missing.
    if (near.contains(global_position())) return false;
    return !(bounds_ && bounds_->intersects(near));
}

void Emitter::on_enter_tree() {
    Node2D::on_enter_tree();
    // Worked out again at each entry, since the node may have come back under a different parent.
    on_screen_layer_ = false;
    for (const Node* n = parent(); n != nullptr && !on_screen_layer_; n = n->parent())
        on_screen_layer_ = dynamic_cast<const ScreenLayer*>(n) != nullptr;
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
        // f runs from 0 at birth to 1 at the end of life. Size 6 with size_end 0.4 is drawn at 6 *
        // 0.7 = 4.2 halfway through.
        const double f = std::clamp(p.age / p.lifetime, 0.0, 1.0);
        const double side = params.size * (1.0 + (params.size_end - 1.0) * f);
        if (side <= 0) continue;
        Color c = params.color;
        if (params.fade) c.a *= static_cast<float>(1.0 - f);
        canvas.set_transform(base * Transform2D::from(p.position, 0.0, {1, 1}), world);
        if (tex) {
            // The height follows the picture's proportions: a 16 by 32 texture at side 6 is drawn
            // 6 wide and 12 high.
            const double h = tex->width() > 0 ? side * tex->height() / tex->width() : side;
            canvas.draw_texture(*tex, std::nullopt, Rect{-side / 2, -h / 2, side, h}, c);
        } else {
            canvas.fill_rect(Rect{-side / 2, -side / 2, side, side}, c);
        }
    }
    // The loop leaves the canvas at the last particle's transform, so the caller's own is put
    // back.
    canvas.set_transform(saved, world);
}

}  // namespace engine
