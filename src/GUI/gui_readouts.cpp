// What the HUD shows in play, refreshed every tick: health, oxygen, coins, time, the way to the boat,
// the shark alarm, the info line, the dive button and the item buttons; and the button panel's side.
#include <cmath>
#include <cstdio>
#include <string>

#include "GUI/gui.h"
#include "GUI/hud_assets.h"
#include "engine/catalogue.h"
#include "engine/device.h"
#include "engine/screen.h"
#include "global/global.h"
#include "global/text.h"

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kRed{1, 0.25f, 0.2f, 1};
constexpr Color kWhite = Color::white();

// Rounded half away from zero, as every readout rounds.
double rounded(double v) {
    return std::round(v);
}

// A count as the HUD writes it: a whole number, with no fraction. Counts are written every tick, so
// the common range takes the integer path.
std::string whole(double v) {
    // Adding nothing to a rounded -0.4 would still leave a negative zero; the integer cast writes
    // it as 0, where the formatted path would give -0. Values that are not finite are caught
    // before the cast, which is undefined for them, and from 1e15 on the buffer limits the text to
    // 31 characters.
    const double r = rounded(v);
    if (!std::isfinite(r)) return "0";
    if (std::abs(r) < 1e15) return std::to_string(static_cast<long long>(r));
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", r);
    return text;
}

}  // namespace

void GUI::process(double) {
    if (engine::visible_screen_size() != laid_out_for_ || engine::ui_scale() != scale_) layout();
    const int phase = global.singleplayer;
    sp(phase);
    // The readouts dereference the profile without testing it, so this check guards all of them.
    // The view of the phase is applied first, so that what the readouts show or hide is the last
    // word in the tick.
    if (phase == 1 && global.self_data) readouts();
    update_debug_panel();
}

// The distance must be read before the sharks and the items, which choose faces and visible
// buttons by it. The status line is renewed only while no message shows, since an empty infoviev
// would blank a running message. The two sound calls can be made every tick because they return at
// once when their state has not changed.
void GUI::readouts() {
    read_health();
    read_oxygen();
    read_coins();
    read_time();
    read_distance();
    read_sharks();
    if (!message_visible) infoviev("");
    read_dive_button();
    read_items();
    fit_play_text();
    const Profile& p = *global.self_data;
    audio_water(p.under_water ? 1 : 0);
    audio_back(p.bleeding == 1 ? 2 : 1);
}

// Keys are compared by address, not by content, which is why they must be literals: a key in a
// reused buffer could find another key's text. The same literal at two addresses costs only a
// second entry. The returned reference survives later additions but not a change of the
// catalogue's generation, which clears the store.
const std::string& GUI::text(const char* key) {
    const std::uint64_t generation = engine::catalogue().generation();
    if (generation != texts_generation_) {
        texts_.clear();
        texts_generation_ = generation;
    }
    for (const auto& [k, t] : texts_)
        if (k == key) return t;
    std::string translated = tr(key);
    // Asking may have loaded the texts only now: what was kept before is of the old ones.
    if (engine::catalogue().generation() != texts_generation_) {
        texts_.clear();
        texts_generation_ = engine::catalogue().generation();
    }
    return texts_.emplace_back(key, std::move(translated)).second;
}

// The tests run from the most urgent caption down and use the rounded value. Health 99.6 becomes
// 100 and takes the full-health caption even while bleeding, and 49.6 becomes 50 and takes
// LC_GUI43 when not bleeding.
void GUI::read_health() {
    const Profile& p = *global.self_data;
    const double h = rounded(p.heath);
    if (auto* bar = plife_.get()) bar->value = h;
    auto* caption = plife_caption_.get();
    if (caption == nullptr) return;
    const char* key = "LC_GUI4";
    if (h < 100 && p.bleeding == 1)
        key = "LC_GUI2";
    else if (h < 50)
        key = "LC_GUI3";
    else if (h < 100)
        key = "LC_GUI43";
    caption->text = text(key);
    caption->tint = kWhite;
}

