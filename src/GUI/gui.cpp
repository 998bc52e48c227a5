// The HUD's elements, its start-up, its layout for the screen and its three phase views.
#include "GUI/gui.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "GUI/hud_assets.h"
#include "engine/device.h"
#include "engine/focus.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/scroll_list.h"
#include "global/action_bindings.h"
#include "global/global.h"
#include "global/text.h"

namespace {

using engine::Color;
using engine::HAlign;
using engine::VAlign;
using engine::Vec2;

constexpr Color kTextShadow{0, 0, 0, 0.6f};
constexpr Color kPanelColor{0.02f, 0.1f, 0.18f, 0.55f};

// Sizes of the HUD's parts in ui pixels.
constexpr Vec2 kStatusSize{270, 190};
constexpr Vec2 kCoinSize{150, 44};
constexpr Vec2 kTimeSize{150, 96};
constexpr Vec2 kButtonSize{120, 120};
constexpr Vec2 kPanelSize{2 * GUI::kCell + kButtonSize.x, GUI::kCell + kButtonSize.y};
constexpr Vec2 kRulesSize{780, 650};
// The HUD's screen layer, and the one above the pause button's (40) that the rules panel takes where it
// covers that button.
constexpr int kLayer = 1;
constexpr int kAbovePauseButton = 45;
// The widest the rules panel grows on a phone.
constexpr double kRulesWideWidth = 1160;
constexpr double kRuleRow = 52;
constexpr double kRulesTop = 76;
constexpr Vec2 kSkipSize{170, 56};
constexpr double kSkipIconRoom = 36;
constexpr Vec2 kPortraitSize{200, 200};
constexpr double kPlayTextHeight = 40;
constexpr double kPlayTextMost = 72;
constexpr Vec2 kBarSize{246, 32};
constexpr double kOffset = GUI::offset_screen;
// The HUD's pictures are drawn at twice their size in ui pixels, so they stay sharp on big screens.
constexpr Vec2 kArt{0.5, 0.5};

// Where the HUD's parts stand: one row per placed node, by its path under the HUD. build() makes the
// nodes and then walks the table for their places and sizes; layout() walks it again for the panels
// held at a corner of the screen.
enum class Anchor {
    Parent,    // the node's top left at `offset` in its parent
    TopLeft,   // the node's top left `offset` in from the screen's top left corner
    TopRight,  // the node's top right `offset` in from the screen's top right corner
    View,      // placed by the views and the layout (the button panel, its buttons, the text box, the
               // skip control, the rules panel): only the size comes from here
};

struct LayoutRow {
    const char* path;
    Anchor anchor;
    Vec2 offset;
    Vec2 size;  // a widget's box, or the size a picture is drawn at; (0, 0) leaves it as it is
};

// clang-format off
constexpr LayoutRow kLayout[] = {
    // path                        anchor            offset                                   size
    {"lifeando2",                  Anchor::TopLeft,  {kOffset, kOffset},                      kStatusSize},
    {"lifeando2/plife",            Anchor::Parent,   {12, 12},                                kBarSize},
    {"lifeando2/plife/caption",    Anchor::Parent,   {0, 0},                                  kBarSize},
    {"lifeando2/po2",              Anchor::Parent,   {12, 52},                                kBarSize},
    {"lifeando2/po2/caption",      Anchor::Parent,   {0, 0},                                  kBarSize},
    {"lifeando2/dis_back",         Anchor::Parent,   {130, 96},                               {134, 82}},
    {"lifeando2/distokat",         Anchor::Parent,   {130, 96},                               {134, 34}},
    {"lifeando2/distokat/arrow",   Anchor::Parent,   {67, 60},                                {112, 56}},
    {"lifeando2/o2life",           Anchor::Parent,   {12, 92},                                {86, 86}},
    // The count of the sharks hunting stands beside the badge, clear of its rim.
    {"lifeando2/shark_kol",        Anchor::Parent,   {95, 92},                                {35, 86}},
    {"coin",                       Anchor::TopRight, {kOffset, kOffset},                      kCoinSize},
    {"coin/icon",                  Anchor::Parent,   {22, 22},                                {64, 64}},
    {"coin/infocoin",              Anchor::Parent,   {44, 0},                                 {100, 44}},
    {"time",                       Anchor::TopRight, {kOffset, kOffset + 50},                 kTimeSize},
    {"time/back_color",            Anchor::Parent,   {0, 0},                                  kTimeSize},
    {"time/infotime",              Anchor::Parent,   {6, 4},                                  {138, 44}},
    {"time/infotime2",             Anchor::Parent,   {6, 48},                                 {138, 44}},
    {"but_panel",                  Anchor::View,     {},                                      kPanelSize},
    {"but_panel/bandage",          Anchor::View,     {},                                      kButtonSize},
    {"but_panel/bandage/kol",      Anchor::Parent,   {52, 78},                                {62, 36}},
    {"but_panel/meat",             Anchor::View,     {},                                      kButtonSize},
    {"but_panel/meat/kol",         Anchor::Parent,   {52, 78},                                {62, 36}},
    {"but_panel/diving",           Anchor::View,     {},                                      kButtonSize},
    {"but_panel/network",          Anchor::View,     {},                                      kButtonSize},
    {"but_panel/network/kol",      Anchor::Parent,   {52, 78},                                {62, 36}},
    {"but_panel/anchor",           Anchor::View,     {},                                      kButtonSize},
    {"but_panel/anchor/kol",       Anchor::Parent,   {52, 78},                                {62, 36}},
    {"infotext/foto",              Anchor::View,     {},                                      kPortraitSize * 2},
    {"skip",                       Anchor::View,     {},                                      kSkipSize},
    {"skip/icon",                  Anchor::Parent,   {kSkipSize.x - 24, kSkipSize.y / 2},     {48, 48}},
    {"debag_info",                 Anchor::TopLeft,  {kOffset, kOffset + kStatusSize.y + 10}, {330, 130}},
    {"debag_info/text",            Anchor::Parent,   {8, 6},                                  {314, 118}},
    {"rules",                      Anchor::View,     {},                                      kRulesSize},
    {"rules/ok",                   Anchor::View,     {},                                      {220, 56}},
};
// clang-format on

template <class T, class... A>
T& add(engine::Node& parent, A&&... args) {
    return parent.emplace_child<T>(std::forward<A>(args)...);
}

// A label placed by the layout table.
engine::Label& add_label(engine::Node& parent, std::string name, int font, HAlign h, VAlign v) {
    auto& l = add<engine::Label>(parent, std::move(name));
    l.font_size = font;
    l.h_align = h;
    l.v_align = v;
    l.shadow_color = kTextShadow;
    return l;
}

engine::ImageButton& add_button(engine::Node& parent, std::string name, const char* face) {
    auto& b = add<engine::ImageButton>(parent, std::move(name));
    b.texture_normal = face;
    b.consume_press = true;
    return b;
}

// The count in the lower right corner of an item button.
engine::Label& add_count(engine::ImageButton& button) {
    return add_label(button, "kol", 24, HAlign::Right, VAlign::Bottom);
}

engine::ProgressBar& add_bar(engine::Node& parent, std::string name, const char* fill,
                             engine::Handle<engine::Label>& caption) {
    auto& bar = add<engine::ProgressBar>(parent, std::move(name));
    bar.back_texture = hud::kBarBack;
    bar.fill_texture = fill;
    auto& c = add_label(bar, "caption", 20, HAlign::Center, VAlign::Center);
    caption = c.handle<engine::Label>();
    return bar;
}

engine::Timer& add_timer(engine::Node& parent, std::string name, double seconds) {
    auto& t = add<engine::Timer>(parent, std::move(name));
    t.wait_time = seconds;
    t.one_shot = true;
    return t;
}

// Tells of every change of a setting as it happens, the dive paused or not: the music is switched in
// the pause menu, while the HUD itself stands still.
class SettingFollower : public engine::Node {
  public:
    SettingFollower(bool Global::*setting, std::function<void(bool)> changed)
        : engine::Node("follow"), setting_(setting), last_(global.*setting), changed_(std::move(changed)) {
        pause_mode = engine::PauseMode::process;
    }
    void process(double) override {
        const bool now = global.*setting_;
        if (now == last_) return;
        last_ = now;
        if (changed_) changed_(now);
    }

