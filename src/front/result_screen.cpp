#include "front/result_screen.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/layout.h"
#include "engine/prefab.h"
#include "engine/sound.h"
#include "front/achievement_list.h"
#include "front/dive_start.h"
#include "front/front_session.h"
#include "front/ui.h"
#include "global/achievements.h"
#include "global/dive_ledger.h"
#include "global/global.h"
#include "global/text.h"

namespace {

namespace ui = front::ui;
using engine::HAlign;

// The fixed bar of the ways on, between the scrolling content and the message line.
constexpr double kActionsHeight = 76;
constexpr double kMessageBar = 48;
constexpr double kContentWidth = 1180;
constexpr double kButtonWidth = 270;

bool has(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// What an identifier paid when it was earned just now. Only a best time's identifiers can pay
// differently by the band they were earned in, and the time ladders are checked only on this screen,
// so the band a day's time stands in now is the one that paid them.
double paid_points(const Profile& p, const std::string& id) {
    for (const achievements::Category& c : achievements::categories()) {
        for (const achievements::Ladder& ladder : c.ladders) {
            const auto* bands = std::get_if<achievements::BandLadder>(&ladder);
            const double time = bands ? p.*bands->time : 0.0;
            if (time == 0) continue;
            for (const achievements::Band& band : bands->bands) {
                if (time >= band.below) continue;
                for (const achievements::Award& a : band.awards)
                    if (a.id == id) return a.points;
                break;
            }
        }
    }
    for (const front::AchievementEntry& e : front::achievement_list())
        if (e.id == id) return e.points;
    return 0;
}

int number_of(const std::string& id) {
    // "achiv" and a number; anything else (a profile edited by hand) shows as its key.
    if (id.size() <= 5 || id.compare(0, 5, "achiv") != 0) return 0;
    const std::string digits = id.substr(5);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }) ||
        digits.size() > 4)
        return 0;
    return std::stoi(digits);
}

// The day the dive was played, when its start was not noted: a win has opened the next one unless a
// debug day held it.
int guessed_day(const DiveResult& r) {
    const int day = global.sp_day_change;
    return r.status == "win" && global.debag_day <= -1 ? day - 1 : day;
}

std::string day_title(int day) {
    return day >= global.sp_day_max ? tr("LC_DAY_ENDLESS")
                                    : texts::tr_fill("LC_DAY_N", {{"day", std::to_string(day)}});
}

const char* title_key(const std::string& status) {
    if (status == "win") return "LC_RESULT_WIN";
    if (status == "dead") return "LC_RESULT_DEAD";
    return "LC_RESULT_EXIT";
}

}  // namespace

const std::vector<std::string>& result_categories() {
    static const std::vector<std::string> list = {"dive", "day",       "shest", "shark_kill", "dead_face",
                                                  "time", "star_fish", "shell", "pearl",      "score"};
    return list;
}

DiveResult settle_dive_result() {
    DiveResult r;
    r.status = global.game_over_status;
    r.credited = global.sp_dive_result;
    const DiveLedger* ledger = dive_ledger();
    r.day = std::clamp(ledger ? ledger->day : guessed_day(r), 0, global.sp_day_max);
    if (!front::signed_in()) return r;
    Profile& p = *global.self_data;

    const std::vector<std::string> before = p.rec_data;
    for (const std::string& category : result_categories()) {
        if (category != "score") {
            global.achiv_control(true, category, 0);
            continue;
        }
        // Each award pays into the score, which may carry it past its next rung.
        std::size_t had = 0;
        do {
            had = p.rec_data.size();
            global.achiv_control(true, category, 0);
        } while (p.rec_data.size() != had);
    }
    if (p.rec_data.size() != before.size()) {
        r.changed = true;
        front::save_profile();
    }
    // The dive end saved the profile; when that (or the save just above) failed, the result says so.
    if (!front::is_preview() && last_game_save_problem() != SaveProblem::none)
        r.unsaved = front::save_failure_text(last_game_save_problem(), "LC_SAVE_KEPT_DIVE");

    const std::vector<std::string>& base = ledger ? ledger->rec_data : before;
    for (const std::string& id : p.rec_data) {
        if (has(base, id)) continue;
        r.earned.push_back({id, number_of(id), paid_points(p, id)});
        r.earned_points += r.earned.back().points;
    }
    if (ledger) {
        const auto gained = [](double now, double then) { return std::max(0.0, now - then); };
        r.finds = DiveResult::Finds{gained(p.star_fish, ledger->star_fish), gained(p.shell, ledger->shell),
                                    gained(p.pearl, ledger->pearl), gained(p.rec_shest, ledger->rec_shest)};
    }
    const int next = r.day + 1;
    if (r.status == "win" && next <= global.sp_day_max && next <= std::lround(p.day)) r.next_day = next;
    return r;
}

