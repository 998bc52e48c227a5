/*
 * Holds the asset paths as compile-time constants, so that the code choosing a picture or sound
 * never spells out a path. The readouts assign the face constants to the buttons as the state of
 * play changes, and the sound methods load the clip constants into their players. Being inline,
 * the constants can be included by several sources without duplicate definitions, and the pointers
 * stay valid for the whole run because they refer to string literals.
 */
#pragma once
// The HUD's pictures, sounds and animations by asset path.
#include <array>

namespace hud {

// Faces of the shark alarm and exit control `o2life`.
inline constexpr const char* kFaceSharkInfo = "GUI/resourse/sharkinfo.png";
inline constexpr const char* kFaceSharkAlarm = "GUI/resourse/sharkinfo2.png";
// Shown only within 400 of the boat and with no shark about.
inline constexpr const char* kFaceExit = "GUI/resourse/exit.png";

// Faces of the button panel.
inline constexpr const char* kFaceButton = "resourse/but/but.png";
inline constexpr const char* kFaceHeath = "resourse/but/but_heath.png";
// The locked faces of health box and bandage mean an empty stock, not a disabled button: a press
// still answers with a message.
inline constexpr const char* kFaceLockHeath = "resourse/but/but_lock_heath.png";
inline constexpr const char* kFaceBandage = "resourse/but/but_bandage.png";
inline constexpr const char* kFaceLockBandage = "resourse/but/but_lock_bandage.png";
inline constexpr const char* kFaceDiving = "resourse/but/but_diving.png";
// Set only while the diver is under water and may not surface.
inline constexpr const char* kFaceLockDiving = "resourse/but/but_lock_diving.png";
// The readouts do not swap this face or the next two; they change only the button's visibility and
// count.
inline constexpr const char* kFaceMeat = "resourse/but/but_meat.png";
inline constexpr const char* kFaceAnchor = "resourse/but/but_anchor.png";
inline constexpr const char* kFaceNetwork = "resourse/but/but_network.png";

// Portraits of the dialog.
inline constexpr const char* kPortraitSkipper = "GUI/resourse/diamond.png";
inline constexpr const char* kPortraitStranger = "GUI/resourse/viliam.png";
inline constexpr const char* kPortraitPlayer = "GUI/resourse/player.png";

// The HUD's own pictures.
inline constexpr const char* kArrow = "GUI/resourse/arrow.png";
inline constexpr const char* kCoinIcon = "GUI/resourse/coin.png";
inline constexpr const char* kSkipIcon = "GUI/resourse/skip.png";
inline constexpr const char* kPanel = "GUI/resourse/panel.png";
inline constexpr const char* kBarBack = "GUI/resourse/bar_back.png";
inline constexpr const char* kBarLife = "GUI/resourse/bar_life.png";
inline constexpr const char* kBarOxygen = "GUI/resourse/bar_o2.png";
inline constexpr const char* kCoinPanel = "GUI/resourse/coin_panel.png";
inline constexpr const char* kTimePanel = "GUI/resourse/time_panel.png";
inline constexpr const char* kDistancePanel = "GUI/resourse/dis_back.png";
inline constexpr const char* kRulesPanel = "GUI/resourse/rules_panel.png";
/// Small pictures beside the rules, one a rule.
inline constexpr std::array<const char*, 8> kRuleIcons{
    kFaceDiving,
    "GUI/resourse/rule_oxygen.png",
    "GUI/resourse/rule_coin.png",
    kFaceSharkAlarm,
    kFaceBandage,
    kFaceHeath,
    kFaceExit,
    kFaceMeat,
};

// Coin animations and sounds.
inline constexpr const char* kCoinAnimations = "GUI/coin.anim.json";
// audio_play picks from these with a draw fixed to 1 to 4, so a clip added here is not heard until
// that range grows too.
inline constexpr std::array<const char*, 4> kCoinClips{"sound/coin/coin1.ogg", "sound/coin/coin2.ogg",
                                                       "sound/coin/coin3.ogg", "sound/coin/coin4.ogg"};
inline constexpr const char* kCoinTransfer = "sound/coin/cointransfer.ogg";
// Cue 3, for a gain of 10 coins or more at once.
inline constexpr const char* kChest = "sound/shest/shest.ogg";
// Cue 4, shared by leaving at the boat and skipping the intro.
inline constexpr const char* kPush = "sound/menu/push.ogg";
inline constexpr const char* kSharkInfo = "sound/heath/shark_info.ogg";
inline constexpr const char* kBandage = "sound/heath/bandage.ogg";
inline constexpr const char* kOxygenWarning = "sound/heath/oxy_war.ogg";
inline constexpr const char* kDayTheme = "sound/music/day_1_theme.ogg";
// Chosen over the day theme while the profile's bleeding is 1.
inline constexpr const char* kBleedingTheme = "sound/music/day_5_theme.ogg";
// Loaded on the change to under water, and its counterpart on the change back, not on every tick.
inline constexpr const char* kWaterOn = "sound/water/water_on.ogg";
inline constexpr const char* kWaterOff = "sound/water/water_off.ogg";

}  // namespace hud
