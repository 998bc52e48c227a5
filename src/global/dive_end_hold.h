#pragma once
// A dive ends at the end of its tick. While whatever runs the dive holds endings, a `game_over` asked
// for only notes the ending (the first one of the tick; any later one in that tick is dropped), and
// apply_held_dive_end performs it once the tick's tree walk and physics step are done: nothing later in
// the tick sees a half-reset store, and no chase ends because the reset surfaced the diver. Nothing
// holds while no scene tree runs, so there `game_over` does everything at once.

// From now until apply_held_dive_end, game_over notes its ending instead of performing it.
void hold_dive_end();

// Stops holding and performs the ending noted since hold_dive_end, if any.
void apply_held_dive_end();

// Stops holding and forgets a noted ending (the dive scene left the tree).
void drop_dive_end_hold();