  private:
    bool Global::*setting_;
    bool last_;
    std::function<void(bool)> changed_;
};

}  // namespace

GUI::GUI() : engine::ScreenLayer("GUI") {
    build();
}

void GUI::build() {
    // Status panel, top left: health, oxygen, the distance to the boat and the shark alarm.
    auto& status = add<engine::Panel>(*this, "lifeando2");
    status.texture = hud::kPanel;
    status.color = kPanelColor;
    lifeando2_ = status.handle<engine::Widget>();
    plife_ = add_bar(status, "plife", hud::kBarLife, plife_caption_).handle<engine::ProgressBar>();
    po2_ = add_bar(status, "po2", hud::kBarOxygen, po2_caption_).handle<engine::ProgressBar>();
    auto& dis_back = add<engine::Panel>(status, "dis_back");
    dis_back.texture = hud::kDistancePanel;
    dis_back.color = kPanelColor;
    dis_back_ = dis_back.handle<engine::Panel>();
    auto& distokat = add_label(status, "distokat", 22, HAlign::Center, VAlign::Center);
    distokat.shrink_to_fit = true;  // "Boot: 250 m"
    distokat.min_font_size = 16;
    distokat_ = distokat.handle<engine::Label>();
    auto& arrow = add<engine::Sprite>(distokat, "arrow", hud::kArrow);
    arrow.scale = kArt;
    arrow_ = arrow.handle<engine::Sprite>();
    auto& o2life = add_button(status, "o2life", hud::kFaceSharkInfo);
    o2life.pressed.connect(*this, [this] { _on_o2life_pressed(); });
    o2life_ = o2life.handle<engine::ImageButton>();
    shark_kol_ = add_label(status, "shark_kol", 26, HAlign::Center, VAlign::Center).handle<engine::Label>();
    auto& oxy_war = add<engine::SoundPlayer>(status);
    oxy_war.set_name("audio_oxy_war");
    oxy_war.load(hud::kOxygenWarning);
    oxy_war.loop = true;  // it goes on for as long as the air is low
    oxy_war_player_ = oxy_war.handle<engine::SoundPlayer>();

    // Coin panel, top right: the coins carried, their animations and the cue player.
    auto& coin = add<engine::Panel>(*this, "coin");
    coin.texture = hud::kCoinPanel;
    coin.color = kPanelColor;
    coin_ = coin.handle<engine::Widget>();
    auto& icon = add<engine::Sprite>(coin, "icon", hud::kCoinIcon);
    icon.scale = kArt;
    infocoin_ = add_label(coin, "infocoin", 24, HAlign::Left, VAlign::Center).handle<engine::Label>();
    auto& anim = add<engine::AnimationPlayer>(coin, "Anim");
    anim.load(hud::kCoinAnimations);
    coin_anim_ = anim.handle<engine::AnimationPlayer>();
    auto& cue = add<engine::SoundPlayer>(coin);
    cue.set_name("audio");
    cue_player_ = cue.handle<engine::SoundPlayer>();

    // Time panel beneath it: the play time, the day's best time and the tinted background.
    auto& time = add<engine::Panel>(*this, "time");
    time.texture = hud::kTimePanel;
    time.color = kPanelColor;
    time_ = time.handle<engine::Widget>();
    auto& back = add<engine::Panel>(time, "back_color");
    back.color = Color::white();
    back.tint = Color{0, 1, 0, 0.1f};
    back_color_ = back.handle<engine::Panel>();
    infotime_ = add_label(time, "infotime", 18, HAlign::Center, VAlign::Center).handle<engine::Label>();
    infotime2_ = add_label(time, "infotime2", 18, HAlign::Center, VAlign::Center).handle<engine::Label>();

    // Button panel: five item buttons on a grid of 130 px cells.
    auto& panel = add<engine::Widget>(*this, "but_panel");
    but_panel_ = panel.handle<engine::Widget>();
    auto& bandage = add_button(panel, "bandage", hud::kFaceButton);
    bandage.pressed.connect(*this, [this] { _on_bandage_pressed(); });
    bandage_kol_ = add_count(bandage).handle<engine::Label>();
    bandage.hide();
    bandage_ = bandage.handle<engine::ImageButton>();
    auto& meat = add_button(panel, "meat", hud::kFaceMeat);
    meat.pressed.connect(*this, [this] { _on_meat_pressed(); });
    meat_kol_ = add_count(meat).handle<engine::Label>();
    meat.hide();
    meat_ = meat.handle<engine::ImageButton>();
    auto& diving = add_button(panel, "diving", hud::kFaceDiving);
    diving.pressed.connect(*this, [this] { _on_diving_pressed(); });
    auto& tim = add_timer(diving, "Tim", 1.5);
    tim.timeout.connect(*this, [this] { _on_Tim_timeout(); });
    dive_timer_ = tim.handle<engine::Timer>();
    diving_ = diving.handle<engine::ImageButton>();
    auto& network = add_button(panel, "network", hud::kFaceNetwork);
    network.pressed.connect(*this, [this] { _on_network_pressed(); });
    network_kol_ = add_count(network).handle<engine::Label>();
    network.hide();
    network_ = network.handle<engine::ImageButton>();
    auto& anchor = add_button(panel, "anchor", hud::kFaceAnchor);
    anchor.pressed.connect(*this, [this] { _on_anchor_pressed(); });
    anchor_kol_ = add_count(anchor).handle<engine::Label>();
    anchor.hide();
    anchor_ = anchor.handle<engine::ImageButton>();

    // Text box: the typed dialog in the cutscenes, the info line in play.
    auto& box = add<engine::Panel>(*this, "infotext");
    box.color = kPanelColor;
    infotext_ = box.handle<engine::Widget>();
    auto& foto = add<engine::Sprite>(box, "foto", hud::kPortraitSkipper);
    foto.centered = false;
    foto.scale = kArt;
    foto_ = foto.handle<engine::Sprite>();
    auto& info = add_label(box, "info", 24, HAlign::Left, VAlign::Top);
    info.wrap = true;
    // Every message fits its box, in every language and at every ui scale: a long one in smaller letters.
    info.shrink_to_fit = true;
    info.min_font_size = 11;
    info_ = info.handle<engine::Label>();
    auto& tim2 = add_timer(box, "Tim2", 10.0);
    tim2.timeout.connect(*this, [this] { _on_Tim2_timeout(); });
    message_timer_ = tim2.handle<engine::Timer>();

    // Skip control of the cutscenes.
    auto& skip = add<engine::TextButton>(*this, "skip");
    skip.font_size = 22;
    skip.consume_press = true;
    skip.color = Color::from_rgba8(10, 60, 90, 220);
    skip.pressed_color = Color::from_rgba8(5, 35, 55, 240);
    auto& skip_icon = add<engine::Sprite>(skip, "icon", hud::kSkipIcon);
    skip_icon.scale = kArt;
    skip.pressed.connect(*this, [this] { _on_skip_pressed(); });
    skip_ = skip.handle<engine::TextButton>();

    // Debug panel (taken away at start-up unless the debug setting is on).
    auto& debug = add<engine::Panel>(*this, "debag_info");
    debug.color = Color{0, 0, 0, 0.6f};
    debag_text_ = add_label(debug, "text", 14, HAlign::Left, VAlign::Top).handle<engine::Label>();
    debag_info_ = debug.handle<engine::Widget>();

    // Rules panel: the rules, how to play them on this device and the button that closes it and starts
    // play. Modal: nothing beneath it takes a touch or a key while it is open, and its button holds the
    // focus, so Enter, Space and a pad's A close it as a click does.
    auto& rules = add<engine::Panel>(*this, "rules");
    rules.texture = hud::kRulesPanel;
    rules.color = Color{0.02f, 0.12f, 0.2f, 0.92f};
    rules.modal = true;
    add_label(rules, "title", 30, HAlign::Center, VAlign::Center);
    // The rules in a list that scrolls where the screen is too short for all of them (a phone).
    auto& list = add<engine::ScrollList>(rules, "list");
    auto& lines = list.set_content(std::make_unique<engine::Widget>("lines"));
    for (int i = 0; i < 8; ++i) {
        auto& icon_i = add<engine::Sprite>(lines, "icon" + std::to_string(i + 1), hud::kRuleIcons[i]);
        icon_i.scale = {0.19, 0.19};
        icon_i.set_texture_size(kButtonSize * 2);
        auto& line = add_label(lines, "rule" + std::to_string(i + 1), 18, HAlign::Left, VAlign::Center);
        line.wrap = true;
        line.shrink_to_fit = true;
        line.min_font_size = 12;
    }
    auto& controls = add_label(rules, "controls", 17, HAlign::Center, VAlign::Center);
    controls.wrap = true;
    controls.shrink_to_fit = true;
    controls.min_font_size = 11;
    controls.tint = Color{1.0f, 0.9f, 0.6f, 1};
    auto& ok = add<engine::TextButton>(rules, "ok");
    ok.font_size = 24;
    ok.consume_press = true;
    ok.pressed.connect(*this, [this] { off_rules(); });
    rules_ok_ = ok.handle<engine::TextButton>();
    auto& scope = add<engine::FocusScope>(rules, "focus");
    scope.back_action.clear();  // Escape pauses the dive, as it does in play
    rules.hide();
    rules_ = rules.handle<engine::Widget>();

    // Until a view shows them: the status panels, the buttons and the skip control.
    for (engine::Node2D* n : {static_cast<engine::Node2D*>(&status), static_cast<engine::Node2D*>(&coin),
                              static_cast<engine::Node2D*>(&time), static_cast<engine::Node2D*>(&panel),
                              static_cast<engine::Node2D*>(&skip)})
        n->hide();

    // Music with its start delay, and the splashes.
    auto& music = add<engine::SoundPlayer>(*this);
    music.set_name("audio_back");
    music.loop = true;
    music_player_ = music.handle<engine::SoundPlayer>();
    auto& delay = add_timer(music, "tim", 0.5);
    delay.timeout.connect(*this, [this] { _on_tim_timeout(); });
    music_timer_ = delay.handle<engine::Timer>();
    add<SettingFollower>(music, &Global::set_music, [this](bool on) { music_switched(on); });
    auto& water = add<engine::SoundPlayer>(*this);
    water.set_name("audio_water");
    water_player_ = water.handle<engine::SoundPlayer>();

    apply_layout_table();
}

