#pragma once
// A shark: a body tagged "shark" that the diver's area, the boat's ray, harpoons and nets meet. It rests
// and patrols about its home (a wreck it guards, or a point of the open sea), notices a diver under
// water within its seeing radius, chases it until it gives up, bites and snaps away, goes for meat, and
// dies in a net or by a harpoon. The spawner "sharks" drives it once a tick with what the sea looks like
// (sea/sharks.h); a shark has no tick of its own. One that loses its diver at the surface circles beneath
// it for a while and takes up the chase at once if the diver dives again; open-sea sharks near a diver
// under water drift toward it, the more so on days with many sharks; open-sea sharks that fed, or that
// smelled meat from farther off, patrol about where it lay for a while.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/inspect.h"
#include "engine/physics.h"
#include "engine/sprite.h"
#include "engine/vec2.h"
#include "object/ship/bullet/harpoon_target.h"

namespace sea {
struct DiverView;
class Meat;
}  // namespace sea

class Shark : public engine::Body, public engine::Inspectable, public HarpoonTarget {
  public:
    enum class State { rest, patrol, home, chase, recoil, bait, lurk, swim_off };
    /// Why a chase ended; each one is a chase the diver survived.
    enum class ChaseEnd { gave_up, escaped, surfaced, left_wreck, meat, died, lost };
    /// Who killed it: the player's side (harpoons, nets) or nobody (the sea removing it).
    enum class Killer { player, none };

    /// What the spawner tells every shark on a tick.
    struct SeaView {
        const sea::DiverView* diver = nullptr;  // null while no diver is in play
        engine::Vec2 player{};                  // the point the view follows
        bool hunting = false;                   // play-time life has begun
        double hunted_seconds = 0;              // how long ago it began
        double see_radius = 0;       // how near a diver must be to be noticed (hiding and blood applied)
        double escape_radius = 0;    // a chased diver beyond this got away
        double far_distance = 1500;  // beyond this from the player a shark takes the far path
        std::uint64_t tick = 0;
        std::uint32_t index = 0;  // this shark's place among its fellows (spreads far steps)
        const std::vector<engine::Handle<sea::Meat>>* baits = nullptr;  // meat in the water
        // Where the shark's parent lies in the world, found once for all its sharks (null: each shark
        // finds it).
        const engine::Node2D::GlobalPlace* parent = nullptr;
    };

    /// `size` scales the figure and the body (0.75 to 1.25 look right).
    explicit Shark(std::string name = "shark", double size = 1.0);

    /// The point it lives about; a guard's home is its wreck, which it never leaves by more than
    /// `guard_radius`.
    void set_home(engine::Vec2 home, bool guard = false, double guard_radius = 0);
    engine::Vec2 home() const { return home_; }
    bool is_guard() const { return guard_; }
    double size() const { return size_; }

    State state() const { return state_; }
    static const char* state_name(State s);
    /// Chasing the diver now (swimming away after a bite counts: it comes back).
    bool is_chasing() const { return state_ == State::chase || state_ == State::recoil; }
    bool is_dead() const { return dead_; }
    /// At meat and eating it in the last tick.
    bool is_eating() const { return eating_; }
    /// Moving on the cheap path of far sharks in the last tick.
    bool is_far() const { return far_; }
    /// Ticks of anger left in the chase under way.
    int anger() const { return anger_; }
    /// Circling beneath a diver who went up while it chased.
    bool is_lurking() const { return state_ == State::lurk; }
    /// Coming up at a surfaced diver it circled beneath (a chase at the surface).
    bool is_striking() const { return strike_ && is_chasing(); }
    /// Counts on the shark badge: chasing, or not hunting but so close to the diver after the last tick
    /// that it could touch it soon.
    bool warns() const { return is_chasing() || near_diver_; }

    /// The share of an open-sea shark's patrol points drawn toward a diver under water within its drift
    /// range, from the day's number of sharks.
    static double drift_share();

    /// One tick of life, given by the spawner.
    void step(const SeaView& view);
    /// Killed: a blood burst (with effects and blood on) where it was, and gone at the end of the frame.
    /// A kill by the player's side is counted; a chase it was on ends as one the diver survived.
    void kill(Killer by = Killer::player);
    /// What a harpoon does to the shark it strikes.
    void harpoon_hit() override { kill(Killer::player); }

    /// Begins a chase now (the spawner's noticing does this; tests too).
    void start_chase();
    /// Swims back to its home and rests there.
    void go_home() {
        if (is_chasing()) return;
        drop_bait();
        state_ = State::home;
    }

