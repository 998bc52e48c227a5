/*
 * Brings the front up and keeps track of who is playing. start_up() loads the settings before it
 * adds the key bindings and the preferences; first_screen() then tries the remembered sign-in and
 * names the screen to open. The functions share the one `global`, whose current player counts as
 * signed in while its table of players agrees with it. A preview profile, told by its empty mail
 * address, passes for a player but is kept out of save_profile(). Requests for the window or for
 * quitting go through host().
 */
#include "front/session.h"

#include <filesystem>
#include <system_error>

#include "engine/catalogue.h"
#include "engine/input.h"
#include "engine/storage.h"
#include "front/bindings.h"
#include "front/locale.h"
#include "front/preferences.h"
#include "front/sign_in.h"
#include "global/global.h"

namespace front {
Host& host() {
    static Host h;
    return h;
}

void start_up(StartUp who) {
    std::error_code ec;
    const std::filesystem::path dir = engine::data_dir();
    // Asked before save_settings() below writes the file. With no data directory, or when the
    // lookup fails, the start counts as the first.
    const bool first_start = dir.empty() || !std::filesystem::exists(dir / "settings.dive", ec);
    global.load_settings();
    if (first_start && who == StartUp::player) {
        // The system's language when we speak it; otherwise the catalogue stays with the platform's.
        const std::string lang = system_locale(available_locales());
        if (!lang.empty()) {
            global.set_locale = lang;
            engine::catalogue().set_locale(lang);
        }
        global.save_settings();
    }
    engine::Input& in = engine::Input::shared();
    add_front_bindings(in);
    take_default_keys();
    if (who == StartUp::player) {
        load_preferences();
    } else {
        preferences() = {};
        apply_preferences();
    }
}

std::string first_screen() {
    if (!signed_in()) sign_in_remembered();
    return signed_in() ? "front/menu" : "front/sign_in";
}

bool signed_in() {
    // The name must lead to this very profile, not just to some entry; count() comes first because
    // at() throws for a missing name.
    return global.self_data != nullptr && global.players.count(global.player_name) > 0 &&
           global.players.at(global.player_name) == global.self_data;
}

void sign_in_preview() {
    if (signed_in()) return;
    global.player_name = tr("LC_PREVIEW_NAME");
    global.player_mail.clear();
    global.player_password.clear();
    global.load_first_game();
    Profile& p = *global.self_data;
    // A player some days in, so every screen has something to show.
    p.day = 4;
    p.bankscore = 2750;
    p.all_score = 4200;
    p.weekly_score = 1300;
    p.skin3 = "yes";
    p.rec_data = {"achiv5", "achiv6", "achiv19", "achiv20", "achiv2", "achiv3", "achiv46", "achiv38"};
    p.rec_day0_time = 95.4;
    p.rec_day0_dive = 62;
    p.rec_day1_time = 201;
    p.rec_day1_dive = 118;
    p.rec_day2_time = 455;
    p.rec_day2_dive = 151;
    p.rec_day3_time = 388;
    p.rec_day3_dive = 204;
    // In the shop's terms these are oxygen level 2, (0.088 - 0.1) / -0.006, and speed level 3,
    // (2.3 - 2) / 0.1.
    p.oxy_take = 0.088;
    p.oxy_add = 0.12;
    p.speed_under_water = 2.3;
    p.speed_above_water = 3.3;
}

bool is_preview() {
    // A real player always has a mail address: it names the file.
    return signed_in() && global.player_mail.empty();
}

void save_profile() {
    if (is_preview()) return;
    global.save_game();
}

void set_fullscreen(bool on) {
    global.set_fullscreen = on;
    global.save_settings();
    if (host().set_fullscreen) host().set_fullscreen(on);
}

void quit() {
    if (host().quit) host().quit();
}

}  // namespace front