void GUI::apply_layout_table() {
    for (const LayoutRow& row : kLayout) {
        engine::Node* n = get_node(row.path);
        const bool sized = row.size != Vec2{0, 0};
        if (auto* w = dynamic_cast<engine::Widget*>(n)) {
            if (sized) w->size = row.size;
        } else if (auto* s = dynamic_cast<engine::Sprite*>(n)) {
            if (sized) s->set_texture_size(row.size);
        }
        if (row.anchor == Anchor::Parent)
            if (engine::Node2D* n2 = n ? n->as_node2d() : nullptr) n2->position = row.offset;
    }
}

void GUI::ready() {
    start_up();
}

void GUI::start_up() {
    if (!global.set_debag_info) {
        if (auto* d = debag_info_.get()) {
            d->hide();  // not drawn in the frame before it goes (a pause before the first tick)
            d->queue_free();
        }
    }
    looks_rng().seed_from_clock();  // the coin cue's choice draws from it
    global.screen_detect();
    layout();
    if (auto* rules = rules_.get()) rules->hide();

    // Texts that stay for the dive.
    if (auto* r = rules_.get()) {
        r->get_node_as<engine::Label>("title")->text = tr("LC_RULES_TITLE");
        for (int i = 1; i <= 8; ++i)
            r->get_node_as<engine::Label>("list/lines/rule" + std::to_string(i))->text =
                tr("LC_RULES_" + std::to_string(i));
    }
    if (auto* ok = rules_ok_.get()) ok->text = tr("LC_RULES_OK");

    // The best time of the day being played.
    double best = 0;
    if (global.self_data) {
        const Profile& p = *global.self_data;
        const double times[] = {p.rec_day0_time, p.rec_day1_time, p.rec_day2_time, p.rec_day3_time,
                                p.rec_day4_time, p.rec_day5_time, p.rec_day6_time, p.rec_day7_time,
                                p.rec_day8_time, p.rec_day9_time};
        if (global.sp_day_change >= 0 && global.sp_day_change <= 9) best = times[global.sp_day_change];
    }
    if (auto* l = infotime2_.get())
        l->text = tr("LC_MENU_SP12") + "\n" + (best == 0 ? std::string("-") : global.time_convert(best));

    // The panel starts at the bottom right, where the desktop keeps it, arranged for that edge; no
    // arrangement is remembered until the first drag asks for one.
    place_panel(false);
    but_panel_selector("left");
    direction_old.clear();

    // The view the first tick would apply, applied now: a pause before that tick (a focus loss as the
    // dive opens) draws the HUD laid out, not as it was built.
    const int phase = global.singleplayer;
    sp(phase != 0 ? phase : intro_runs() ? 0 : 1);
    if (memsp == 1) show_readouts();
}

