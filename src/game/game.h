#pragma once
// `Game`: the root of the dive scene ("game/game"), driving one dive through intro, play and outro: it
// types the story while the boat sails in, starts play, runs the play clock, plays the outro and ends
// a won dive; and in every phase it lights the scene by the distance from the centre of the sea and
// runs the storm.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation.h"
#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/inspect.h"
#include "engine/node2d.h"
#include "engine/signal.h"
#include "engine/sound.h"
#include "engine/timer.h"
#include "global/dive_context.h"
#include "global/scene_request.h"

class GUI;
class Divers;

class Game : public engine::Node2D, public engine::Inspectable, public DivePart {
  public:
    /// The prefab of the dive scene.
    static constexpr const char* kPrefab = kDiveScene;
    static constexpr const char* kStormAnimations = "game/storm.anim.json";
    static constexpr const char* kStormSound = "sound/storm/storm.ogg";

    /// A driver with a dive context of its own and no parts yet (make_dive_scene builds them).
    Game();
    ~Game() override;

    /// Makes the dive scene's parts beneath this driver, handing each the dive's context: the HUD, the
    /// boat and the sea from their prefabs (each left out while it is not registered), the diver
    /// spawner, the water layer, the storm, the scene tint and the typewriter's timer.
    void build();

    /// Raises the dive's `start_game`: the sea's play-time life begins.
    void raise_start_game() { dive()->raise_start_game(); }

    /// Enters phase `s` (1 play, 2 outro) once per phase value.
    void sp_game(int s);
    /// Lighting and storm, once a tick.
    void modrules();
    /// The dialog typewriter: starts the line `tx` of speaker `name`, one character every `del`
    /// seconds. The line last started is not started again.
    void infoviev(const std::string& name, const std::string& tx, double del);

    /// The divers' spawner under this scene, or null (found when the scene is ready).
    Divers* divers() const;

    /// Moves the boat's hull to this x, leaving its y (the intro's skip and its absence).
    void set_hull_x(double x);

    /// The last phase entered through sp_game; -1 when the scene starts.
    int memsp = -1;
    /// The text of the last dialog line started.
    std::string send_old;
    /// The grey level of the lighting rule last applied, 0 to 255.
    double grey = 255;

    void ready() override;
    void exit_tree() override;
    void process(double delta) override;
    void inspect(nlohmann::ordered_json& fields) const override;

  private:
    engine::Node2D* hull();
    GUI* gui();
    void intro(double delta);
    void play(double delta);
    void outro(double delta);
    engine::Task type_line(std::uint64_t serial, std::string tx, double del);

    engine::Handle<GUI> gui_;
    engine::Handle<Divers> divers_;
    engine::Handle<engine::AnimationPlayer> anim_;
    engine::Handle<engine::SoundPlayer> storm_;
    engine::Handle<engine::Timer> type_timer_;
    engine::Handle<engine::Node> mod_;
    std::uint64_t line_serial_ = 0;
    engine::Task typing_;  // last: it ends before anything it uses goes
};

/// Builds the dive scene for the day the store is set up for: a Game and its parts (Game::build).
std::unique_ptr<engine::Node> make_dive_scene();

/// Makes "game/game" known to the shared prefab registry (safe to call more than once).
void register_dive_prefab();
