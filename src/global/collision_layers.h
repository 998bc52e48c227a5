#pragma once
// The collision layer bits of the dive scene, shared by the actors and the sea population. A solid
// object meets another when each one's mask holds a bit of the other's layer; an area notices what its
// mask names.
namespace layers {

/// Solid things of the sea floor that bodies slide along (stones, wrecks).
inline constexpr int kFloor = 0;
/// The diver's body.
inline constexpr int kDiver = 1;
/// The surface: the boat's hull, and the diver's body only while it swims at the surface.
inline constexpr int kAboveWater = 2;
/// Shark bodies.
inline constexpr int kShark = 3;
/// Harpoon bodies.
inline constexpr int kBullet = 4;
/// Areas of finds: coins and chests.
inline constexpr int kFind = 5;
/// The boat's area tagged "ship".
inline constexpr int kShip = 6;
/// What the diver drops: meat, nets, anchors.
inline constexpr int kItem = 7;

constexpr unsigned bit(int layer) {
    return 1u << layer;
}

}  // namespace layers
