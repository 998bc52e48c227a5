#pragma once
// What the diver drops: meat ("object/item/meat"), anchors ("object/anchor/anchor") and nets
// ("object/network/network").

/// Makes the drops' prefabs known to the shared prefab registry (safe to call more than once).
void register_drop_prefabs();
