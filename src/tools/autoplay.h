#pragma once
// The autoplay bot: plays one whole dive the way a player would. It acts only through the player's own
// inputs (a held finger that steers, taps on the HUD's buttons, the item keys), delivered through the
// same path as a script's commands, so a recording of its run replays as any other. It knows only
// what the screen shows: the things in the camera's view (coins, chests, sharks, the boat), the HUD's
// readouts (health, oxygen, coins carried, coins to go, the distance and arrow to the boat, the shark
// alarm, which buttons are shown), whether the view is under water, and what it remembers having seen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/rect.h"
#include "engine/vec2.h"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

namespace autoplay {

/// Half an hour of game time: a dive still going then is stuck, and ends as an exit.
inline constexpr std::uint64_t kDefaultMaxTicks = 30ull * 60 * 60;

struct Options {
    int day = 0;
    std::uint64_t seed = 0;
    std::uint64_t max_ticks = kDefaultMaxTicks;
    /// The surfacer's way: under water only to pick up finds, up at once when a shark hunts (a shark
    /// hunts only a diver under water). Otherwise the diver works under water, surfacing for air.
    bool escape_by_surfacing = false;
};

/// How the dive went: the line the bot prints when it is over.
struct Report {
    int day = 0;
    std::uint64_t seed = 0;
    std::string ending = "exit";  // "win", "dead" or "exit"
    double coins = 0;             // delivered at the boat
    double play_time = 0;         // seconds of the play clock
    std::uint64_t ticks = 0;      // ticks of the whole run, intro and outro included
};

/// One line of JSON: {"day":N,"seed":S,"ending":"...","coins":C,"play_time":T,"ticks":K}.
std::string report_line(const Report& report);

/// Something the view shows.
struct Seen {
    enum class What { coin, chest, shark, boat, meat };
    What what = What::coin;
    engine::Vec2 at;
    /// What a find looks worth: a coin by its metal, a chest more than a handful of coins.
    double worth = 0;
};

/// What the screen shows on one tick.
struct Sight {
    enum class Screen { other, intro, rules, play, outro, result };
    Screen screen = Screen::other;
    bool skip_shown = false;
    /// The world the view shows, and its centre (the diver the camera follows).
    engine::Rect view;
    engine::Vec2 centre;
    bool under_water = false;
    double health = 100;
    double oxygen = 100;
    int carried = 0;
    /// The info line's count of coins still to go (delivered, on the endless day), when it shows it.
    std::optional<int> to_go;
    /// The boat's distance readout in pixels (shown from 600 px) and the arrow's bearing.
    std::optional<double> boat_distance;
    double boat_bearing = 0;
    /// The shark badge's count; 0 when calm.
    int shark_alarm = 0;
    bool dive_button = false;
    bool bandage_button = false;   // shown, with something in stock
    bool health_box = false;       // the same button as a health box (beside the boat)
    bool no_health_boxes = false;  // ... showing that none are left
    bool meat_button = false;
    std::vector<Seen> things;
};

/// Reads the screen of the scene the tree runs. `scan` also looks through the view for things (the
/// dearer part, done a few times a second as a player glances about).
Sight look(engine::SceneTree& tree, bool scan);

/// The number a HUD text holds: the last run of digits in it, or nothing.
std::optional<int> number_in(const std::string& text);

/// Where the boat is: from where it was last placed (seen, or by the readout and the arrow) and its
/// course, taken from its placings a second apart. Nearer than the readout shows and off the view, the
/// boat is reckoned on along that course for a while; after that it may have turned anywhere.
class BoatReckoning {
  public:
    /// Ticks between the placings that give the course, and the longest it is reckoned on.
    static constexpr std::uint64_t kCourseTicks = 60;
    static constexpr std::uint64_t kCourseHold = 600;

    void place(engine::Vec2 at, std::uint64_t tick);
    /// Where it is at `tick` (not before `tick` of its last placing); nothing before the first placing.
    std::optional<engine::Vec2> at(std::uint64_t tick) const;
    /// Its course, px a tick (none until two placings a second apart).
    engine::Vec2 course() const { return course_; }
    /// Where a diver at `me` swimming `speed` px a tick meets the boat on its course: the earliest such
    /// point, but no more than `lead` ticks ahead (a boat sailing away faster is headed off that far).
    engine::Vec2 meeting_point(engine::Vec2 me, double speed, std::uint64_t tick, std::uint64_t lead) const;

  private:
    bool placed_ = false;
    engine::Vec2 at_;
    std::uint64_t tick_ = 0;
    engine::Vec2 course_at_;
    std::uint64_t course_tick_ = 0;
    engine::Vec2 course_;
};

/// The player at the controls.
class Bot {
  public:
    explicit Bot(Options options);

    /// Looks at the screen and gives the inputs for the tick about to run (`tick` ticks have run).
    void act(engine::SceneTree& tree, std::uint64_t tick);
    /// The dive is over: the result screen shows, or the tick cap was reached.
    bool done() const { return done_; }
    Report report() const { return report_; }

  private:
    using Memory = Seen;
    void play(engine::SceneTree& tree, const Sight& s, std::uint64_t tick);
    void remember(const Sight& s);
    std::optional<engine::Vec2> pick_target(const Sight& s) const;
    engine::Vec2 explore_point(const Sight& s);
    void steer(engine::SceneTree& tree, std::optional<engine::Vec2> direction);
    void tap(engine::SceneTree& tree, const char* widget_path);
    void key(engine::SceneTree& tree, const char* action);
    void note_result();

    Options options_;
    Report report_;
    bool done_ = false;
    Sight last_;
    std::vector<Memory> memory_;
    std::optional<engine::Vec2> boat_;
    BoatReckoning boat_reckoning_;
    std::optional<engine::Vec2> target_;  // the find chosen at the last look
    // Steering: the finger that is down, where it went down and where it points now.
    bool finger_down_ = false;
    engine::Vec2 finger_home_;
    engine::Vec2 finger_at_;
    std::uint64_t last_tap_tick_ = 0;
    std::uint64_t last_dive_tick_ = 0;
    std::uint64_t last_meat_tick_ = 0;
    std::uint64_t last_heal_tick_ = 0;
    std::uint64_t tick_ = 0;
    std::uint64_t play_ticks_ = 0;
    // The outward sweep: a spiral about the centre of the sea.
    double sweep_angle_ = 0;
    double sweep_radius_ = 600;
    bool delivering_ = false;
    bool leaving_ = false;
    bool refilling_ = false;
    bool healing_ = false;
    bool no_boxes_ = false;
    bool trace_ = false;
    // Getting unstuck: where the diver was a second ago, and the detour under way.
    engine::Vec2 stuck_at_;
    std::uint64_t stuck_tick_ = 0;
    int stuck_count_ = 0;
    std::uint64_t detour_until_ = 0;
    // Finds chased without a coin coming in: since when, and the coins carried at the last look.
    std::uint64_t progress_tick_ = 0;
    int last_carried_ = 0;
    double detour_side_ = 1;
};

}  // namespace autoplay