    void inspect(nlohmann::ordered_json& fields) const override;

    static constexpr const char* kBodyPicture = "sea/shark/resourse/shark_body.png";
    static constexpr const char* kTailPicture = "sea/shark/resourse/shark_tail.png";
    static constexpr const char* kShadowPicture = "sea/shark/resourse/shark_shadow.png";
    static constexpr const char* kBloodBurst = "object/diver/blood_exp";

  private:
    void end_chase(ChaseEnd why);
    /// Gives up its place at the meat it was going for.
    void drop_bait();
    void rest(double seconds);
    void patrol(double seconds, const SeaView* view);
    /// Patrols about `spot` (where meat lies or lay) for the linger time.
    void linger_about(engine::Vec2 spot, const SeaView& view);
    /// The next patrol point; near a diver under water (if `view` shows one) it may lie by the diver.
    engine::Vec2 patrol_point(const SeaView* view) const;
    void lurk(engine::Vec2 spot);
    /// Back to circling beneath the surfaced diver after a run at it.
    void lurk_again();
    /// Draws the wait before its next run at a surfaced diver.
    void draw_strike_wait();
    /// A point far away from `from`, turned `aside` (rad) to a side drawn at random.
    engine::Vec2 away_from(engine::Vec2 from, double aside) const;
    /// Swims off the way it does after a bite, and then goes on as `then`.
    void swim_off(engine::Vec2 from, State then);
    /// A target for a shark that is not hunting, bent away from the diver when it is close.
    engine::Vec2 clear_of_diver(engine::Vec2 target, const SeaView& view);
    /// True once it has been held up (by a stone or a hull) long enough to give up the way it goes.
    bool held_up(double speed);
    bool notices(const SeaView& view) const;
    /// On the latest days: sees a diver at the surface near enough to come and circle beneath it.
    bool notices_at_surface(const SeaView& view) const;
    /// The nearest meat within reach, if any.
    sea::Meat* find_bait(const SeaView& view) const;
    /// Meat in the water within smelling distance, if any.
    const sea::Meat* smell_bait(const SeaView& view) const;
    /// Steers for a tick toward `target`; false when it holds (within the steering's reach of it).
    void steer(engine::Vec2 target, double speed, double turn);
    /// The far path toward `target` at `speed` for `seconds` more: true once it is there.
    bool glide(engine::Vec2 target, double speed, double seconds);
    void beat_tail(double speed, double seconds);
    void place_shadow(const SeaView& view);
    void near_step(const SeaView& view);
    void far_step(const SeaView& view);
    // The chase goes on while the diver is under water; false when it ended in this tick.
    bool chase_goes_on(const SeaView& view);

    double size_ = 1.0;
    engine::Vec2 home_{};
    bool guard_ = false;
    double guard_radius_ = 0;
    State state_ = State::rest;
    double timer_ = 0;         // seconds left of a rest or a patrol
    double calm_ = 0;          // seconds before it notices a diver again
    double lurk_ = 0;          // seconds left of circling beneath a surfaced diver
    double strike_wait_ = 0;   // seconds before it comes up at the surfaced diver (later days)
    bool strike_ = false;      // the chase under way is a run at a surfaced diver
    bool near_diver_ = false;  // not hunting, and close to the diver
    bool dodging_ = false;     // darting out of the diver's way in this tick
    State after_swim_off_ = State::home;
    double linger_ = 0;         // seconds left of patrolling about where it fed
    engine::Vec2 fed_at_{};     // where the meat lay
    engine::Vec2 lurk_spot_{};  // where the diver is at the surface
    int anger_ = 0;             // ticks left of a chase
    int recoil_ = 0;            // ticks left of swimming away after a bite
    engine::Vec2 target_{};     // patrol point, or where it swims away to
    engine::Handle<sea::Meat> bait_;
    double tail_phase_ = 0;
    bool dead_ = false;
    bool far_ = false;
    int held_ = 0;  // ticks it has been held up
    bool eating_ = false;
    engine::Vec2 at_{};      // its world position at the start of the tick
    double far_travel_ = 0;  // px swum on the far path toward the present target
    engine::Handle<engine::Node2D> figure_;
    engine::Handle<engine::Node2D> tail_;
    engine::Handle<engine::Sprite> shadow_;
};

namespace sea {

/// The profile's counters the sharks feed, each followed by the "shark_kill" ladder check: a shark
/// killed by the player's side, and a chase the diver survived. Nothing without a signed-in profile.
void count_shark_kill();
void count_survived_chase();

}  // namespace sea
