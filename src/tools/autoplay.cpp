// The autoplay bot: looking at the screen, deciding, and giving the player's inputs.
#include "tools/autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "GUI/hud_assets.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/scene_tree.h"
#include "engine/screen.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "front/result_screen.h"
#include "global/global.h"
#include "sea/coin.h"
#include "sea/find_tuning.h"
#include "sea/finds.h"
#include "sea/meat.h"
#include "sea/water.h"

namespace autoplay {

namespace {

using engine::Vec2;

// The world the view shows at zoom 1, whatever the screen's size (more along its longer side).
constexpr Vec2 kReferenceView{1280, 720};

// How often the bot glances over the view for things, in ticks (a player's few looks a second).
constexpr std::uint64_t kScanEvery = 6;
// Taps and keys are not given faster than a thumb gives them.
constexpr std::uint64_t kTapPause = 20;

// Oxygen: under water the bar drops about 6 a second, at the surface it fills as fast. Go up at this
// level (with the way to the surface free of rests), and down again once it is this full.
constexpr double kSurfaceAt = 22;
constexpr double kDiveAt = 90;
// Following the boat, the diver goes no farther from the centre than this (the dive ends at 5000).
constexpr double kBoatRadius = 4600;
// Finds this close together count as one haul.
constexpr double kGatherRadius = 220;
// A find this close is worth going under for.
constexpr double kDiveRange = 380;
// The diver's own way travels at the surface, which is quicker and where no shark hunts: it comes up
// for a way longer than the first distance and goes down again once a find is nearer than the second.
constexpr double kTravelUp = 1200;
constexpr double kTravelDown = 700;
// Far from the centre the sea darkens and then ends: targets beyond this are let be.
constexpr double kSafeRadius = 4150;
// A shark this close and seen while the alarm is on is fled from; none may be this close for a dive.
constexpr double kSharkThreat = 450;
constexpr double kSharkClear = 280;
// A shark closer than this is swum around.
constexpr double kSharkSwerve = 300;
// Below this health the diver fetches a health box from the boat.
constexpr double kHealAt = 55;
// A first game's diver swims about this fast (px a tick) at the surface and under water; the diver
// heads the boat off along its course at most this many ticks ahead.
constexpr double kSwimAbove = 5;
constexpr double kSwimUnder = 3.3;
constexpr std::uint64_t kLeadTicks = 180;
// Chasing finds for this many ticks without a coin coming in, the diver gives up those nearest.
constexpr std::uint64_t kGiveUpTicks = std::uint64_t{45} * 60;
// Beneath the boat the dive button is locked: no surfacing this close to it.
constexpr double kBeneathBoat = 260;

// The endless day has no target: hand over in batches, and leave after ten minutes of play.
constexpr int kEndlessBatch = 40;
constexpr std::uint64_t kEndlessPlayTicks = 10ull * 60 * 60;

const engine::Node2D* as2d(const engine::Node* n) {
    return n ? n->as_node2d() : nullptr;
}

bool shown(const engine::Node* n) {
    const engine::Node2D* n2 = as2d(n);
    return n2 != nullptr && n2->is_visible_in_tree();
}

const engine::Camera* current_camera(const engine::Node& n) {
    if (const auto* c = dynamic_cast<const engine::Camera*>(&n); c && c->is_current()) return c;
    for (const auto& child : n.children())
        if (const engine::Camera* c = current_camera(*child)) return c;
    return nullptr;
}

bool inside(const engine::Rect& r, Vec2 p, double margin = 0) {
    return p.x >= r.x + margin && p.x <= r.right() - margin && p.y >= r.y + margin &&
           p.y <= r.bottom() - margin;
}

// A coin's metal tells its worth roughly; a chest holds a dozen coins and more.
double worth_of_metal(int worth) {
    if (worth <= find_tuning::kCopperMax) return 2;
    if (worth <= find_tuning::kSilverMax) return 5;
    return 8;
}

double worth_of(const engine::CollisionObject& o, Seen::What what) {
    if (what == Seen::What::chest) return 18;
    if (what != Seen::What::coin) return 0;
    const auto* coin = dynamic_cast<const Coin*>(&o);
    return worth_of_metal(coin ? coin->worth() : 1);
}

// Looks through the world for what the view shows; the HUD and its screen layer are not the world.
void scan_world(const engine::Node& n, const engine::Rect& view, std::vector<Seen>& out) {
    if (const auto* o = dynamic_cast<const engine::CollisionObject*>(&n)) {
        if (o->is_visible_in_tree()) {
            const Vec2 at = o->global_position();
            std::optional<Seen::What> what;
            if (o->kind == "coin")
                what = Seen::What::coin;
            else if (o->kind == "shest")
                what = Seen::What::chest;
            else if (o->kind == "shark")
                what = Seen::What::shark;
            else if (o->kind == "ship")
                what = Seen::What::boat;
            if (what && inside(view, at)) out.push_back({*what, at, worth_of(*o, *what)});
        }
    }
    // The coins the sea's field draws (every coin but those near a diver under water, which are areas).
    if (const auto* finds = dynamic_cast<const sea::Finds*>(&n)) {
        finds->for_each_drawn([&](engine::Vec2 at, int worth) {
            if (inside(view, at)) out.push_back({Seen::What::coin, at, worth_of_metal(worth)});
        });
    }
    // Meat in the water draws the sharks to it: a place to keep away from.
    if (const auto* m = dynamic_cast<const sea::Meat*>(&n);
        m && m->is_visible_in_tree() && inside(view, m->global_position()))
        out.push_back({Seen::What::meat, m->global_position(), 0});
    for (const auto& child : n.children()) {
        if (dynamic_cast<const engine::ScreenLayer*>(child.get())) continue;
        scan_world(*child, view, out);
    }
}

std::string label_text(const engine::Node* scene, const char* path) {
    const auto* l = scene ? dynamic_cast<const engine::Label*>(scene->get_node(path)) : nullptr;
    return l ? l->text : std::string();
}

double bar_value(const engine::Node* scene, const char* path, double otherwise) {
    const auto* b = scene ? dynamic_cast<const engine::ProgressBar*>(scene->get_node(path)) : nullptr;
    return b ? b->value : otherwise;
}

}  // namespace

std::string report_line(const Report& r) {
    char line[256];
    std::snprintf(
        line, sizeof line,
        "{\"day\":%d,\"seed\":%llu,\"ending\":\"%s\",\"coins\":%.0f,\"play_time\":%.2f,\"ticks\":%llu}",
        r.day, static_cast<unsigned long long>(r.seed), r.ending.c_str(), r.coins, r.play_time,
        static_cast<unsigned long long>(r.ticks));
    return line;
}

std::optional<int> number_in(const std::string& text) {
    std::optional<int> found;
    for (std::size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        long long v = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            v = std::min<long long>(v * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
            ++i;
        }
        found = static_cast<int>(v);
    }
    return found;
}

Sight look(engine::SceneTree& tree, bool scan) {
    Sight s;
    const engine::Node* scene = tree.current_scene();
    if (scene == nullptr) return s;
    if (tree.current_scene_prefab() == GameOver::kPrefab) {
        s.screen = Sight::Screen::result;
        return s;
    }
    const engine::Node* gui = scene->get_node("GUI");
    if (gui == nullptr) return s;
    s.skip_shown = shown(gui->get_node("skip"));
    const bool rules = shown(gui->get_node("rules/ok"));
    const bool play = shown(gui->get_node("lifeando2"));
    const engine::Node* diver = scene->get_node("divers/diver");
    if (rules)
        s.screen = Sight::Screen::rules;
    else if (play && diver != nullptr)
        s.screen = Sight::Screen::play;
    else if (s.skip_shown)
        s.screen = diver != nullptr ? Sight::Screen::intro : Sight::Screen::outro;

    // The view: the current camera's stretch of the world.
    const Vec2 screen = engine::visible_screen_size();
    const double scale = std::max(1e-6, std::min(screen.x / kReferenceView.x, screen.y / kReferenceView.y));
    if (const engine::Camera* cam = current_camera(*scene)) {
        s.centre = cam->view_center();
        const Vec2 half{screen.x / scale / 2 * cam->zoom.x, screen.y / scale / 2 * cam->zoom.y};
        s.view = engine::Rect{s.centre.x - half.x, s.centre.y - half.y, 2 * half.x, 2 * half.y};
    }
    if (s.screen != Sight::Screen::play) return s;

    if (const auto* water = dynamic_cast<const WaterLayer*>(scene->get_node("water")))
        s.under_water = water->view() == "under_water";
    s.health = bar_value(gui, "lifeando2/plife", 100);
    s.oxygen = bar_value(gui, "lifeando2/po2", 100);
    s.carried = number_in(label_text(gui, "coin/infocoin")).value_or(0);
    const std::string info = label_text(gui, "infotext/info");
    if (info.ends_with(" DIVE!")) s.to_go = number_in(info);
    if (shown(gui->get_node("lifeando2/distokat"))) {
        if (const std::optional<int> m = number_in(label_text(gui, "lifeando2/distokat")))
            s.boat_distance = *m * 10.0;
        if (const auto* arrow =
                dynamic_cast<const engine::Sprite*>(gui->get_node("lifeando2/distokat/arrow")))
            s.boat_bearing = arrow->rotation;
    }
    s.shark_alarm = number_in(label_text(gui, "lifeando2/shark_kol")).value_or(0);
    s.dive_button = shown(gui->get_node("but_panel/diving"));
    if (const auto* b = dynamic_cast<const engine::ImageButton*>(gui->get_node("but_panel/diving")))
        s.dive_button = s.dive_button && b->texture_normal != hud::kFaceLockDiving;
    s.bandage_button = shown(gui->get_node("but_panel/bandage"));
    if (const auto* b = dynamic_cast<const engine::ImageButton*>(gui->get_node("but_panel/bandage"))) {
        s.health_box = s.bandage_button &&
                       (b->texture_normal == hud::kFaceHeath || b->texture_normal == hud::kFaceLockHeath);
        s.bandage_button = s.bandage_button && b->texture_normal != hud::kFaceLockHeath &&
                           b->texture_normal != hud::kFaceLockBandage;
        if (s.health_box && b->texture_normal == hud::kFaceLockHeath) s.no_health_boxes = true;
    }
    s.meat_button = shown(gui->get_node("but_panel/meat"));
    if (scan) {
        for (const auto& child : scene->children())
            if (child.get() != gui) scan_world(*child, s.view, s.things);
    }
    return s;
}

Bot::Bot(Options options) : options_(options) {
    // DEEPHAUL_BOT_TRACE=1: a line a second of what the bot sees and wants, on standard error.
    if (const char* t = std::getenv("DEEPHAUL_BOT_TRACE")) trace_ = *t != '\0' && *t != '0';
    report_.day = options.day;
    report_.seed = options.seed;
}

void Bot::act(engine::SceneTree& tree, std::uint64_t tick) {
    if (done_) return;
    tick_ = tick;
    report_.ticks = tick;
    if (tick >= options_.max_ticks) {
        report_.ending = "exit";
        done_ = true;
        return;
    }
    // Paused (the pause menu, a window that lost its focus): hands off, the menu is the player's.
    if (tree.paused()) return;
    const bool scan = tick % kScanEvery == 0;
    Sight s = look(tree, scan);
    if (!scan) s.things = last_.things;
    // The bookkeeping of the report reads the store; the play itself goes only by the screen.
    if (s.screen != Sight::Screen::result && global.self_data) {
        report_.coins = std::max(report_.coins, global.self_data->shipscore);
        if (global.singleplayer >= 1) report_.play_time = global.game_time_s;
    }
    switch (s.screen) {
        case Sight::Screen::result:
            note_result();
            return;
        case Sight::Screen::intro:
        case Sight::Screen::outro:
            if (s.skip_shown && tick >= last_tap_tick_ + kTapPause) tap(tree, "GUI/skip");
            break;
        case Sight::Screen::rules:
            if (tick >= last_tap_tick_ + kTapPause) tap(tree, "GUI/rules/ok");
            break;
        case Sight::Screen::play:
            play(tree, s, tick);
            break;
        case Sight::Screen::other:
            break;
    }
    last_ = std::move(s);
}

void Bot::note_result() {
    const std::string& status = global.game_over_status;
    report_.ending = status == "win" || status == "dead" ? status : std::string("exit");
    done_ = true;
}

void Bot::remember(const Sight& s) {
    // What the view shows now replaces what was remembered inside it.
    std::erase_if(memory_, [&](const Memory& m) { return inside(s.view, m.at, 30); });
    for (const Seen& t : s.things)
        if (t.what == Seen::What::coin || t.what == Seen::What::chest) memory_.push_back(t);
}

std::optional<Vec2> Bot::pick_target(const Sight& s) const {
    std::optional<Vec2> best;
    double best_cost = std::numeric_limits<double>::max();
    for (const Memory& m : memory_) {
        if (m.at.length() > kSafeRadius) continue;
        // A find beside a shark in view waits for the shark to go.
        const bool guarded = std::any_of(s.things.begin(), s.things.end(), [&](const Seen& t) {
            return (t.what == Seen::What::shark || t.what == Seen::What::meat) &&
                   t.at.distance_to(m.at) < kSharkClear;
        });
        if (guarded) continue;
        // Finds lying together are gathered in one dive: coins drift to a diver close by.
        double worth = 0;
        for (const Memory& other : memory_)
            if (other.at.distance_to(m.at) < kGatherRadius) worth += other.worth;
        const double cost = (s.centre.distance_to(m.at) + 150) / std::max(1.0, worth);
        if (cost < best_cost) {
            best_cost = cost;
            best = m.at;
        }
    }
    return best;
}

void BoatReckoning::place(Vec2 at, std::uint64_t tick) {
    // Its way over the last second or so gives its course; after a gap it has none until the next.
    if (!placed_ || tick >= course_tick_ + kCourseTicks || tick < course_tick_) {
        course_ = placed_ && tick > course_tick_ && tick - tick_ <= kCourseTicks
                      ? (at - course_at_) / static_cast<double>(tick - course_tick_)
                      : Vec2{};
        course_at_ = at;
        course_tick_ = tick;
    }
    placed_ = true;
    at_ = at;
    tick_ = tick;
}

std::optional<Vec2> BoatReckoning::at(std::uint64_t tick) const {
    if (!placed_) return std::nullopt;
    const std::uint64_t since = tick > tick_ ? std::min(tick - tick_, kCourseHold) : 0;
    return at_ + course_ * static_cast<double>(since);
}

Vec2 BoatReckoning::meeting_point(Vec2 me, double speed, std::uint64_t tick, std::uint64_t lead) const {
    // |B + V t - me| = s t, the earliest t > 0.
    const Vec2 boat = at(tick).value_or(me);
    const Vec2 off = boat - me;
    const double a = course_.length_squared() - speed * speed;
    const double b = 2 * (off.x * course_.x + off.y * course_.y);
    const double c = off.length_squared();
    double t = static_cast<double>(lead);
    if (std::abs(a) < 1e-9) {
        if (b < 0) t = std::min(t, -c / b);
    } else if (const double disc = b * b - 4 * a * c; disc >= 0) {
        const double r = std::sqrt(disc);
        for (const double root : {(-b - r) / (2 * a), (-b + r) / (2 * a)})
            if (root > 0 && root < t) t = root;
    }
    return boat + course_ * t;
}

Vec2 Bot::explore_point(const Sight& s) {
    // An outward spiral about the centre of the sea, its turns a view's height apart.
    for (int i = 0; i < 64; ++i) {
        const Vec2 p = Vec2::from_angle(sweep_angle_) * sweep_radius_;
        if (s.centre.distance_to(p) > 250) return p;
        sweep_angle_ += 500.0 / sweep_radius_;
        sweep_radius_ += 500.0 / sweep_radius_ * 650.0 / (2 * std::numbers::pi);
        if (sweep_radius_ > 3900) sweep_radius_ = 900;
    }
    return Vec2::from_angle(sweep_angle_) * sweep_radius_;
}

void Bot::play(engine::SceneTree& tree, const Sight& s, std::uint64_t tick) {
    ++play_ticks_;
    const Vec2 me = s.centre;
    if (tick % kScanEvery == 0) remember(s);

    // Where the boat is: seen, or by the readout and the arrow.
    std::optional<Vec2> fix;
    bool boat_seen = false;
    for (const Seen& t : s.things)
        if (t.what == Seen::What::boat) {
            fix = t.at;
            boat_seen = true;
        }
    if (s.boat_distance) fix = me + Vec2::from_angle(s.boat_bearing) * *s.boat_distance;
    if (fix) boat_reckoning_.place(*fix, tick);
    boat_ = boat_reckoning_.at(tick);
    const double to_boat = boat_ ? me.distance_to(*boat_) : std::numeric_limits<double>::max();

    // Wounds: a bandage stops the bleeding; badly hurt, the diver goes for a health box at the boat.
    if (s.no_health_boxes) no_boxes_ = true;
    if (s.health < kHealAt && !no_boxes_) healing_ = true;
    if (s.health >= 95 || no_boxes_) healing_ = false;
    if (s.bandage_button && tick >= last_heal_tick_ + 40) {
        if (!s.health_box || s.health < 70) {
            key(tree, "ui_space");
            last_heal_tick_ = tick;
        }
    }

    // Sharks: the nearest one seen close by. While the alarm is on it may be hunting; a shark hunts
    // only a diver under water, so the way out is up, and meat when the way up is shut.
    std::optional<Vec2> shark;
    double shark_d = std::numeric_limits<double>::max();
    for (const Seen& t : s.things) {
        if (t.what != Seen::What::shark) continue;
        const double d = me.distance_to(t.at);
        if (d < shark_d) {
            shark_d = d;
            shark = t.at;
        }
    }
    const bool hunted = shark && shark_d < kSharkThreat && s.shark_alarm > 0 && s.under_water;
    const bool can_surface = s.dive_button && to_boat > kBeneathBoat && tick >= last_dive_tick_ + kTapPause;
    const bool surfacer = options_.escape_by_surfacing;
    if (hunted && !(surfacer && can_surface) && s.meat_button && tick >= last_meat_tick_ + 150) {
        key(tree, "ui_meat");
        last_meat_tick_ = tick;
    }

    // Handing over: the coins to go in hand, a full batch, or wounded with something to lose.
    const bool endless = options_.day >= global.sp_day_max;
    if (s.carried == 0) delivering_ = false;
    if (s.carried > 0) {
        if (!endless && s.to_go && s.carried >= *s.to_go) delivering_ = true;
        const int batch = endless ? kEndlessBatch : std::max(25, static_cast<int>(global.sp_coin_target / 3));
        if (s.carried >= batch || s.health < 45) delivering_ = true;
    }
    if (endless && play_ticks_ >= kEndlessPlayTicks) leaving_ = true;

    // Where to go.
    std::optional<Vec2> goal;
    bool find_goal = false;
    if (hunted) {
        Vec2 away = (me - *shark).normalized();
        if (boat_ && to_boat > 200) away = (away + (*boat_ - me).normalized() * 0.6).normalized();
        goal = me + away * 300;
    } else if ((delivering_ || leaving_ || healing_) && boat_) {
        goal = boat_reckoning_.meeting_point(me, s.under_water ? kSwimUnder : kSwimAbove, tick, kLeadTicks);
        // Already beside it without a hand-over: come in again from a little way off.
        if (boat_seen && to_boat < 90 && s.carried > 0) goal = *boat_ + (me - *boat_).normalized() * 350;
    } else if (std::optional<Vec2> t = tick % kScanEvery == 0 ? (target_ = pick_target(s)) : target_) {
        goal = *t;
        find_goal = true;
    } else {
        goal = explore_point(s);
    }
    // Finds chased this long without a coin coming in are given up: ones that keep out of reach (the
    // way turning back and forth between two of them) are let be.
    if (!find_goal || s.carried > last_carried_) progress_tick_ = tick;
    last_carried_ = s.carried;
    if (find_goal && tick >= progress_tick_ + kGiveUpTicks) {
        std::erase_if(memory_, [&](const Memory& m) { return m.at.distance_to(*goal) < kGatherRadius; });
        progress_tick_ = tick;
    }
    // The boat may sail nearer the edge than the finds lie; the diver waits for it short of the end.
    const double limit =
        (delivering_ || leaving_ || healing_) && !hunted && !find_goal ? kBoatRadius : kSafeRadius;
    if (goal && goal->length() > limit) *goal = goal->normalized() * limit;

    // Leaving the endless day: at the boat with nothing in hand and no shark about.
    if (leaving_ && s.carried == 0 && to_boat < 300 && s.shark_alarm == 0 &&
        tick >= last_tap_tick_ + kTapPause) {
        key(tree, "ui_cancel");
        last_tap_tick_ = tick;
    }

    // Air and depth. The diver works under water and comes up when the air runs low (or, hunted, when
    // it runs short), and goes down again once the bar is nearly full and no shark is seen close. The
    // surfacer goes under only to pick up finds, and up as well when hunted or when nothing is near
    // (the surface is quicker, and a shark hunts only a diver under water).
    const double goal_d = goal ? me.distance_to(*goal) : 0;
    if (s.under_water) {
        refilling_ = false;
        const bool low = s.oxygen < kSurfaceAt;
        const bool travel = !hunted && goal_d > kTravelUp;
        const bool up = surfacer ? hunted || !(find_goal && goal_d < kDiveRange * 1.6)
                                 : (hunted && s.oxygen < 45) || travel;
        if ((low || up) && can_surface) {
            tap(tree, "GUI/but_panel/diving");
            last_dive_tick_ = tick;
        }
    } else {
        const bool near_find = find_goal && goal_d < kDiveRange;
        const bool shark_close = shark && shark_d < kSharkClear;
        if (s.oxygen < kDiveAt || shark_close) refilling_ = true;
        if (s.oxygen >= kDiveAt && !shark_close) refilling_ = false;
        const bool work_near = find_goal && goal_d < kTravelDown;
        if ((surfacer ? near_find : work_near) && !refilling_ && s.dive_button &&
            tick >= last_dive_tick_ + kTapPause) {
            tap(tree, "GUI/but_panel/diving");
            last_dive_tick_ = tick;
        }
    }

    if (trace_ && tick % 60 == 0) {
        std::fprintf(
            stderr,
            "bot %6llu at %5.0f %5.0f %s oxy %3.0f health %3.0f carried %3d to_go %3d boat %5.0f "
            "alarm %d shark %5.0f goal %s %5.0f%s%s memory %zu chests %d\n",
            static_cast<unsigned long long>(tick), me.x, me.y, s.under_water ? "under" : "above", s.oxygen,
            s.health, s.carried, s.to_go.value_or(-1), to_boat, s.shark_alarm, shark ? shark_d : -1.0,
            hunted        ? "flee"
            : find_goal   ? "find"
            : delivering_ ? "boat"
                          : "sweep",
            goal_d, refilling_ ? " waiting" : "", s.bandage_button ? " bandage" : "", memory_.size(),
            static_cast<int>(std::count_if(s.things.begin(), s.things.end(),
                                           [](const Seen& t) { return t.what == Seen::What::chest; })));
    }

    // Steering: waiting above a find for air, or for a shark to go, the diver treads water.
    if (refilling_ && find_goal && goal_d < 150) {
        steer(tree, std::nullopt);
        return;
    }
    if (!goal || goal_d <= 8) {
        steer(tree, std::nullopt);
        return;
    }
    // Around the sharks close by, at any depth: a shark swimming through the diver bites.
    Vec2 way = (*goal - me).normalized();
    // Stuck against stones or a wreck: a while off to one side, then the other; a find that stays out
    // of reach is given up.
    if (tick >= stuck_tick_ + 60) {
        if (finger_down_ && me.distance_to(stuck_at_) < 25) {
            ++stuck_count_;
            detour_until_ = tick + 45 + 30 * static_cast<std::uint64_t>(stuck_count_ % 3);
            detour_side_ = stuck_count_ % 2 == 0 ? 1.0 : -1.0;
            if (stuck_count_ >= 4 && find_goal)
                std::erase_if(memory_, [&](const Memory& m) { return m.at.distance_to(*goal) < 1; });
        } else if (me.distance_to(stuck_at_) >= 60) {
            stuck_count_ = 0;
        }
        stuck_at_ = me;
        stuck_tick_ = tick;
    }
    if (tick < detour_until_)
        way = stuck_count_ % 3 == 0 ? -way : Vec2{-way.y, way.x} * detour_side_ + way * 0.2;
    for (const Seen& t : s.things) {
        const double d = me.distance_to(t.at);
        if ((t.what == Seen::What::shark || t.what == Seen::What::meat) && d < kSharkSwerve && d > 1)
            way += (me - t.at).normalized() * (1.6 * (kSharkSwerve - d) / kSharkSwerve);
    }
    steer(tree, way.length() > 1e-6 ? way.normalized() : (*goal - me).normalized());
}

void Bot::steer(engine::SceneTree& tree, std::optional<Vec2> direction) {
    const Vec2 screen = engine::visible_screen_size();
    const Vec2 home{std::round(screen.x / 2), std::round(screen.y / 2)};
    if (!direction) {
        if (finger_down_) {
            tree.push_input(engine::InputEvent::touch_release(0, finger_at_));
            tree.deliver_queued_input();
            finger_down_ = false;
        }
        return;
    }
    if (!finger_down_) {
        finger_home_ = home;
        finger_at_ = home;
        tree.push_input(engine::InputEvent::touch_press(0, home));
        finger_down_ = true;
    }
    // Whole pixels, so that a recording of the run replays the very same drags.
    const double reach = std::max(60.0, std::round(screen.y * 0.18));
    const Vec2 to{std::round(finger_home_.x + direction->x * reach),
                  std::round(finger_home_.y + direction->y * reach)};
    if (to.distance_to(finger_at_) >= 3) {
        tree.push_input(engine::InputEvent::touch_drag(0, to, to - finger_at_));
        finger_at_ = to;
    }
    tree.deliver_queued_input();
}

void Bot::tap(engine::SceneTree& tree, const char* widget_path) {
    engine::Node* scene = tree.current_scene();
    auto* widget = scene ? dynamic_cast<engine::Widget*>(scene->get_node(widget_path)) : nullptr;
    if (widget == nullptr) return;
    // A tap lifts the steering finger first; it comes down again on the next steer.
    if (finger_down_) {
        tree.push_input(engine::InputEvent::touch_release(0, finger_at_));
        finger_down_ = false;
    }
    // As a desktop click comes, the script's way: the mouse button and the first finger.
    const Vec2 p = widget->to_global(widget->size * 0.5);
    tree.push_input(engine::InputEvent::mouse_press(engine::kMouseLeft, p));
    tree.push_input(engine::InputEvent::touch_press(0, p));
    tree.push_input(engine::InputEvent::mouse_release(engine::kMouseLeft, p));
    tree.push_input(engine::InputEvent::touch_release(0, p));
    tree.deliver_queued_input();
    last_tap_tick_ = tick_;
}

void Bot::key(engine::SceneTree& tree, const char* action) {
    const auto keys = engine::Input::shared().keys_for(action);
    if (keys.empty()) return;
    tree.push_input(engine::InputEvent::key_press(keys.front()));
    tree.push_input(engine::InputEvent::key_release(keys.front()));
    tree.deliver_queued_input();
    // A key let go ends the steering of the finger too: it comes down again on the next steer.
    if (finger_down_) {
        tree.push_input(engine::InputEvent::touch_release(0, finger_at_));
        tree.deliver_queued_input();
        finger_down_ = false;
    }
}

}  // namespace autoplay
