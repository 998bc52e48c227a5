// What the player does through the HUD: items, diving and surfacing, the exit at the boat, the skip
// control and the rules panel, by button, key or mouse; and the HUD's sounds.
#include <algorithm>
#include <cmath>

#include "GUI/gui.h"
#include "GUI/hud_assets.h"
#include "engine/input.h"
#include "engine/random.h"
#include "global/global.h"
#include "sea/water.h"

namespace {

constexpr engine::Color kRed{1, 0.25f, 0.2f, 1};

Profile* profile() {
    return global.self_data.get();
}

}  // namespace

// ---------------------------------------------------------------- items

void GUI::_on_bandage_pressed() {
    Profile* p = profile();
    if (p == nullptr || !(p->heath < 100)) return;
    // The same reach as the button's face: a press does what the face shows.
    const bool near_boat = distantion_to_ship && *distantion_to_ship < kHealthBoxReach;
    if (near_boat) {
        if (p->heath_box > 0) {
            p->bleeding = 0;
            p->weekly_score += 10;
            if (p->heath <= 10) p->rec_dead_face += 1;
            p->heath = 100;
            p->rec_use_health_box += 1;
            p->heath_box -= 1;
            global.achiv_control(true, "health_box", 0);
            clear_info_line();
            heath_exp.emit();
        } else {
            infoviev(tr("LC_GUI45"));
            tint_info(kRed);
        }
        return;
    }
    if (p->bandage > 0) {
        p->all_score += 5;
        p->weekly_score += 5;
        p->rec_use_bandage += 1;
        global.achiv_control(true, "bandage", 0);
        p->bleeding = 0;
        p->bandage -= 1;
        clear_info_line();
        audio_play(6);
    } else {
        infoviev(tr("LC_GUI44"));
        tint_info(kRed);
    }
}

namespace {

// A drop the diver makes on the HUD's notice (it takes the item from the stock itself), scored and
// counted, then the use ladder checked.
void drop(Profile& p, const engine::Signal<>& notice, double points, double Profile::*counter,
          const char* ladder) {
    notice.emit();
    p.all_score += points;
    p.weekly_score += points;
    p.*counter += 1;
    global.achiv_control(true, ladder, 0);
}

}  // namespace

void GUI::_on_meat_pressed() {
    Profile* p = profile();
    if (p == nullptr || global.shark_indication < 1 || p->meat < 1) return;
    drop(*p, meat_down, 15, &Profile::rec_use_meat, "meat");
}

void GUI::_on_network_pressed() {
    Profile* p = profile();
    if (p == nullptr || p->network < 1) return;
    drop(*p, network_down, 20, &Profile::rec_use_network, "network");
}

void GUI::_on_anchor_pressed() {
    Profile* p = profile();
    if (p == nullptr || p->anchor < 1) return;
    drop(*p, anchor_down, 20, &Profile::rec_use_anchor, "anchor");
}

// ---------------------------------------------------------------- diving, exit, skip, rules

void GUI::_on_diving_pressed() {
    auto* button = diving_.get();
    Profile* p = profile();
    if (button == nullptr || !button->visible || p == nullptr) return;
    WaterLayer* water = dive() ? dive()->water.get() : nullptr;
    auto* timer = dive_timer_.get();
    if (p->under_water) {
        if (p->lock_diving) {
            infoviev(tr("LC_GUI16"));
            tint_info(kRed);
            return;
        }
        button->hide();
        water_diving.emit();  // the diver surfaces
        if (water) water->watervisible("above_water");
        if (timer) timer->start(1.5);
        return;
    }
    button->hide();
    water_diving.emit();  // the diver dives
    if (water) water->watervisible("under_water");
    if (timer == nullptr) return;
    if (p->speed_diving > 0) {
        timer->start(p->speed_diving);
    } else {
        timer->stop();  // no rest asked for
        _on_Tim_timeout();
    }
}

void GUI::_on_Tim_timeout() {
    if (auto* b = diving_.get()) b->show();
}

void GUI::_on_o2life_pressed() {
    // Only in play: after the target is met the outro must end as a win, not as an exit.
    if (global.singleplayer != 1) return;
    if (!distantion_to_ship || *distantion_to_ship >= 400) return;
    if (auto* count = shark_kol_.get(); count && !count->text.empty()) return;
    audio_play(4);
    global.game_first_start = false;
    global.game_over(0, "");
}

void GUI::_on_skip_pressed() {
    switch (global.singleplayer) {
        case 0:
            // The boat is all but there: the intro ends on the driver's next tick.
            if (engine::Node2D* hull = dive() ? dive()->boat_hull.get() : nullptr)
                hull->set_global_position({-100, hull->global_position().y});
            if (auto* skip = skip_.get()) skip->hide();
            audio_play(4);
            break;
        case 2:
            global.game_first_start = true;
            global.game_over(2, "");
            break;
        default:
            break;
    }
}