void GUI::place(engine::Node2D& top, Vec2 ui_position) const {
    top.position = ui_position * scale_;
    top.scale = {scale_, scale_};
}

void GUI::layout() {
    scale_ = engine::ui_scale();
    ui_size_ = engine::visible_screen_size() / scale_;
    laid_out_for_ = engine::visible_screen_size();
    const double W = ui_size_.x, H = ui_size_.y;
    // The panels held at a corner of the screen (the debug panel only while it is there).
    for (const LayoutRow& row : kLayout) {
        if (row.anchor != Anchor::TopLeft && row.anchor != Anchor::TopRight) continue;
        if (auto* e = get_node_as<engine::Node2D>(row.path)) {
            const double x = row.anchor == Anchor::TopLeft ? row.offset.x : W - row.size.x - row.offset.x;
            place(*e, {x, row.offset.y});
        }
    }
    if (auto* e = skip_.get()) place(*e, {W - e->size.x - 40, H * 1.9 / 3});
    if (auto* e = rules_.get()) {
        const Vec2 room{W - 2 * offset_screen, H - 2 * offset_screen};
        if (engine::least_text_pixels() > 0 && room.y < kRulesSize.y) {
            // A phone: the panel takes the screen, its rules in two columns when there is room for
            // them, scrolling when they are still too many; the text keeps a reader's size.
            arrange_rules({std::min(room.x, kRulesWideWidth), room.y});
            place(*e, {W / 2 - e->size.x / 2, H / 2 - e->size.y / 2});
            // It covers the corner of the pause button (front/pause.cpp), which must not show through
            // it: the HUD is drawn above that button while the panel is open (and Escape still pauses).
            layer = e->visible ? kAbovePauseButton : kLayer;
        } else {
            layer = kLayer;
            // Whole on the screen at every ui scale: where the screen is short the panel is drawn smaller.
            arrange_rules(kRulesSize);
            const double fit = std::min({1.0, room.x / e->size.x, room.y / e->size.y});
            const Vec2 drawn = e->size * fit;
            place(*e, {W / 2 - drawn.x / 2, H / 2 - drawn.y / 2});
            e->scale = {scale_ * fit, scale_ * fit};
        }
    }
    switch (text_box_) {
        case TextBox::Start:
        case TextBox::Play:
            place_text_box_for_play();
            break;
        case TextBox::Cutscene:
            place_text_box_for_cutscene();
            break;
    }
    place_panel(panel_at_left_);
}

