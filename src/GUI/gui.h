#pragma once
// The HUD `GUI`: the dive scene's screen layer. It lays itself out for the screen, switches between the
// cutscene, rules and play views with the dive phase, shows the readouts of play, answers the player's
// buttons, keys and mouse, and plays the HUD's sounds. Its notices tell the diver what the player asked
// for; its dive command sends the diver under water or up to the surface.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "engine/animation.h"
#include "engine/canvas.h"
#include "engine/handle.h"
#include "engine/inspect.h"
#include "engine/signal.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/timer.h"
#include "engine/widgets.h"
#include "global/dive_context.h"

class GUI : public engine::ScreenLayer, public engine::Inspectable, public HudPort, public DivePart {
  public:
    /// The margin of the layout, in ui pixels.
    static constexpr double offset_screen = 20;
    /// The side of one cell of the button panel's grid.
    static constexpr double kCell = 130;
    /// Within this distance of the boat the bandage button is the health box: its face shows one and a
    /// press uses one.
    static constexpr int kHealthBoxReach = 450;

    GUI();

    // The notices the diver follows (heath_exp, meat_down, anchor_down, network_down, water_diving)
    // come with HudPort, the face the dive's other parts see of the HUD.

    // --- views (one per phase) ---
    /// Applies the view of phase `s` once per phase value.
    void sp(int s);
    /// Closes the rules panel and starts play: the play view, the diver under water, `start_game`.
    void off_rules();
    /// The rules panel is open: it takes every key and touch until it is closed.
    bool rules_open() const;
    /// How the rules are played here, for the rules panel: the keys as they are bound now on a desktop,
    /// the gestures on a touch screen.
    static std::string controls_text();

    // --- the info line ---
    /// A message for 10 s, or with "" the status line (or, while a message shows, an empty line).
    void infoviev(const std::string& message) override;
    /// Tints the info line (a red message is shown, then tinted).
    void tint_info(engine::Color color) override;
    /// The info line's label and the speaker's portrait beside it (the dialog typewriter writes there).
    engine::Label* info_line() const { return info_.get(); }
    engine::Sprite* portrait() const { return foto_.get(); }
    /// The end of the message time.
    void _on_Tim2_timeout();

    // --- the button panel ---
    /// Places the five buttons on the panel's grid for the panel at the left ("right") or the right
    /// ("left") edge of the screen; the same arrangement again changes nothing.
    void but_panel_selector(const std::string& direction);
    /// Moves the button panel away from a dragging thumb at this screen point.
    void touch_drag_rule(engine::Vec2 screen_point);

    // --- player commands ---
    void _on_bandage_pressed();
    void _on_meat_pressed();
    void _on_network_pressed();
    void _on_anchor_pressed();
    /// The dive command: dive from the surface or surface, then rest the dive button.
    void _on_diving_pressed() override;
    /// The exit at the boat.
    void _on_o2life_pressed();
    /// The skip control of the cutscenes.
    void _on_skip_pressed();
    /// The dive button's rest is over.
    void _on_Tim_timeout();

    // --- sounds ---
    /// Cue 1 to 6 on the coin panel's player (with the sound setting on).
    void audio_play(int stat);
    /// The oxygen warning on (1) or off (0).
    void audio_oxy_war(int stat);
    /// Music off (0), the day theme (1) or the bleeding theme (2), started after a 0.5 s delay.
    void audio_back(int stat);
    /// The splash of diving (1) or surfacing (0).
    void audio_water(int stat);
    /// The music's start delay is over.
    void _on_tim_timeout();
    /// The music setting was switched: off stops the music at once; on again starts the theme of the
    /// moment in play, from its start after the 0.5 s delay.
    void music_switched(bool on);

    // --- own state, fresh with every dive scene ---
    /// The diver's distance to the boat, rounded; unset until the first play tick.
    std::optional<int> distantion_to_ship;
    int memsp = -1;
    double old_coin = 0;
    bool sound_shark = true;
    bool message_visible = false;
    std::string direction_old;
    int d_aud = 0;
    int b_aud = 0;
    int e_aud = 0;

    void ready() override;
    void process(double delta) override;
    void input(const engine::InputEvent& event) override;
    void inspect(nlohmann::ordered_json& fields) const override;

    /// The layout's size in ui pixels (W and H of the layout rules).
    engine::Vec2 layout_size() const { return ui_size_; }
    /// Screen pixels per ui pixel.
    double layout_scale() const { return scale_; }

  private:
    void build();
    /// Sizes and places what build() made from the layout table (gui.cpp).
    void apply_layout_table();
    void start_up();
    /// Places everything for the current screen size; the views' own placements are applied again.
    void layout();
    void place(engine::Node2D& top, engine::Vec2 ui_position) const;
    void cutscene_view(int s);
    void play_view();
    void rules_view();
    void size_skip(engine::TextButton& skip);
    void place_text_box_for_cutscene();
    void place_text_box_for_play();
    /// The play view's text box as tall as its message needs on a phone.
    void fit_play_text();
    void place_panel(bool at_left);
    /// Lays the rules panel out at this size: as designed at its own size, else to fill a phone.
    void arrange_rules(engine::Vec2 panel);
    void readouts();
    void read_health();
    void read_oxygen();
    /// The oxygen bar and its caption, without the warning; the rounded oxygen.
    double show_oxygen();
    /// What play shows before its first tick: the bars, the coins, the clock, the distance and the status
    /// line, all without a sound.
    void show_readouts();
    void read_coins();
    void read_time();
    void read_distance();
    void read_sharks();
    void read_dive_button();
    void read_items();
    void show_status_line();
    /// The catalogue's text for a key given as a literal, kept between ticks until the texts change
    /// (the readouts ask for theirs every tick).
    const std::string& text(const char* key);
    void clear_info_line();
    void update_debug_panel();
    bool shown(const engine::Node2D* node) const { return node != nullptr && node->visible; }
    void on_key_event();
    void on_mouse_button_event();

    std::deque<std::pair<const char*, std::string>> texts_;  // a deque: what text() hands out stays put
    std::uint64_t texts_generation_ = 0;
    double time_shown_ = -1;  // the whole second the clock's text was made for, under these texts
    std::uint64_t time_generation_ = 0;
    std::string time_text_;
    engine::Handle<engine::Widget> lifeando2_, coin_, time_, but_panel_, infotext_, rules_, debag_info_;
    engine::Handle<engine::ProgressBar> plife_, po2_;
    engine::Handle<engine::Label> plife_caption_, po2_caption_, distokat_, shark_kol_, infocoin_, infotime_,
        infotime2_, info_, debag_text_;
    engine::Handle<engine::Panel> dis_back_, back_color_;
    engine::Handle<engine::Sprite> arrow_, foto_;
    engine::Handle<engine::ImageButton> o2life_, bandage_, diving_, meat_, anchor_, network_;
    engine::Handle<engine::Label> bandage_kol_, meat_kol_, anchor_kol_, network_kol_;
    engine::Handle<engine::TextButton> skip_, rules_ok_;
    engine::Handle<engine::AnimationPlayer> coin_anim_;
    engine::Handle<engine::SoundPlayer> cue_player_, oxy_war_player_, music_player_, water_player_;
    engine::Handle<engine::Timer> dive_timer_, message_timer_, music_timer_;

    enum class TextBox { Start, Cutscene, Play };
    TextBox text_box_ = TextBox::Start;
    bool panel_at_left_ = false;
    double scale_ = 1.0;
    engine::Vec2 ui_size_{1280, 720};
    engine::Vec2 laid_out_for_{0, 0};
};
