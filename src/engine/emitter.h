#pragma once
// Simple CPU particles: bubbles, wakes, blood, bursts.
//
// A particle description can be kept as JSON under the asset root, named "*.particles.json": one object
// whose keys are the fields of ParticleParams below, each optional (its default is used):
//
//   { "texture": "object/diver/resourse/bubble.png", "color": [1, 1, 1, 0.8], "size": 6, "size_end": 0.4,
//     "rate": 12, "lifetime": 1.5, "lifetime_random": 0.3, "speed": 40, "speed_random": 0.5,
//     "direction": -1.5708, "spread": 0.4, "gravity": [0, -20], "damping": 0.5, "fade": true,
//     "emission_radius": 4, "max_particles": 64, "local_coords": false }
//
// Colours are [r, g, b] or [r, g, b, a] from 0 to 1; angles are radians; `*_random` are fractions (0.3 lets a
// value vary by 30 % either way). Unknown keys are faults, so a misspelt key does not pass unnoticed, and
// so are numbers outside their sane range (a size up to 1024 px, a rate up to 10000 a second, a life up to
// 600 s, speeds and gravity up to 100000 px/s, at most 10000 particles, colour channels 0 to 1, angles
// within a full turn either way, damping up to 100, an emission radius up to 10000 px).
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/node2d.h"
#include "engine/rect.h"
#include "engine/vec2.h"

namespace engine {

inline constexpr double kMaxParticleSize = 1024;
inline constexpr double kMaxParticleRate = 10000;
inline constexpr double kMaxParticleLifetime = 600;
inline constexpr double kMaxParticleSpeed = 100000;
inline constexpr int kMaxParticles = 10000;

/// How an Emitter makes and moves its particles.
struct ParticleParams {
    std::string texture;           // asset path; empty draws coloured squares
    Color color = Color::white();  // tints the texture, or the square's colour
    double size = 4.0;             // pixels: the square's side, or the drawn width of the texture
    double size_end = 1.0;         // size factor reached at the end of life
    double rate = 10.0;            // new particles a second while emitting
    double lifetime = 1.0;         // seconds
    double lifetime_random = 0.0;
    double speed = 50.0;  // pixels a second at birth
    double speed_random = 0.0;
    double direction = 0.0;        // radians, in the emitter's own rotation
    double spread = 0.0;           // half-angle of the cone of directions
    Vec2 gravity{0, 0};            // pixels a second, per second
    double damping = 0.0;          // share of the speed lost each second
    bool fade = true;              // opacity runs out to 0 over the life
    double emission_radius = 0.0;  // born anywhere within this circle
    int max_particles = 200;
    bool local_coords = false;  // true: particles move with the emitter; false: they stay in the world
};

/// Reads a description (see the top of this header); on a fault nullopt, and `error` says what.
std::optional<ParticleParams> parse_particles(const nlohmann::json& data, std::string* error = nullptr);
std::optional<ParticleParams> load_particle_file(const std::filesystem::path& file,
                                                 std::string* error = nullptr);

/// Emits particles while `emitting`; switched off, it makes no more and those alive finish their lives.
/// In a tree that a canvas draws, an emitter far from what the last frame showed only keeps its
/// particles' lives and births: they move again, by all the time they waited, once they may be seen.
class Emitter : public Node2D {
  public:
    struct Particle {
        Vec2 position;  // world pixels, or the emitter's local ones with local_coords
        Vec2 velocity;
        double age = 0.0;
        double lifetime = 1.0;
        double moved_age = 0.0;  // the age its position and velocity stand for
    };

    Emitter() : Node2D("Emitter") {}
    explicit Emitter(std::string name, ParticleParams p = {})
        : Node2D(std::move(name)), params(std::move(p)) {}

    ParticleParams params;
    bool emitting = true;

    /// Takes the description from an asset file; false (and nothing changes) when it is missing or faulty.
    bool load(std::string_view asset);
    /// Makes `count` particles at once, emitting or not (a burst of blood), as many as fit.
    void burst(int count);
    /// Drops every particle at once.
    void clear() { particles_.clear(); }

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t particle_count() const { return particles_.size(); }
    /// True while emitting or while particles remain.
    bool is_active() const { return emitting || !particles_.empty(); }

    void process(double delta) override;
    void draw(Canvas& canvas) const override;
    std::optional<Rect> draw_bounds() const override;

  protected:
    void on_enter_tree() override;

  private:
    /// How far outside the last frame's view particles may still show.
    static constexpr double kSightMargin = 512.0;
    /// True when neither the emitter nor its particles are near what the last frame showed.
    bool out_of_sight() const;
    void spawn();
    /// How many more particles fit under max_particles.
    std::size_t room() const;

    std::vector<Particle> particles_;
    double spawn_debt_ = 0.0;  // fraction of a particle owed by the rate
    std::optional<Rect> bounds_;
    bool on_screen_layer_ = false;  // under a ScreenLayer: drawn in screen pixels, always in sight
};

}  // namespace engine
