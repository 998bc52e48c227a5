#pragma once
// The balance of the finds in one place: where coins and chests lie, what they are worth, how coins
// drift to the diver and come back on the endless day. Distances in pixels from the sea's centre,
// times in seconds, speeds in px/s.
namespace find_tuning {

// --- where the finds lie ---
/// No find lies this close to the centre: the boat and the diver start there.
inline constexpr double kClearing = 450;
/// The outer rim of the coin field (the floor reaches a little further).
inline constexpr double kFieldRadius = 4300;
/// Share of the coins lying in rich clusters far out; the rest lie scattered, denser toward the centre.
inline constexpr double kClusterShare = 0.2;
inline constexpr int kClusterCount = 4;
inline constexpr double kClusterRadius = 170;
inline constexpr double kClusterNear = 2800;  // cluster centres lie between these distances
inline constexpr double kClusterFar = 4100;

// --- the days' own layouts ---
/// Per day 0 to 9: how far out the scattered coins begin, and the share of their plain worth the finds
/// are worth (coins at least 1, chests at least 10). Farther and poorer finds make a day slower: as
/// slow as its time limits ask where the sharks leave room for a longer dive, less where a longer dive
/// would cost too many lives (docs/balance.md tells the rounds tried).
inline constexpr double kDayClearing[] = {2100, 1500, 2300, 1300, 1900, 1500, 1000, 1000, 450, 450};
inline constexpr double kDayWorthShare[] = {0.25, 0.2, 0.15, 0.45, 0.28, 0.35, 0.25, 0.25, 1, 1};
/// Per day: the share of the coins lying in the rich clusters far out, and whether the scattered coins
/// spread evenly over the field's area, or lie as many in each ring (denser near the boat). An
/// even field without rich clusters makes a dive's length depend less on luck: no rich place found
/// early by chance, no dense sea near the boat; every dive gathers about as many coins as far apart.
inline constexpr double kDayClusterShare[] = {0.2, 0.2, 0.2, 0.2, 0.2, 0, 0, 0, 0.2, 0.2};
inline constexpr bool kDayEven[] = {false, false, false, false, false, true, true, true, false, false};

// --- what a coin is worth (1 to 9) ---
/// A scattered coin's worth grows from kWorthNear at the clearing to kWorthFar at the rim, give or
/// take kWorthJitter.
inline constexpr double kWorthNear = 1.0;
inline constexpr double kWorthFar = 7.5;
inline constexpr double kWorthJitter = 1.0;
/// A coin of a rich cluster.
inline constexpr int kClusterWorthMin = 6;
inline constexpr int kClusterWorthMax = 9;
/// The metal a coin shows: copper up to kCopperMax, silver up to kSilverMax, gold above.
inline constexpr int kCopperMax = 3;
inline constexpr int kSilverMax = 6;

// --- a coin near the diver ---
/// How fast a coin within the diver's find radius gathers speed toward it, and its top speed (a diver
/// under water swims at about 200 px/s, faster with a quick skin).
inline constexpr double kDriftAccel = 1100;
inline constexpr double kDriftMaxSpeed = 800;
/// A drifting coin lets go once the diver is this many find radii away (or surfaces), and rests there.
inline constexpr double kDriftLetGo = 1.5;

// --- coins coming back on the endless day ---
/// A picked coin lies again somewhere after this long (a time drawn between the two).
inline constexpr double kRegrowMin = 25;
inline constexpr double kRegrowMax = 45;
/// It comes back out of sight: outside the last frame's view grown by this margin, and at least this far
/// from the diver.
inline constexpr double kRegrowViewMargin = 200;
inline constexpr double kRegrowAway = 1500;

// --- chests ---
inline constexpr double kChestNear = 2500;
inline constexpr double kChestFar = 4200;
/// Coins in a chest: kChestCoinsMin at kChestNear, up to kChestCoinsMin + kChestCoinsRange at kChestFar,
/// plus up to kChestCoinsJitter more.
inline constexpr int kChestCoinsMin = 12;
inline constexpr int kChestCoinsRange = 12;
inline constexpr int kChestCoinsJitter = 6;
inline constexpr int kChestStarFishMax = 3;  // at least 1
inline constexpr int kChestShellMax = 2;     // 0 or more
inline constexpr int kChestPearlMax = 1;     // 0 or more
/// How quickly a chest fades in or out as the diver comes within or leaves its find radius (alpha per s).
inline constexpr double kChestFade = 2.5;

}  // namespace find_tuning