void GUI::read_oxygen() {
    // The limit applies to the rounded oxygen: 15.4 gives 15 and asks for the warning, 15.5 gives
    // 16 and ends it.
    const double o = show_oxygen();
    if (o <= 15)
        audio_oxy_war(1);
    else if (o != 100)
        audio_oxy_war(0);
}

double GUI::show_oxygen() {
    const double o = rounded(global.self_data->oxy);
    if (auto* bar = po2_.get()) bar->value = o;
    if (auto* caption = po2_caption_.get()) {
        // Comparing with exactly 100 works because the value is already whole; 99.5 counts as
        // full.
        caption->text = text(o <= 15 ? "LC_GUI5" : o == 100 ? "LC_GUI6" : "LC_GUI7");
        caption->tint = o <= 15 ? kRed : kWhite;
    }
    return o;
}

void GUI::show_readouts() {
    if (!global.self_data) return;
    read_health();
    show_oxygen();
    // The coin label is written directly instead of through read_coins, which would play a cue and
    // an animation for any difference from old_coin. Since old_coin stays untouched here, the
    // first tick still notices that difference.
    if (auto* l = infocoin_.get()) l->text = ": " + whole(global.self_data->selfscore);
    read_time();
    read_distance();
    show_status_line();
}

void GUI::read_coins() {
    const double carried = global.self_data->selfscore;
    if (auto* l = infocoin_.get()) l->text = ": " + whole(carried);
    if (carried == old_coin) return;
    auto* anim = coin_anim_.get();
    if (anim) {
        // Stopping and rewinding clears a coin animation still under way, so quick pickups each
        // start from the beginning.
        anim->stop();
        anim->rewind();
    }
    const double change = carried - old_coin;
    old_coin = carried;
    // The defaults stand for a falling count. Going from 20 to 25 is a change of 5 and gives "get"
    // with cue 1, from 0 to 50 gives "shets" with cue 3, and from 50 to 0 keeps "tranzit" with cue
    // 2.
    const char* name = "tranzit";
    int cue = 2;
    if (change > 0 && change <= 9) {
        name = "get";
        cue = 1;
    } else if (change >= 10) {
        name = "shets";
        cue = 3;
    }
    if (anim) anim->play(name);
    audio_play(cue);
}

void GUI::read_time() {
    const double t = global.game_time_s;
    if (auto* l = infotime_.get()) {
        // The clock shows whole seconds: its text is made again only when that second changes.
        const double second = std::trunc(t);
        if (second != time_shown_ || time_generation_ != engine::catalogue().generation()) {
            time_text_ = text("LC_GUI8") + "\n" + global.time_convert(t);
            time_shown_ = second;
            // The generation is read after text() has run, because that call may itself load the
            // catalogue; an earlier reading would make the next tick build the same text again.
            time_generation_ = engine::catalogue().generation();
        }
        l->text = time_text_;
    }
    auto* back = back_color_.get();
    if (back == nullptr) return;
    // The tint changes only at these three marks and holds in between, so yellow set at 300 stays
    // until 600. Rounding makes it lead the clock by half a second: at 299.6 the panel turns
    // yellow while the clock still shows 299.
    const double r = rounded(t);
    if (r == 0)
        back->tint = Color{0, 1, 0, 0.1f};
    else if (r == 300)
        back->tint = Color{1, 1, 0, 0.1f};
    else if (r == 600)
        back->tint = Color{1, 0, 0, 0.1f};
}

void GUI::read_distance() {
    const Profile& p = *global.self_data;
    const Vec2 to_boat = global.ship_position - p.position;
    const int d = static_cast<int>(rounded(to_boat.length()));
    // Stored ahead of the early return below, since the item buttons, the exit and the health box
    // need the distance most when the boat is near.
    distantion_to_ship = d;
    auto* label = distokat_.get();
    auto* back = dis_back_.get();
    if (d < 600) {
        if (label) {
            label->text.clear();
            label->hide();
        }
        if (back) back->hide();
        return;
    }
    if (label) {
        // The label shows a tenth of the distance, rounded: 1234 reads as 123.
        label->text = text("LC_GUI9") + whole(d / 10.0) + text("LC_GUI10");
        label->show();
    }
    if (back) back->show();
    if (auto* arrow = arrow_.get()) arrow->rotation = global.angleRotate(arrow->rotation, to_boat.angle(), 1);
}