void GUI::arrange_rules(Vec2 panel) {
    auto* e = rules_.get();
    if (e == nullptr) return;
    e->size = panel;
    auto* title = e->get_node_as<engine::Label>("title");
    auto* list = e->get_node_as<engine::ScrollList>("list");
    auto* controls = e->get_node_as<engine::Label>("controls");
    auto* ok = e->get_node_as<engine::Widget>("ok");
    if (!title || !list || !controls || !ok) return;
    const bool designed = panel == kRulesSize;
    // The title at the top, the button at the foot, how to play above it, the rules between.
    const double top = designed ? kRulesTop : 60;
    title->position = {30, designed ? 18.0 : 10.0};
    title->size = {panel.x - 60, 44};
    ok->position = {(panel.x - ok->size.x) / 2, panel.y - ok->size.y - (designed ? 20.0 : 14.0)};
    double controls_y = top + 8 * kRuleRow + 4;
    double controls_h = panel.y - 84 - controls_y;
    if (!designed) {
        controls_h = std::min(controls->content_size_for_width(panel.x - 80).y + 6, panel.y / 4);
        controls_y = ok->position.y - 6 - controls_h;
    }
    controls->position = {40, controls_y};
    controls->size = {panel.x - 80, controls_h};
    list->position = {0, top};
    list->size = {panel.x, std::max(0.0, (designed ? top + 8 * kRuleRow : controls_y - 4) - top)};
    auto& lines = list->content();
    // One column as designed, two side by side where they are at least as wide as they are there.
    const double inner = panel.x - 10;
    const int columns = !designed && inner >= 2 * (kRulesSize.x - 10) * 0.6 ? 2 : 1;
    const double column = inner / columns;
    const double text_width = designed ? kRulesSize.x - 122 : column - 122;
    double y = 0;
    for (int row = 0; row * columns < 8; ++row) {
        double height = kRuleRow;
        if (!designed) {
            for (int c = 0; c < columns && row * columns + c < 8; ++c) {
                const auto* line =
                    lines.get_node_as<engine::Label>("rule" + std::to_string(row * columns + c + 1));
                if (line) height = std::max(height, line->content_size_for_width(text_width).y + 8);
            }
        }
        for (int c = 0; c < columns && row * columns + c < 8; ++c) {
            const std::string n = std::to_string(row * columns + c + 1);
            const double x = c * column;
            if (auto* icon = lines.get_node_as<engine::Sprite>("icon" + n))
                icon->position = {x + 58, y + height / 2};
            if (auto* line = lines.get_node_as<engine::Label>("rule" + n)) {
                line->position = {x + 92, y};
                line->size = {text_width, height - 4};
            }
        }
        y += height;
    }
    lines.min_size = {0, y};
}

