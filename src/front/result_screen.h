#pragma once
// The result screen "game/game_over": how the last dive ended, what it banked and found, the
// achievements it earned, and the way on: the next day after a win, the same day again, or the menu.
#include <optional>
#include <string>
#include <vector>

#include "engine/inspect.h"
#include "front/screen_frame.h"
#include "global/scene_request.h"

/// What a dive earned and found, as the result screen tells it.
struct DiveResult {
    struct Earned {
        std::string id;  // "achiv5"
        int number = 0;  // 5
        double points = 0;
    };
    struct Finds {
        double star_fish = 0, shell = 0, pearl = 0, shest = 0;
    };

    std::string status;           // "win", "dead", "exit"
    int day = 0;                  // the day of play
    std::optional<int> next_day;  // after a win, the day it opened, when there is one
    double credited = 0;          // coins banked by the dive, the time bonus included
    std::optional<Finds> finds;   // known when the dive's start was noted
    std::vector<Earned> earned;   // in the order they were earned
    std::string unsaved;          // when the dive could not be saved, the words that say so
    double earned_points = 0;
    bool changed = false;  // the checks awarded something (a real player's profile is then saved)
};

/// The ladder categories no dive code checks, in the order the result screen checks them; "score"
/// comes last, so the points the others just paid count toward it.
const std::vector<std::string>& result_categories();

/// Checks those ladders for the signed-in profile, saves it when they changed it, and tells what the
/// dive that just ended earned: against the profile as the dive began (dive_ledger()), or, when that
/// is not known, against the profile just before the checks. Without a profile: the store's values only.
DiveResult settle_dive_result();

class GameOver : public front::Screen, public engine::Inspectable {
  public:
    static constexpr const char* kPrefab = kResultScene;

    GameOver();

    const DiveResult& result() const { return result_; }

    /// The next day's dive; does nothing when there is none.
    void _on_next_pressed();
    /// The day just played, again.
    void _on_again_pressed();
    void _on_menu_pressed();

    void inspect(nlohmann::ordered_json& fields) const override;

    /// The sting that tells how a dive ended ("win", "dead", anything else an exit).
    static const char* sting_for(const std::string& status);

    void process(double delta) override;

  protected:
    void build() override;

  private:
    void build_summary();
    void build_earned();
    void build_actions();
    /// The ways on above the message bar, their buttons within its width.
    void place_actions();
    /// Opens a dive of `day`, or says why not.
    void dive(int day);

    DiveResult result_;
    bool settled_ = false;
    bool stung_ = false;  // the sting has been played (or the music setting said no)
};

/// Makes "game/game_over" known to the shared prefab registry (safe to call more than once).
void register_game_over_prefab();