void GUI::read_sharks() {
    const int sharks = global.shark_indication;
    // The same limit as in _on_o2life_pressed, so the exit face appears only where a press can
    // leave. A shark takes precedence over it at any distance.
    const bool near = distantion_to_ship && *distantion_to_ship < 400;
    auto* face = o2life_.get();
    auto* count = shark_kol_.get();
    if (sharks >= 1) {
        if (face) face->texture_normal = hud::kFaceSharkAlarm;
        if (count) count->text = std::to_string(sharks);
    } else {
        if (face) face->texture_normal = near ? hud::kFaceExit : hud::kFaceSharkInfo;
        // The empty text is more than looks: _on_o2life_pressed refuses to leave while this label
        // holds anything.
        if (count) count->text.clear();
    }
    // Once each time the count rises from none.
    if (sharks >= 1 && sound_shark) {
        audio_play(5);
        sound_shark = false;
    } else if (sharks < 1) {
        sound_shark = true;
    }
}

// Only the face is set here; hiding and showing belong to the press and its rest timer. A lock at
// the surface leaves the face as it was, as the press refuses only under water.
void GUI::read_dive_button() {
    const Profile& p = *global.self_data;
    auto* b = diving_.get();
    if (b == nullptr) return;
    if (!p.lock_diving)
        b->texture_normal = hud::kFaceDiving;
    else if (p.under_water)
        b->texture_normal = hud::kFaceLockDiving;
}

void GUI::read_items() {
    const Profile& p = *global.self_data;
    const int d = distantion_to_ship.value_or(0);
    const auto show_with_count = [](engine::ImageButton* b, engine::Label* kol, bool on, double count) {
        if (b == nullptr) return;
        // Visibility also decides what the keys can do, because on_key_event fires an item's
        // command only while its button is shown. A condition changed here therefore changes the
        // keyboard too.
        b->visible = on;
        if (kol) kol->text = whole(count);
    };
    show_with_count(meat_.get(), meat_kol_.get(), p.day >= 4 && global.shark_indication >= 1 && p.meat >= 1,
                    p.meat);
    show_with_count(anchor_.get(), anchor_kol_.get(),
                    p.day >= 6 && d > 800 && global.ship_anchor_position == Vec2{0, 0} && p.anchor >= 1,
                    p.anchor);
    show_with_count(network_.get(), network_kol_.get(), p.day >= 4 && p.network >= 1, p.network);

    auto* b = bandage_.get();
    if (b == nullptr) return;
    auto* kol = bandage_kol_.get();
    if (!(p.heath < 100)) {
        b->hide();
        b->texture_normal = hud::kFaceButton;
        return;
    }
    // At 449 the button offers the health box, bleeding or not; at 450 it offers a bandage, and
    // only to a bleeding diver. With none in stock it stays visible with a locked face, and a
    // press explains why in red.
    if (d < kHealthBoxReach) {
        b->show();
        b->texture_normal = p.heath_box > 0 ? hud::kFaceHeath : hud::kFaceLockHeath;
        if (kol) kol->text = whole(p.heath_box);
    } else if (p.bleeding == 1) {
        b->show();
        b->texture_normal = p.bandage > 0 ? hud::kFaceBandage : hud::kFaceLockBandage;
        if (kol) kol->text = whole(p.bandage);
    } else {
        b->hide();
        b->texture_normal = hud::kFaceButton;
    }
}

void GUI::infoviev(const std::string& message) {
    auto* info = info_.get();
    if (info) info->h_align = engine::HAlign::Center;
    if (!message.empty()) {
        if (auto* t = message_timer_.get()) t->start(10.0);
        // A new message restarts the 10 s, so it gets its full time even if another was showing.
        message_visible = true;
    }
    if (!message_visible) {
        show_status_line();
        return;
    }
    if (info) {
        info->text = message;
        // White is set with each message, so a caller wanting another colour must call tint_info
        // afterwards.
        info->tint = kWhite;
    }
    fit_play_text();
}

