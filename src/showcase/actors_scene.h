#pragma once
// The actors' scene (`deephaul --actors`): the boat, a steerable diver beside it, a few sharks circling
// and coins on the floor, with the boat wandering near the centre and shooting its harpoons. A place to
// look at the actors before the dive screen exists.
#include <memory>
#include <optional>

#include "engine/node.h"

/// What the scene starts with.
struct ActorsOptions {
    /// The diver's look, 1 to 8; none keeps the profile's.
    std::optional<int> skin;
    /// Start under water instead of at the surface.
    bool under_water = false;
    /// The view scale of the diver's camera; none keeps the profile's zoom and the look's.
    std::optional<double> zoom;
    /// The eight looks side by side under water, each swimming on the spot, instead of the showcase.
    bool lineup = false;
    int sharks = 5;
    int coins = 60;
};

/// Builds the scene. Signs in a first-game profile named "Diver" when nobody is signed in (the actors read
/// a profile), and sets the store up for a calm showcase in play: no deaths (bites still hurt), a boat
/// that wanders within 900 px of the centre at a slow pace and starts at once. Space dives and surfaces,
/// Tab changes the diver's look.
std::unique_ptr<engine::Node> make_actors_scene(const ActorsOptions& options = {});
