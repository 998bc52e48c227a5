#pragma once
// The result screen in a tree without a window: a saved player, a dive begun and ended through the
// store's own dive end, and the screen that follows it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "front/result_screen.h"
#include "front/screens/screen_fixture.h"
#include "game/game.h"
#include "global/dive_ledger.h"
#include "global/global.h"

namespace resulttest {

class ResultTest : public fronttest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        register_game_over_prefab();
        forget_dive_ledger();
    }
    void TearDown() override {
        forget_dive_ledger();
        ScreenTest::TearDown();
    }

    Profile& profile() { return *global.self_data; }

    /// A dive of `day` begins (the dive root notes its start) for the signed-in player.
    void begin_dive(int day) {
        global.sp_day_change = day;
        global.day_change(day);
        note_dive_start();
    }

    /// The dive ends as `ending` (0 exit, 1 dead, 2 win) through the store, which opens the result
    /// screen at the end of the tick; returns it, or null when none opened.
    GameOver* end_dive(int ending) {
        global.game_over(ending, ending == 1 ? "Lost." : "");
        tree.tick();
        return dynamic_cast<GameOver*>(tree.current_scene());
    }

    /// The result screen opened on its own, with the store as it stands.
    GameOver& open_result() { return open<GameOver>(GameOver::kPrefab); }

    /// A stand-in dive scene, so the ways into a dive have somewhere to go.
    static void with_dive_scene() {
        engine::PrefabRegistry::shared().add("game/game", [] { return std::make_unique<Game>(); });
    }

    static std::vector<std::string> ids(const DiveResult& r) {
        std::vector<std::string> out;
        for (const auto& e : r.earned) out.push_back(e.id);
        return out;
    }

    /// The profile as its file holds it now.
    Profile saved_profile() {
        const Global keep = global;
        global.load_game();
        Profile p = *global.players.at(global.player_name);
        global = keep;
        return p;
    }
};

}  // namespace resulttest
