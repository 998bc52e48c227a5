// The settings, on their own screen and inside the pause menu.
#include <cmath>

#include "engine/controls.h"
#include "engine/handle.h"
#include "engine/scene_tree.h"
#include "front/front_session.h"
#include "front/locale.h"
#include "front/preferences.h"
#include "front/screens.h"
#include "front/ui.h"
#include "global/global.h"
#include "global/text.h"

namespace front {
namespace {

// `name` becomes part of the path to the rows: SettingsScreen::build() looks up "sound/set_sound",
// so renaming a section breaks that lookup. Two cells of 420 with the gap of 10 take a width of
// 850.
engine::Grid& section(engine::Box& column, const std::string& name, const std::string& heading) {
    ui::label(column, name + "_heading", heading, ui::kHeadingSize, ui::kGold);
    auto& grid = column.emplace_child<engine::Grid>(name);
    grid.min_cell_width = 420;
    grid.max_columns = 2;
    grid.spacing = 10;
    return grid;
}

// A switch for a true/false setting, saved as soon as it flips.
void flag(engine::Grid& grid, const std::string& name, const char* key, bool Global::*setting) {
    // The closure keeps the pointer to the member, not a copy of the value, so one function serves
    // every plain switch. The setting is written before the save, or the file would get the old
    // value.
    ui::toggle(grid, name, tr(key), global.*setting, [setting](bool on) {
        global.*setting = on;
        save_settings_or_tell();
    });
}

// Keeps a switch showing its setting when something else changes it: F11 flips the fullscreen
// setting while the settings are open.
class Follow : public engine::Node {
  public:
    // Polls, because the setting is a plain bool that tells nobody when it changes. The switch is
    // held by handle, and process() does nothing once that handle is empty.
    Follow(engine::Toggle& shown, bool Global::*setting)
        : engine::Node("follow"), shown_(shown.handle<engine::Toggle>()), setting_(setting) {}
    void process(double) override {
        if (auto* t = shown_.get()) t->set_on(global.*setting_);
    }

  private:
    engine::Handle<engine::Toggle> shown_;
    bool Global::*setting_;
};

// Rounded, not cut: 1.15 * 100 comes out a hair under 115 in floating point and would otherwise
// read 114 %.
std::string percent_text(double scale) {
    return std::to_string(static_cast<int>(std::lround(scale * 100))) + " %";
}

}  // namespace

// Both callbacks may be empty: without `open_keys` the keys button is left out, without `rebuild`
// a new language is switched to but the texts already made stay as they are.
void build_settings(engine::Box& column, std::function<void()> rebuild, std::function<void()> open_keys) {
    engine::Grid& sound = section(column, "sound", tr("LC_SET_SOUND"));
    flag(sound, "set_sound", "LC_SET_SOUND_FX", &Global::set_sound);
    flag(sound, "set_music", "LC_SET_MUSIC", &Global::set_music);

    engine::Grid& picture = section(column, "picture", tr("LC_SET_PICTURE"));
    flag(picture, "set_effect", "LC_SET_EFFECTS", &Global::set_effect);
    flag(picture, "set_shadow", "LC_SET_SHADOWS", &Global::set_shadow);
    flag(picture, "set_blood", "LC_SET_BLOOD", &Global::set_blood);
    // Not a flag(): set_fullscreen() also passes the change on to the host's window, beyond
    // setting and saving it.
    auto& fullscreen = ui::toggle(picture, "set_fullscreen", tr("LC_SET_FULLSCREEN"), global.set_fullscreen,
                                  [](bool on) { set_fullscreen(on); });
    // A child of the switch it watches, so the two come and go together.
    fullscreen.emplace_child<Follow>(fullscreen, &Global::set_fullscreen);

    // The size of the widgets changes the layout under the finger, so it is applied once it is let go.
    auto& scale_row = ui::card(column, "ui_scale_row", false);
    scale_row.cross_align = engine::Align::center;
    scale_row.padding = {16, 8, 16, 8};
    ui::label(scale_row, "caption", tr("LC_SET_UI_SCALE"), ui::kTextSize).min_size = {220, 0};
    auto& slider = scale_row.emplace_child<engine::Slider>("ui_scale");
    slider.min_value = kUiScaleMin;
    slider.max_value = kUiScaleMax;
    slider.step = 0.05;
    // Set before the handlers below are connected, so showing the stored size neither rewrites the
    // label nor applies the preference again.
    slider.set_value(preferences().ui_scale, false);
    slider.stretch = 1;
    slider.min_size.y = ui::kRowHeight;  // a finger's height to hold, whatever its track's
    auto& value = ui::label(scale_row, "value", percent_text(preferences().ui_scale), ui::kTextSize,
                            ui::kGold, false, engine::HAlign::Right);
    value.min_size = {90, 0};
    // The label and the slider sit in the same row, so the plain pointer in the slider's closure
    // lasts as long as the row does.
    engine::Label* shown = &value;
    slider.changed.connect([shown](double v) { shown->text = percent_text(v); });
    slider.committed.connect([](double v) { set_ui_scale_preference(v); });

    engine::Grid& controls = section(column, "controls", tr("LC_SET_CONTROLS"));
    flag(controls, "set_vibrate", "LC_SET_VIBRATE", &Global::set_vibrate);
    flag(controls, "set_joy_auto", "LC_SET_JOY_AUTO", &Global::set_joy_auto);
    flag(controls, "set_joy_hide", "LC_SET_JOY_HIDE", &Global::set_joy_hide);
    if (open_keys) ui::button(controls, "keys", tr("LC_SET_KEYS"), std::move(open_keys));

    engine::Grid& language = section(column, "language", tr("LC_SET_LANGUAGE"));
    auto& lang = language.emplace_child<engine::Choice>("set_locale");
    lang.min_size = {0, ui::kRowHeight};
    const std::vector<LocaleInfo> locales = available_locales();
    const std::string now = current_locale();
    // Options are added in the order of `locales`, so an option's index is also the index of its
    // code. When the current language is not in the list, the choice keeps its default index.
    for (std::size_t i = 0; i < locales.size(); ++i) {
        lang.options.push_back(locales[i].name);
        if (locales[i].code == now) lang.index = static_cast<int>(i);
    }
    // Takes its own copy of the list, since the local one ends with this function and the index
    // must keep meaning the same language. The language is switched before `rebuild` runs, so the
    // new texts are made in it.
    lang.changed.connect([locales, rebuild = std::move(rebuild)](int i) {
        switch_locale(locales[static_cast<std::size_t>(i)].code);
        if (rebuild) rebuild();
    });

    engine::Grid& other = section(column, "other", tr("LC_SET_OTHER"));
    flag(other, "set_debag_info", "LC_SET_DEBUG", &Global::set_debag_info);
}

SettingsScreen::SettingsScreen() : Screen("Settings", tr("LC_SET_TITLE")) {}

void SettingsScreen::build() {
    // Without a profile (from the sign-in screen) the way back is the sign-in.
    if (!signed_in()) back_to = "front/sign_in";
    // Opening this same screen again is the rebuild: every text is then fetched anew in the chosen
    // language.
    build_settings(
        body(), [this] { go(*this, "front/settings"); }, [this] { go(*this, "front/keys"); });
    // Gives keys and pads a starting point; the path is made of the names given in
    // build_settings().
    if (auto* first = body().get_node("sound/set_sound")) static_cast<engine::Widget*>(first)->start_focus();
}

}  // namespace front
