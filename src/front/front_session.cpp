/*
 * Holds the state the front screens share for a run: the host's callbacks, the queue of waiting
 * notices and whether the last profile save failed. start_up() loads settings and preferences,
 * then first_screen() tries the remembered sign-in and picks the opening screen. Saves go through
 * save_profile(), which records the outcome that leave() and quit() later act on. Failures become
 * translated notices, queued until a screen takes them.
 */
#include "front/front_session.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <system_error>

#include "engine/catalogue.h"
#include "engine/input.h"
#include "engine/storage.h"
#include "front/locale.h"
#include "front/preferences.h"
#include "front/sign_in.h"
#include "global/action_bindings.h"
#include "global/global.h"
#include "global/text.h"

namespace front {
// Made on first use and shared by all callers. Its callbacks may be unset, so test them before
// calling, as set_fullscreen() and quit() do.
Host& host() {
    static Host h;
    return h;
}

namespace {

std::deque<std::string>& notices() {
    static std::deque<std::string> n;
    return n;
}

// Follows the latest save_profile() attempt on a real profile: true after a failure, false again
// once a save succeeds.
bool g_profile_unsaved = false;

// Why a save failed, and what the player can do about it.
std::pair<const char*, const char*> problem_keys(SaveProblem why) {
    switch (why) {
        case SaveProblem::disk_full:
            return {"LC_SAVE_WHY_FULL", "LC_SAVE_FIX_FULL"};
        case SaveProblem::not_writable:
            return {"LC_SAVE_WHY_READ_ONLY", "LC_SAVE_FIX_READ_ONLY"};
        case SaveProblem::no_folder:
            return {"LC_SAVE_WHY_FOLDER", "LC_SAVE_FIX_FOLDER"};
        case SaveProblem::no_device:
            return {"LC_SAVE_WHY_DEVICE", "LC_SAVE_FIX_AGAIN"};
        case SaveProblem::name_refused:
            return {"LC_SAVE_WHY_NAME", "LC_SAVE_FIX_NAME"};
        case SaveProblem::taken:
            return {"LC_SAVE_WHY_TAKEN", "LC_SAVE_FIX_TAKEN"};
        // Listed instead of using a default label, so a compiler can warn when a new reason has no
        // text; both share the general wording below.
        case SaveProblem::none:
        case SaveProblem::other:
            break;
    }
    return {"LC_SAVE_WHY_OTHER", "LC_SAVE_FIX_AGAIN"};
}

}  // namespace

std::string save_failure_text(SaveProblem why, std::string_view kept_key) {
    const auto [why_key, fix_key] = problem_keys(why);
    return texts::tr_fill("LC_SAVE_FAILED",
                          {{"why", tr(why_key)}, {"kept", tr(kept_key)}, {"fix", tr(fix_key)}});
}

void post_notice(std::string text) {
    // Lets callers hand over a text that may be empty, as first_screen() does after a sign-in with
    // nothing to report.
    if (text.empty()) return;
    // The same words as one already waiting say nothing new.
    if (std::find(notices().begin(), notices().end(), text) != notices().end()) return;
    notices().push_back(std::move(text));
}

// Hands out the oldest notice and removes it, so each is taken once. A text already taken can be
// posted again, since duplicates are checked only against those still waiting.
std::optional<std::string> take_notice() {
    if (notices().empty()) return std::nullopt;
    std::string text = std::move(notices().front());
    notices().pop_front();
    return text;
}

// An empty result means saving works; start_up() tests for that before it prints or posts
// anything.
std::string nothing_kept_text() {
    const SaveProblem why = saving_problem();
    if (why == SaveProblem::none) return {};
    const auto [why_key, fix_key] = problem_keys(why);
    return texts::tr_fill("LC_SAVE_NOTHING_KEPT", {{"why", tr(why_key)}, {"fix", tr(fix_key)}});
}

void start_up(StartUp who) {
    std::error_code ec;
    const std::filesystem::path dir = engine::data_dir();
    // Tested before any settings are saved, as save_settings() below would blur the answer. No
    // data folder counts as a first start, and so does a failed lookup: the error-code form
    // returns false instead of throwing.
    const bool first_start = dir.empty() || !std::filesystem::exists(dir / "settings.dive", ec);
    global.load_settings();
    if (first_start && who == StartUp::player) {
        // The system's language when we speak it; otherwise the catalogue stays with the platform's.
        const std::string lang = system_locale(available_locales());
        if (!lang.empty()) {
            // The setting is for later runs and the catalogue for this one; both must change, or
            // the language would differ after a restart.
            global.set_locale = lang;
            engine::catalogue().set_locale(lang);
        }
        global.save_settings();
    }
    // What the player must know before anything else: nothing can be kept, or a damaged settings file
    // was replaced by its previous generation.
    if (const std::string nothing = nothing_kept_text(); !nothing.empty()) {
        std::fprintf(stderr, "deephaul: %s\n", nothing.c_str());
        post_notice(nothing);
    }
    if (last_settings_load().found == LoadFound::previous &&
        last_settings_load().latest == LoadFound::damaged)
        post_notice(texts::tr_fill("LC_SETTINGS_RESTORED", {{"when", last_settings_load().restored_when}}));
    engine::Input& in = engine::Input::shared();
    bindings::add_front_bindings(in);
    take_default_keys();
    if (who == StartUp::player) {
        load_preferences();
    } else {
        // Anyone but a player starts from default preferences, so a run does not depend on what
        // was stored on the machine.
        preferences() = {};
        apply_preferences();
    }
}

std::string first_screen() {
    // The remembered sign-in is tried only when nobody is signed in. signed_in() is then asked
    // again, and its answer alone chooses the screen.
    if (!signed_in()) {
        std::string notice;
        sign_in_remembered(&notice);
        post_notice(std::move(notice));
    }
    return signed_in() ? "front/menu" : "front/sign_in";
}

bool signed_in() {
    // A profile alone is not enough: the current name must be in the player table and lead to this
    // very object, compared by pointer. count() goes first because at() throws on an unknown name.
    return global.self_data != nullptr && global.players.count(global.player_name) > 0 &&
           global.players.at(global.player_name) == global.self_data;
}

void sign_in_preview() {
    if (signed_in()) return;
    global.player_name = tr("LC_PREVIEW_NAME");
    // The empty mail address is what is_preview() recognises, and it keeps save_profile() from
    // writing this made-up player.
    global.player_mail.clear();
    global.player_password.clear();
    // Must come before the profile is dereferenced and filled in below.
    global.load_first_game();
    Profile& p = *global.self_data;
    // A player some days in, so every screen has something to show.
    p.day = 4;
    p.bankscore = 2750;
    p.all_score = 4200;
    p.weekly_score = 1300;
    p.skin3 = "yes";
    p.rec_data = {"achiv5", "achiv6", "achiv19", "achiv20", "achiv2", "achiv3", "achiv46", "achiv38"};
    // Days 0 to 3 get results, while day 4 is open through p.day but gets none here.
    p.rec_day0_time = 95.4;
    p.rec_day0_dive = 62;
    p.rec_day1_time = 201;
    p.rec_day1_dive = 118;
    p.rec_day2_time = 455;
    p.rec_day2_dive = 151;
    p.rec_day3_time = 388;
    p.rec_day3_dive = 204;
    p.oxy_take = 0.088;
    p.oxy_add = 0.12;
    p.speed_under_water = 2.3;
    p.speed_above_water = 3.3;
}

bool is_preview() {
    // A real player always has a mail address: it names the file.
    return signed_in() && global.player_mail.empty();
}

bool save_profile() {
    // A preview reports success without writing, so callers show no failure, and the unsaved flag
    // stays as it was.
    if (is_preview()) return true;
    g_profile_unsaved = !global.save_game();
    return !g_profile_unsaved;
}

// The notice is built from the reason the save just recorded, so nothing else may save between the
// two calls.
bool save_profile_or_tell(std::string_view kept_key) {
    if (save_profile()) return true;
    post_notice(save_failure_text(last_game_save_problem(), kept_key));
    return false;
}

bool profile_unsaved() {
    return g_profile_unsaved;
}

bool save_settings_or_tell() {
    if (global.save_settings()) return true;
    post_notice(save_failure_text(last_settings_save_problem(), "LC_SAVE_KEPT_SETTINGS"));
    return false;
}

void set_fullscreen(bool on) {
    global.set_fullscreen = on;
    // A failed save posts a notice but does not stop the switch, so the choice still holds for
    // this run.
    save_settings_or_tell();
    if (host().set_fullscreen) host().set_fullscreen(on);
}

void quit() {
    // A last try for what a failed save kept only in memory.
    if (profile_unsaved()) save_profile();
    if (host().quit) host().quit();
}

}  // namespace front