void GUI::place_panel(bool at_left) {
    panel_at_left_ = at_left;
    auto* panel = but_panel_.get();
    if (panel == nullptr) return;
    const double x = at_left ? offset_screen : ui_size_.x - (panel->size.x + offset_screen);
    place(*panel, {x, ui_size_.y - panel->size.y - offset_screen});
}

void GUI::place_text_box_for_cutscene() {
    auto* box = infotext_.get();
    auto* info = info_.get();
    if (box == nullptr || info == nullptr) return;
    const double W = ui_size_.x, H = ui_size_.y;
    place(*box, {offset_screen, H * 1.8 / 3});
    box->size = {W - 40, H - H * 1.8 / 3 - 20};
    // The portrait at the left, the text beside it; where the box is short (a phone) the portrait is
    // drawn smaller so that it stays inside it.
    const double fit = std::clamp((box->size.y - 20) / kPortraitSize.y, 0.5, 1.0);
    const double text_x = kPortraitSize.x * fit + 40;
    if (auto* foto = foto_.get()) {
        foto->scale = kArt * fit;
        foto->position = {20, std::max(10.0, (box->size.y - kPortraitSize.y * fit) / 2)};
    }
    info->position = {text_x, 18};
    // Clear of the skip control, which stands in the box's upper right corner.
    const double skip_left = W - (skip_ ? skip_->size.x : 0.0) - 40;
    info->size = {std::max(100.0, skip_left - 20 - offset_screen - text_x), box->size.y - 30};
}

