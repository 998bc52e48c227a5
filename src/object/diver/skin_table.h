#pragma once
// The eight looks' modifiers: what each skin does to the dive. The diver loads them into the store; the
// shop tells them to the player.

namespace skin_table {

/// Where each modifier stands in a row.
enum Column { heath, rotate, speed, oxy, zoom, hide, ship_attack, good_mode };

/// Rows of looks 1 to 8 (row 0 is look 1), in the order of the columns above.
inline constexpr double kRows[8][8] = {
    {1, 1, 1, 1, 1, 0, 1, 0},       {0.9, 1, 1, 1, 1, 0, 1, 0},       {0.8, 1.5, 1, 1, 1, 0, 1, 0},
    {0.7, 1, 0.9, 0.9, 1, 0, 1, 0}, {0.2, 0.6, 0.8, 0.5, 1, 0, 1, 0}, {1, 1, 1, 1, 0.5, 1, 1, 0},
    {1, 1, 1, 1, 1, 0, 3, 0},       {1, 1, 1, 1, 1, 0, 1, 1},
};

}  // namespace skin_table