GameOver::GameOver() : front::Screen("game_over", "") {
    menu_music = false;
}

const char* GameOver::sting_for(const std::string& status) {
    if (status == "win") return "sound/sting/win.ogg";
    if (status == "dead") return "sound/sting/dead.ogg";
    return "sound/sting/exit.ogg";
}

void GameOver::build() {
    if (!settled_) {
        result_ = settle_dive_result();
        settled_ = true;
    }
    if (!stung_) {
        // Once, on the music channel, by the music setting; it ends with the screen.
        stung_ = true;
        if (global.set_music) {
            auto& sting = emplace_child<engine::SoundPlayer>(sting_for(result_.status), true);
            sting.set_name("sting");
            sting.play();
        }
    }
    show_player_status();
    if (auto* title = ui().get_node_as<engine::Label>("top/bar/title")) {
        title->text = tr(title_key(result_.status));
        title->tint = result_.status == "dead" ? ui::kDanger : result_.status == "win" ? ui::kGold : ui::kInk;
    }
    // The ways on stand in a bar of their own; Escape and a pad's B still lead to the menu.
    if (auto* b = ui().get_node_as<engine::Widget>("top/bar/back")) b->visible = false;
    build_summary();
    build_earned();
    build_actions();
}

void GameOver::build_summary() {
    // The dive on the left, what it earned beside it: the list has the height of the screen to grow in.
    auto& sides = ui::row(body(), "sides", 18);
    sides.cross_align = engine::Align::start;
    sides.fold = true;  // on a small phone what it earned goes under the dive
    sides.fold_width = 780;
    auto& card = ui::card(sides, "summary");
    card.stretch = 2;
    card.spacing = 10;
    card.padding = {22, 16, 22, 16};

    ui::label(card, "day", day_title(result_.day), ui::kHeadingSize, ui::kGold, true);
    ui::label(card, "info", global.game_over_info, ui::kTextSize, ui::kInk, true);
    if (!result_.unsaved.empty())
        ui::label(card, "unsaved", result_.unsaved, ui::kSmallSize, ui::kDanger, true);
    auto& haul = ui::column(card, "haul", 8);
    auto& credited = ui::row(haul, "credited", 14);
    ui::picture(credited, "coin", "GUI/resourse/coin.png", {56, 56});
    auto& figure = ui::column(credited, "figure", 0);
    figure.stretch = 1;
    ui::label(figure, "caption", tr("LC_RESULT_CREDITED"), ui::kSmallSize, ui::kMuted);
    ui::label(figure, "value", "+" + texts::count(result_.credited), ui::kTitleSize, ui::kGold);
    if (const Profile* p = global.self_data.get())
        ui::label(figure, "bank", texts::tr_fill("LC_RESULT_BANK", {{"bank", texts::count(p->bankscore)}}),
                  ui::kSmallSize, ui::kMuted);
    if (!result_.finds) return;
    const DiveResult::Finds& f = *result_.finds;
    ui::label(haul, "finds_title", tr("LC_RESULT_FINDS"), ui::kSmallSize, ui::kMuted);
    auto& finds = haul.emplace_child<engine::Grid>("finds");
    finds.min_cell_width = 100;
    finds.spacing = 8;
    struct Find {
        const char* name;
        const char* icon;
        const char* key;
        double count;
    };
    const Find list[] = {
        {"star_fish", "front/icons/star_fish.png", "LC_RESULT_STAR_FISH", f.star_fish},
        {"shell", "front/icons/shell.png", "LC_RESULT_SHELL", f.shell},
        {"pearl", "front/icons/pearl.png", "LC_RESULT_PEARL", f.pearl},
        {"shest", "front/icons/shest.png", "LC_RESULT_SHEST", f.shest},
    };
    for (const Find& find : list) {
        // Chests are counted when the sea counts them; a dive without any says nothing of them.
        if (std::string_view(find.name) == "shest" && find.count <= 0) continue;
        const bool any = find.count > 0;
        auto& one = ui::column(finds, find.name, 0);
        one.cross_align = engine::Align::center;
        auto& top = ui::row(one, "top", 6);
        auto& icon = ui::picture(top, "icon", find.icon, {36, 36});
        if (!any) icon.tint = ui::Color{1, 1, 1, 0.35f};
        ui::label(top, "count", texts::count(find.count), ui::kHeadingSize, any ? ui::kInk : ui::kMuted);
        ui::label(one, "name", tr(find.key), ui::kSmallSize, ui::kMuted, false, HAlign::Center);
    }
}

