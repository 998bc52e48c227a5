#pragma once
// The world actors' prefabs: the diver, the boat, the harpoon and their bursts.

/// Registers "object/diver/diver", "object/diver/blood_exp", "object/ship/ship", "object/ship/bullet/bullet"
/// and "object/ship/bullet/shadow_exp". Safe to call more than once.
void register_actor_prefabs();
