#pragma once
// The result screen "game/game_over": how the last dive ended, its result text, and the way on: dive
// again (the same day, or the next one after a win) or quit. The front screens complete it.
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/node2d.h"
#include "engine/widgets.h"

class GameOver : public engine::Node2D {
  public:
    static constexpr const char* kPrefab = "game/game_over";

    GameOver();

    /// Opens the next dive: the day of play as the dive end left it.
    void _on_again_pressed();
    void _on_quit_pressed();

    void ready() override;
    void input(const engine::InputEvent& event) override;

  private:
    engine::Handle<engine::Label> title_, info_;
    engine::Handle<engine::TextButton> again_, quit_;
};

/// Makes "game/game_over" known to the shared prefab registry (safe to call more than once).
void register_game_over_prefab();