void GameOver::build_earned() {
    auto* sides = body().get_node_as<engine::Box>("sides");
    if (!sides) return;
    auto& card = ui::card(*sides, "earned");
    card.stretch = 3;
    card.spacing = 10;
    auto& head = ui::row(card, "head", 12);
    ui::label(head, "title", tr("LC_RESULT_EARNED"), ui::kHeadingSize, ui::kInk, true).stretch = 1;
    if (result_.earned.empty()) {
        ui::label(card, "none", tr("LC_RESULT_NONE"), ui::kTextSize, ui::kMuted, true);
        return;
    }
    ui::label(head, "points",
              texts::tr_fill("LC_RESULT_EARNED_POINTS", {{"points", texts::count(result_.earned_points)}}),
              ui::kHeadingSize, ui::kGood, false, HAlign::Right);
    for (const DiveResult::Earned& e : result_.earned) {
        auto& line = ui::card(card, e.id, false);
        line.cross_align = engine::Align::center;
        line.padding = {16, 10, 16, 10};
        line.spacing = 16;
        line.color = ui::Color{0.8f, 0.9f, 1.0f, 0.9f};
        ui::picture(line, "medal", "front/icons/medal.png", {48, 48});
        auto& words = ui::column(line, "words", 2);
        words.stretch = 1;
        const bool named = e.number > 0;
        ui::label(words, "name", named ? tr(front::achievement_name_key(e.number)) : e.id, ui::kTextSize,
                  ui::kGold, true);
        if (named)
            ui::label(words, "desc", tr(front::achievement_desc_key(e.number)), ui::kSmallSize, ui::kMuted,
                      true);
        ui::label(line, "points", texts::tr_fill("LC_ACHIV_POINTS", {{"points", texts::count(e.points)}}),
                  ui::kTextSize, ui::kGood, false, HAlign::Right);
        // Reached with the keys, so a pad scrolls a long list.
        line.focusable = true;
    }
}

void GameOver::process(double delta) {
    front::Screen::process(delta);
    place_actions();
}