void GUI::place_text_box_for_play() {
    auto* box = infotext_.get();
    auto* info = info_.get();
    if (box == nullptr || info == nullptr) return;
    place(*box, {310, 20});
    box->size = {ui_size_.x - 460 - 40, kPlayTextHeight};
    info->position = {8, 0};
    info->size = {box->size.x - 16, kPlayTextHeight};
    fit_play_text();
}

void GUI::fit_play_text() {
    auto* box = infotext_.get();
    auto* info = info_.get();
    if (box == nullptr || info == nullptr || text_box_ == TextBox::Cutscene) return;
    // A phone's letters do not shrink below a reader's size, so there the line grows to as many as
    // three lines for a long message, between the status panel and the coins, clear of both.
    double h = kPlayTextHeight;
    if (engine::least_text_pixels() > 0 && !info->text.empty())
        h = std::clamp(info->content_size_for_width(info->size.x).y + 4, kPlayTextHeight, kPlayTextMost);
    box->size.y = h;
    info->size.y = h;
}

void GUI::sp(int s) {
    if (s == memsp) return;
    if (s == 0 || s == 2) {
        cutscene_view(s);
    } else if (s == 1) {
        const bool rules_due = global.self_data && global.self_data->rules == 0;
        if (rules_due)
            rules_view();
        else
            play_view();
    }
    memsp = s;
}

