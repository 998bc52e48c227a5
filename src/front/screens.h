#pragma once
// The front screens, each a prefab: "front/sign_in", "front/menu", "front/days", "front/shop",
// "front/achievements", "front/settings", "front/keys" and "front/rules".
#include <functional>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/text_entry.h"
#include "front/screen_frame.h"

namespace front {

/// Registers the screens' prefabs.
void register_front_prefabs();

/// Name, mail address, password and "remember me"; a new mail address makes a new player.
class SignInScreen : public Screen {
  public:
    SignInScreen();
    engine::TextEntry& name_field() const { return *name_.get(); }
    engine::TextEntry& mail_field() const { return *mail_.get(); }
    engine::TextEntry& password_field() const { return *password_.get(); }
    engine::Toggle& remember_toggle() const { return *remember_.get(); }
    /// Signs in with what the fields hold; on success opens the menu.
    void submit();
    /// The last refusal, as shown ("" when none).
    const std::string& error() const { return error_->text; }
    void process(double delta) override;

  protected:
    void build() override;

  private:
    engine::Handle<engine::TextEntry> name_, mail_, password_;
    engine::Handle<engine::Toggle> remember_;
    engine::Handle<engine::Label> error_, hint_;
    engine::Handle<engine::Widget> move_aside_;  // shown while the address's file does not open
    engine::Handle<engine::Widget> sign_in_;
    bool password_focused_ = false;
    bool show_error_ = false;  // a refusal's reason waits to be scrolled into view
    std::string waiting_for_;  // the address that must wait before its next try
};

/// Play, shop, achievements, settings, rules, sign out and quit, beside the player's card.
class MenuScreen : public Screen {
  public:
    MenuScreen();

  protected:
    void build() override;
};

/// The days 0 to 9 with their targets and records; days past the profile's `day` are locked.
class DaysScreen : public Screen {
  public:
    DaysScreen();
    /// Starts a dive of `day`: false, and nothing changes, for a locked day or without a dive scene.
    bool start(int day);
    static bool unlocked(int day);

  protected:
    void build() override;
};

/// Looks, stocks, upgrades and the boat's decoration for the coins of the bank.
class ShopScreen : public Screen {
  public:
    ShopScreen();
    enum class Tab { looks, stock, upgrades, boat };
    void show(Tab tab);
    Tab tab() const { return tab_; }

  protected:
    void build() override;

  private:
    void fill();
    void refresh();
    void report(double shortfall, int result);
    Tab tab_ = Tab::looks;
    engine::Handle<engine::Widget> grid_;
    std::vector<std::function<void()>> updates_;
    std::vector<std::function<void()>> tab_looks_;
};

/// Every achievement with its points, the earned ones marked, and the score totals.
class AchievementsScreen : public Screen {
  public:
    AchievementsScreen();

  protected:
    void build() override;
};

/// The settings; every change is saved at once.
class SettingsScreen : public Screen {
  public:
    SettingsScreen();

  protected:
    void build() override;
};

/// The keys of every action, to change one by one.
class KeysScreen : public Screen {
  public:
    KeysScreen();
    /// Waiting for the key for `action`, place `slot`.
    void capture(const std::string& action, std::size_t slot);
    bool capturing() const { return !capture_action_.empty(); }
    void input(const engine::InputEvent& event) override;

  protected:
    void build() override;

  private:
    void refresh();
    std::string capture_action_;
    std::size_t capture_slot_ = 0;
    std::vector<std::function<void()>> updates_;
};

/// The rules of the dive with pictures of the HUD's buttons.
class RulesScreen : public Screen {
  public:
    RulesScreen();

  protected:
    void build() override;
};

/// Fills `column` with the settings rows (shared by the settings screen and the pause menu).
/// `rebuild` is called after a change that needs the texts made anew (the language).
void build_settings(engine::Box& column, std::function<void()> rebuild, std::function<void()> open_keys);

/// Fills `column` with the rules: the title (when asked), the eight texts beside the pictures of the
/// HUD's buttons, and the keys of the dive's commands.
void build_rules(engine::Box& column, bool with_title = true);

}  // namespace front
