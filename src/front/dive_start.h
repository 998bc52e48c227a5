#pragma once
// Opening a dive the way the front screens do: the day choice and the result screen.

/// Sets the day of play to `day` (0 to 9, clamped), applies that day's column of the day table and
/// asks for the dive scene "game/game" at the end of the tick.
void start_dive(int day);