void GUI::cutscene_view(int s) {
    if (s == 2) audio_oxy_war(0);
    for (auto* e : {lifeando2_.get(), coin_.get(), time_.get(), but_panel_.get()})
        if (e) e->hide();
    if (auto* skip = skip_.get()) {
        skip->show();
        skip->text = tr("LC_GUI1");
        size_skip(*skip);
        place(*skip, {ui_size_.x - skip->size.x - 40, ui_size_.y * 1.9 / 3});
    }
    text_box_ = TextBox::Cutscene;
    place_text_box_for_cutscene();
    if (auto* info = info_.get()) {
        info->h_align = HAlign::Left;
        info->v_align = VAlign::Top;
    }
    if (auto* foto = foto_.get()) foto->show();
    if (s == 2) audio_back(0);
}

void GUI::size_skip(engine::TextButton& skip) {
    // As wide as its caption needs, with room for the icon at its right end kept on both sides, so the
    // centred caption never runs under the icon ("Überspringen").
    skip.size.x = std::max(kSkipSize.x, std::ceil(skip.content_size().x) + 2 * kSkipIconRoom);
    if (auto* icon = skip.get_node_as<engine::Sprite>("icon"))
        icon->position = {skip.size.x - 24, skip.size.y / 2};
}

void GUI::play_view() {
    for (auto* e : {lifeando2_.get(), coin_.get(), time_.get(), but_panel_.get()})
        if (e) e->show();
    if (auto* skip = skip_.get()) skip->hide();
    text_box_ = TextBox::Play;
    place_text_box_for_play();
    if (auto* info = info_.get()) {
        info->h_align = HAlign::Center;
        info->v_align = VAlign::Center;
    }
    if (auto* foto = foto_.get()) foto->hide();
}

void GUI::rules_view() {
    if (auto* r = rules_.get()) {
        if (auto* l = r->get_node_as<engine::Label>("controls")) l->text = controls_text();
        r->show();
        layout();  // a phone's panel is laid out by its texts
    }
    if (auto* box = infotext_.get()) box->hide();
    // Nothing shows that cannot be used while the panel is open: the intro's skip control did its work.
    if (auto* skip = skip_.get()) skip->hide();
    // Keys and a pad reach the panel's button at once; a finger needs no ring.
    if (auto* ok = rules_ok_.get()) ok->start_focus();
}

bool GUI::rules_open() const {
    const auto* r = rules_.get();
    return r != nullptr && r->is_visible_in_tree();
}

std::string GUI::controls_text() {
    if (engine::touch_first()) return tr("LC_RULES_TOUCH");
    // Steering: the first keys of the four directions together, then the second ones ("Up/Left/Down/Right
    // or W/A/S/D"), as they are bound now.
    const engine::Input& in = engine::Input::shared();
    const char* ways[] = {"ui_up", "ui_left", "ui_down", "ui_right"};
    std::string steer;
    for (std::size_t slot = 0; slot < 2; ++slot) {
        std::string set;
        for (const char* way : ways) {
            const auto keys = in.keys_for(way);
            if (slot >= keys.size()) {
                set.clear();
                break;
            }
            if (!set.empty()) set += "/";
            set += bindings::key_label(keys[slot]);
        }
        if (set.empty()) continue;
        if (!steer.empty()) steer += tr("LC_RULES_OR");
        steer += set;
    }
    if (steer.empty()) steer = "-";
    return texts::tr_fill("LC_RULES_KEYS", {{"steer", steer},
                                            {"dive", bindings::action_text("click_right")},
                                            {"bandage", bindings::action_text("ui_space")},
                                            {"aboard", bindings::action_text("ui_cancel")},
                                            {"pause", bindings::action_text("ui_pause")}});
}

void GUI::inspect(nlohmann::ordered_json& f) const {
    f["memsp"] = memsp;
    f["distantion_to_ship"] = distantion_to_ship ? nlohmann::ordered_json(*distantion_to_ship) : nullptr;
    f["old_coin"] = old_coin;
    f["sound_shark"] = sound_shark;
    f["message_visible"] = message_visible;
    f["direction_old"] = direction_old;
    f["d_aud"] = d_aud;
    f["b_aud"] = b_aud;
    f["e_aud"] = e_aud;
}