void GUI::show_status_line() {
    auto* info = info_.get();
    if (info == nullptr) return;
    const double delivered = global.self_data ? global.self_data->shipscore : 0;
    const Vec2 at = global.self_data ? global.self_data->position : Vec2{};
    // Leaving the zone, measured from the origin, outranks every other status. Otherwise the line
    // shows what is still owed, such as 380 for a target of 500 with 120 delivered, or the
    // delivered total once the last day is reached.
    if (at.length() > global.space_radius_zone) {
        info->text = text("LC_GUI11");
        info->tint = kRed;
        return;
    }
    // The counts are grouped as the language writes them: the endless day's haul can pass a thousand.
    if (global.debag_day > -1)
        info->text = text("LC_GUI12") + texts::count(global.sp_coin_target - delivered) + " DIVE!";
    else if (global.sp_day_change >= global.sp_day_max)
        info->text = text("LC_GUI13") + texts::count(delivered) + " DIVE!";
    else
        info->text = text("LC_GUI14") + texts::count(global.sp_coin_target - delivered) + " DIVE!";
    info->tint = kWhite;
}

void GUI::tint_info(Color color) {
    if (auto* info = info_.get()) info->tint = color;
}

// Only the flag drops; the next play tick then writes the status line over the old message.
void GUI::_on_Tim2_timeout() {
    message_visible = false;
}

void GUI::clear_info_line() {
    // Called while the flag is still set, this blanks a running message; with the flag dropped
    // first it would write the status line instead.
    infoviev("");
    _on_Tim2_timeout();
    if (auto* t = message_timer_.get()) t->stop();
}

void GUI::but_panel_selector(const std::string& direction) {
    if (direction == direction_old) return;
    struct Cell {
        engine::ImageButton* button;
        Vec2 right;
        Vec2 left;
    };
    const double c = kCell;
    // The two arrangements mirror each other about the middle column: x becomes 260 - x, so the
    // bandage moves from 0 to 260 while meat and network stay.
    const Cell cells[] = {
        {bandage_.get(), {0, 0}, {2 * c, 0}}, {meat_.get(), {c, 0}, {c, 0}},
        {diving_.get(), {0, c}, {2 * c, c}},  {network_.get(), {c, c}, {c, c}},
        {anchor_.get(), {2 * c, c}, {0, c}},
    };
    const bool right = direction == "right";
    for (const Cell& cell : cells)
        if (cell.button) cell.button->position = right ? cell.right : cell.left;
    direction_old = direction;
}

void GUI::touch_drag_rule(Vec2 screen_point) {
    if (engine::os_name() == "Windows" || !global.set_joy_auto) {
        place_panel(false);
        but_panel_selector("left");
        return;
    }
    // Thirds are measured in ui pixels. On a layout 1280 wide at scale 1.5, a drag at screen x
    // 1500 is at 1000, past 853, so the panel goes left. The middle third changes nothing, which
    // keeps the panel from flickering between sides.
    const double x = screen_point.x / scale_;
    const double W = ui_size_.x;
    if (x > W * 2 / 3) {
        place_panel(true);
        but_panel_selector("right");
    } else if (x < W / 3) {
        place_panel(false);
        but_panel_selector("left");
    }
}

void GUI::update_debug_panel() {
    auto* text = debag_text_.get();
    if (text == nullptr || !global.self_data) return;
    const Profile& p = *global.self_data;
    char line[320];
    // The buffer size bounds the write, so an overlong line is cut, not overrun.
    std::snprintf(line, sizeof line,
                  "phase %d  day %d  time %.1f s\ndiver %.0f, %.0f  %s\nboat %.0f, %.0f\nsharks %d  "
                  "heath %.1f  oxy %.1f",
                  global.singleplayer, global.sp_day_change, global.game_time_s, p.position.x, p.position.y,
                  p.under_water ? "under water" : "at the surface", global.ship_position.x,
                  global.ship_position.y, global.shark_indication, p.heath, p.oxy);
    text->text = line;
}