void GUI::off_rules() {
    // The panel may show before the dive's first tick (its view is applied as the HUD starts), but play
    // begins only with that tick.
    if (global.singleplayer != 1) return;
    play_view();
    if (auto* r = rules_.get()) r->hide();
    layout();  // the HUD goes back beneath the pause button
    if (auto* box = infotext_.get()) box->show();
    _on_diving_pressed();
    if (Profile* p = profile()) {
        p->rules = 1;
        // The rules once read stay read, even when the game is closed before this dive ends. Nothing
        // of the dive is in the saved fields yet (it began at the surface, the panel open), so this
        // keeps the flag and no more; a failure is told by the dive end's own save.
        global.save_game();
    }
    if (DiveContext* d = dive()) d->raise_start_game();
}

// ---------------------------------------------------------------- keys and mouse

void GUI::input(const engine::InputEvent& event) {
    if (rules_open()) return;  // the panel is answered first; its button takes the accept keys itself
    // In a cutscene the accept keys (Enter, Space, a pad's A) skip it, as the skip control does.
    if (event.is_action_pressed("ui_accept") && shown(skip_.get())) {
        _on_skip_pressed();
        return;
    }
    if (event.is_key()) {
        on_key_event();
    } else if (event.is_mouse_button()) {
        on_mouse_button_event();
    } else if (event.is_pad_button()) {
        // A pad's buttons are its keys, and one of them its dive button.
        on_key_event();
        on_mouse_button_event();
    } else if (event.type == engine::InputType::TouchDrag) {
        touch_drag_rule(event.position);
    }
}

void GUI::on_key_event() {
    const engine::Input& in = engine::Input::shared();
    // Each held action fires its command, so one event can fire several.
    if (in.is_action_pressed("ui_space") && shown(bandage_.get())) _on_bandage_pressed();
    if (in.is_action_pressed("ui_cancel") && distantion_to_ship && *distantion_to_ship < 400)
        _on_o2life_pressed();
    if (in.is_action_pressed("ui_meat") && shown(meat_.get()) && global.shark_indication > 0)
        _on_meat_pressed();
    if (in.is_action_pressed("ui_anchor") && shown(anchor_.get())) _on_anchor_pressed();
    if (in.is_action_pressed("ui_network") && shown(network_.get())) _on_network_pressed();
    // Diving and surfacing: the right mouse button, or the key that stands for it.
    if (in.is_action_pressed("click_right") && shown(diving_.get())) _on_diving_pressed();
}

void GUI::on_mouse_button_event() {
    if (engine::Input::shared().is_action_pressed("click_right") && shown(diving_.get()))
        _on_diving_pressed();
}

// ---------------------------------------------------------------- sounds

void GUI::audio_play(int stat) {
    if (!global.set_sound) return;
    auto* player = cue_player_.get();
    if (player == nullptr) return;
    const char* asset = nullptr;
    switch (stat) {
        case 1: {
            // Rounding a draw from [1, 4] gives the two end clips half the chance of the middle ones.
            const int clip = static_cast<int>(std::round(looks_rng().uniform(1, 4)));
            asset = hud::kCoinClips[static_cast<std::size_t>(std::clamp(clip, 1, 4) - 1)];
            break;
        }
        case 2:
            asset = hud::kCoinTransfer;
            break;
        case 3:
            asset = hud::kChest;
            break;
        case 4:
            asset = hud::kPush;
            break;
        case 5:
            asset = hud::kSharkInfo;
            break;
        case 6:
            asset = hud::kBandage;
            break;
        default:
            return;
    }
    player->load(asset);
    player->play();
}

void GUI::audio_oxy_war(int stat) {
    if (!global.set_sound || stat == d_aud) return;
    if (auto* player = oxy_war_player_.get()) {
        if (stat == 1)
            player->play();
        else if (stat == 0)
            player->stop();
    }
    d_aud = stat;
}

void GUI::audio_back(int stat) {
    if (!global.set_music || stat == b_aud) return;
    auto* player = music_player_.get();
    auto* delay = music_timer_.get();
    if (player) {
        if (stat == 0) {
            player->stop();
            // A theme chosen just before must not start after the music was switched off.
            if (delay) delay->stop();
        } else if (stat == 1 || stat == 2) {
            player->load(stat == 1 ? hud::kDayTheme : hud::kBleedingTheme, true);
            if (delay) delay->start(0.5);
        }
    }
    b_aud = stat;
}

void GUI::_on_tim_timeout() {
    if (auto* player = music_player_.get()) player->play();
}

void GUI::music_switched(bool on) {
    if (!on) {
        // Off stops what plays now; the remembered state stays as it was, since the music switch
        // remembers nothing while its setting is off.
        if (auto* player = music_player_.get()) player->stop();
        if (auto* delay = music_timer_.get()) delay->stop();
        return;
    }
    // On again: nothing plays, whatever the switch remembers, so the theme the readouts ask for starts
    // anew; in play that is now, not at the next change of theme.
    b_aud = 0;
    if (global.singleplayer == 1 && global.self_data) audio_back(global.self_data->bleeding == 1 ? 2 : 1);
}

void GUI::audio_water(int stat) {
    if (!global.set_sound || stat == e_aud) return;
    if (auto* player = water_player_.get()) {
        if (stat == 1) {
            player->load(hud::kWaterOn);
            player->play();
        } else if (stat == 0) {
            player->load(hud::kWaterOff);
            player->play();
        }
    }
    e_aud = stat;
}
