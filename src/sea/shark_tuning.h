#pragma once
// The sharks' design constants in one place, so that the balance of the days can be tuned here. The
// per-day values (how many sharks, how fast, how far they see) come from the store's world values; these
// are the fixed parts of the sharks' behaviour and of the drops that act on them.
namespace shark_tuning {

// ---- how hard they hunt, day by day (0 to 9; later days take the last)
/// The days' own hunting: the share of the drift toward the diver (below) the day's sharks keep, the
/// calm after a chase (s), how many seeing radii a chased diver must get away, and the share of the
/// day's chase time a shark keeps at it. Gentler hunting leaves room for the longer dives of the
/// days' coin layouts (`find_tuning.h`; docs/balance.md tells the rounds tried).
inline constexpr double kDayDriftShare[] = {1, 1, 0.15, 0.15, 0.15, 0.1, 0, 0, 1, 1};
inline constexpr double kDayCalmSeconds[] = {5, 5, 20, 20, 20, 25, 30, 30, 5, 5};
inline constexpr double kDayEscapeFactor[] = {2, 2, 1.5, 1.5, 1.5, 1.3, 1.3, 1.3, 2, 2};
inline constexpr double kDayChaseShare[] = {1, 1, 0.5, 0.5, 0.5, 0.4, 0.35, 0.35, 1, 1};
/// The slot of the tables above for a day.
constexpr int day_slot(int day) {
    constexpr int last = static_cast<int>(sizeof(kDayCalmSeconds) / sizeof(kDayCalmSeconds[0])) - 1;
    return day < 0 ? 0 : (day > last ? last : day);
}

// ---- where they live
/// No shark has its home this close to the centre, where the dive starts.
inline constexpr double kClearingRadius = 800;
/// Homes lie within this distance of the centre (the floor reaches a little farther).
inline constexpr double kSpreadRadius = 4300;
/// A patrol point lies within this distance of the shark's home.
inline constexpr double kPatrolRange = 700;
/// Sharks sent to guard each wreck (never more than a third of the day's sharks in all).
inline constexpr int kGuardsPerWreck = 3;
/// Seconds before a killed shark is replaced by a new one, far from the player.
inline constexpr double kRespawnSeconds = 25;
/// A guard's patrol points lie between these shares of its wreck's radius from the wreck's middle.
inline constexpr double kGuardRingMin = 0.65;
inline constexpr double kGuardRingMax = 0.9;
/// Ticks a patrolling shark may be held up by something solid before it picks another point.
inline constexpr int kHeldUpTicks = 45;
/// A patrol point counts as reached this close.
inline constexpr double kArrived = 40;

// ---- how they see
/// The share of the seeing radius a hidden diver takes away (skin 6): 0.5 halves it.
inline constexpr double kHideShare = 0.5;
// (A chased diver farther than the day's kDayEscapeFactor seeing radii has got away; for the day's
// kDayCalmSeconds after a chase ends the shark notices no diver: it swims back home first.)
/// A bleeding diver is noticed from this many seeing radii (never beyond the store's greatest radius).
inline constexpr double kBloodFactor = 2.0;

// ---- lurking
/// Seconds a shark that lost its diver at the surface circles beneath it, ready to take up the chase
/// at once when the diver dives again.
inline constexpr double kLurkSeconds = 15.0;
/// The radius it circles at about the diver at the surface (px): clear of the diver's area.
inline constexpr double kLurkRadius = 230;
/// How far round the circle it aims ahead of itself (rad).
inline constexpr double kLurkLead = 0.6;

// ---- coming up at a surfaced diver (the later days)
/// From this day on a shark circling beneath a surfaced diver keeps at it longer, and now and then
/// comes up at the diver: a short chase at the surface that ends in a bite and the swim-off, or when
/// its time is up, and then it circles again.
inline constexpr int kStrikeFromDay = 6;
/// How long it circles from that day on (s).
inline constexpr double kLurkSecondsLate = 45.0;
/// Seconds between two runs at the diver, drawn between these on the first such day; each later day
/// shortens them by the share below.
inline constexpr double kStrikeWaitMin = 3.0;
inline constexpr double kStrikeWaitMax = 7.0;
inline constexpr double kStrikeWaitDayShare = 0.2;
/// Ticks a run at a surfaced diver lasts at most.
inline constexpr int kStrikeTicks = 480;
/// From this day on an idle shark that sees a diver at the surface, within a share of its seeing radius,
/// comes over to circle beneath it (and so, in time, to come up at it): the first share on that day,
/// growing by the second each later day, up to the third.
inline constexpr int kSurfaceNoticeFromDay = 6;
inline constexpr double kSurfaceSeeShare = 0.35;
inline constexpr double kSurfaceSeeShareDay = 0.25;
inline constexpr double kSurfaceSeeShareMax = 0.6;

// ---- drifting toward the diver
/// An open-sea shark this close to a diver under water picks some of its patrol points near the diver.
inline constexpr double kDriftRange = 4500;
/// Seconds of play-time life before the sharks begin to drift: the first minutes of a dive are quiet.
inline constexpr double kDriftAfterSeconds = 20;
/// Such a point lies within this distance of the diver.
inline constexpr double kDriftScatter = 500;
/// The share of patrol points drawn toward the diver grows with the day's sharks: none at this many
/// sharks or fewer, the full share at the second number or more.
inline constexpr double kDriftSharksNone = 6;
inline constexpr double kDriftSharksFull = 30;
inline constexpr double kDriftShareFull = 0.7;

// ---- the bite
/// The shark bites, and snaps away, once the diver is this far inside its body's edge and closer (px):
/// the diver's own area reaches about 40 px, so a bite always touches it, and briefly.
inline constexpr double kBiteReach = 36;
/// Ticks it swims away after a bite before it turns to chase again.
inline constexpr int kRecoilTicks = 80;
/// Its turn (rad a tick) and its speed (share of the chase speed) while it swims away.
inline constexpr double kRecoilTurn = 0.3;
inline constexpr double kRecoilSpeedShare = 1.3;
/// How far aside from straight away it swims after a bite (rad).
inline constexpr double kRecoilAside = 0.7;

// ---- keeping clear of the diver
/// A shark that is not hunting keeps this far clear of the diver's middle beyond its own body's edge
/// (px): it swerves away when closer. One the diver runs into all the same swims off as after a bite.
inline constexpr double kClearance = 170;
/// How far aside from straight away a shark the diver ran into swims off (rad): nearly square to the
/// line between them, out of the diver's way.
inline constexpr double kSwimOffAside = 1.3;
/// Such a shark this close (beyond its body's edge) counts on the shark badge: it could touch the
/// diver soon.
inline constexpr double kWarnGap = 100;

// ---- far sharks
/// Farther than this from the player a shark moves on a cheap path, without steering or physics: it
/// lies still and is placed at each patrol point when it would have reached it.
inline constexpr double kFarDistance = 1500;
/// A far shark lies at least this far outside the corner of the view.
inline constexpr double kFarMargin = 400;
/// A far shark's timers run every this many ticks.
inline constexpr int kFarStride = 8;

// ---- look
/// The figure's size range (one size drawn per shark) and its body radius at size 1.
inline constexpr double kSizeMin = 0.9;
inline constexpr double kSizeMax = 1.35;
inline constexpr double kBodyRadius = 36;
/// The tail's swing (rad) and its beats a second at rest and per speed unit.
inline constexpr double kTailSwing = 0.38;
inline constexpr double kTailBeatRest = 0.6;
inline constexpr double kTailBeatPerSpeed = 0.9;
/// The shadow's offset from the shark, away from the sun.
inline constexpr double kShadowOffset = 45;

// ---- meat
/// Seconds meat lies in the water, and how far it draws sharks (px).
inline constexpr double kMeatLife = 15;
inline constexpr double kMeatReach = 600;
/// A shark eats from a spot this far beyond the meat, on the side away from the diver, once it is
/// within the distance below of that spot; seconds of one shark eating before the meat is gone.
inline constexpr double kMeatEatSide = 60;
inline constexpr double kMeatEatDistance = 40;
inline constexpr double kMeatEatSeconds = 3;
/// Idle sharks (resting, patrolling, going home) this close smell meat and come to patrol about where it
/// lies for the linger time below, whether or not a share is left for them: baiting draws the sharks
/// of the neighbourhood together.
inline constexpr double kMeatScent = 1400;
/// How many sharks one piece draws: the rest go on as they were.
inline constexpr int kMeatFeeds = 2;
/// Fed sharks do not swim home: for this many seconds they patrol within the second distance of where
/// the meat lay, so that baiting buys a diver time to get away, not a clean sea.
inline constexpr double kFedLingerSeconds = 20;
inline constexpr double kFedLingerScatter = 350;

// ---- nets
/// Seconds a net stays, how long it takes to spread, and the radius it catches in (px).
inline constexpr double kNetLife = 30;
inline constexpr double kNetOpenSeconds = 0.8;
inline constexpr double kNetRadius = 95;
/// A net catches only once it has spread this far (share of its full size).
inline constexpr double kNetCatchShare = 0.6;

// ---- anchors
/// Seconds an anchor takes to reach the floor.
inline constexpr double kAnchorSinkSeconds = 1.5;

}  // namespace shark_tuning
