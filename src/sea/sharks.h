#pragma once
// "sharks": the day's sharks. It spreads `shark_max` of them over the sea, out of the start's clearing,
// some guarding the wrecks, and drives them once a tick with one look at the diver; they hunt only once
// the sea's play-time life has begun. It keeps `shark_indication` at the number of sharks that could
// bite soon: those chasing the diver (a run at a surfaced diver included) and those not hunting but close
// to it; sharks circling beneath a surfaced diver at their distance do not count. It keeps `shark_i` at
// the number of living sharks, and lists the meat in the water that draws them.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/handle.h"
#include "engine/inspect.h"
#include "engine/node2d.h"
#include "engine/sound.h"
#include "engine/vec2.h"
#include "global/dive_context.h"
#include "sea/sea.h"

class Shark;

namespace sea {

class Meat;
class Scenery;

class Sharks : public engine::Node2D, public engine::Inspectable, public DivePart {
  public:
    using DiverSource = std::function<std::optional<DiverView>()>;
    static constexpr const char* kKillSound = "sound/shark/kill.ogg";

    Sharks();

    /// False: no sharks are made on the first tick (a test places its own with add_shark).
    bool auto_populate = true;
    /// Where the diver is; by default the diver of the dive scene (find_diver).
    void set_diver_source(DiverSource source) { diver_source_ = std::move(source); }
    /// The wrecks to guard; by default those the scenery the sea set beside this node lays out.
    void set_wrecks(std::vector<engine::Vec2> wrecks) { wrecks_ = std::move(wrecks); }
    void set_scenery(engine::Handle<Scenery> scenery) { scenery_ = scenery; }
    /// The wrecks that will be or were guarded.
    std::vector<engine::Vec2> wrecks() const;

    /// Makes the day's sharks now (the first tick does it unless auto_populate is off).
    void populate();
    /// A shark at `at` with its home there (a guard's home is its wreck).
    Shark& add_shark(engine::Vec2 at, double size = 1.0, bool guard = false, double guard_radius = 0);

    /// Play-time life begins: sharks hunt from now on (the sea's `started`; later calls do nothing).
    void start() { hunting_ = true; }
    bool hunting() const { return hunting_; }

    /// A shark killed by the player's side thrashes its last (with sound on).
    void play_kill();

    /// Meat in the water draws sharks until it is gone.
    void add_bait(Meat& meat);

    /// The living sharks.
    std::vector<Shark*> sharks() const;
    std::size_t count() const { return sharks().size(); }
    /// Sharks chasing the diver after the last tick.
    int chasing() const { return chasing_; }
    /// How near a diver must be to be noticed now, with hiding applied; blood in the water carries
    /// farther.
    static double see_radius(bool hidden, bool bleeding = false);

    /// Joins the dive: the dive's sharks are these.
    void join_dive(const std::shared_ptr<DiveContext>& dive) override;

    void ready() override;
    void process(double delta) override;
    void exit_tree() override;
    void inspect(nlohmann::ordered_json& fields) const override;

  private:
    DiverSource diver_source_;
    std::optional<std::vector<engine::Vec2>> wrecks_;
    engine::Handle<Scenery> scenery_;
    std::vector<engine::Handle<Meat>> baits_;
    engine::Handle<engine::SoundPlayer> audio_kill_;
    bool hunting_ = false;
    bool populated_ = false;
    int chasing_ = 0;
    std::uint64_t ticks_ = 0;
    double respawn_ = 0;  // seconds until a lost shark is replaced
    double hunted_ = 0;   // seconds since play-time life began
};

}  // namespace sea