void GameOver::place_actions() {
    auto* bar = ui().get_node_as<engine::Frame>("actions");
    if (!bar) return;
    // Above the message bar, whose height a phone's long notice may change.
    bar->offset_min.y = -(message_bar() + kActionsHeight);
    bar->offset_max.y = -message_bar();
    // The buttons share a phone's narrow bar rather than run off its sides.
    auto* row = bar->get_node_as<engine::Box>("row");
    if (!row || !(bar->size.x > 0)) return;
    std::vector<engine::Widget*> buttons;
    for (const auto& c : row->children())
        if (auto* w = dynamic_cast<engine::Widget*>(c.get()); w && w->visible) buttons.push_back(w);
    if (buttons.empty()) return;
    const double n = static_cast<double>(buttons.size());
    const double share = (bar->size.x - row->padding.horizontal() - row->spacing * (n - 1)) / n;
    for (engine::Widget* b : buttons) b->min_size.x = std::clamp(share, 0.0, kButtonWidth);
}

void GameOver::build_actions() {
    // The content's room ends above the bar.
    foot_room = kActionsHeight;
    auto& bar = ui().emplace_child<engine::Frame>("actions");
    bar.anchor_min = {0, 1};
    bar.anchor_max = {1, 1};
    bar.offset_min = {16, -(kMessageBar + kActionsHeight)};
    bar.offset_max = {-16, -kMessageBar};
    bar.max_size = {kContentWidth, 1e9};
    bar.fill_children = true;
    auto& row = ui::row(bar, "row", 18);
    row.padding = {8, 10, 8, 10};
    row.main_align = engine::Align::center;

    engine::TextButton* first = nullptr;
    if (result_.next_day) {
        auto& next = ui::button(
            row, "next", tr("LC_RESULT_NEXT"), [this] { _on_next_pressed(); }, ui::Kind::strong);
        next.min_size.x = kButtonWidth;
        first = &next;
    }
    auto& again = ui::button(
        row, "again", tr("LC_RESULT_AGAIN"), [this] { _on_again_pressed(); },
        first ? ui::Kind::normal : ui::Kind::strong);
    again.min_size.x = kButtonWidth;
    if (!first) first = &again;
    auto& menu = ui::button(
        row, "menu", tr("LC_RESULT_MENU"), [this] { _on_menu_pressed(); }, ui::Kind::quiet);
    menu.min_size.x = kButtonWidth;
    first->start_focus();
    engine::layout_tree(bar);
    place_actions();
}

void GameOver::dive(int day) {
    if (!engine::PrefabRegistry::shared().has("game/game")) {
        say(tr("LC_DAYS_NO_DIVE"), true);
        return;
    }
    start_dive(day);
}

void GameOver::_on_next_pressed() {
    if (result_.next_day) dive(*result_.next_day);
}

void GameOver::_on_again_pressed() {
    dive(result_.day);
}

void GameOver::_on_menu_pressed() {
    front::go(*this, "front/menu");
}

void GameOver::inspect(nlohmann::ordered_json& f) const {
    f["status"] = result_.status;
    const auto* sting = get_node_as<engine::SoundPlayer>("sting");
    f["sting"] = sting ? sting->stream() : "";
    f["day"] = result_.day;
    f["next_day"] = result_.next_day ? nlohmann::ordered_json(*result_.next_day) : nlohmann::ordered_json();
    f["credited"] = result_.credited;
    if (result_.finds) {
        f["finds"] = {{"star_fish", result_.finds->star_fish},
                      {"shell", result_.finds->shell},
                      {"pearl", result_.finds->pearl},
                      {"shest", result_.finds->shest}};
    } else {
        f["finds"] = nullptr;
    }
    auto earned = nlohmann::ordered_json::array();
    for (const DiveResult::Earned& e : result_.earned) earned.push_back(e.id);
    f["earned"] = std::move(earned);
    f["earned_points"] = result_.earned_points;
    f["changed"] = result_.changed;
}

void register_game_over_prefab() {
    engine::PrefabRegistry::shared().add(GameOver::kPrefab, [] { return std::make_unique<GameOver>(); });
}
