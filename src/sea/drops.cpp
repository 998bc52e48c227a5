/*
 * Registers one factory per drop under its prefab key; each call of a factory makes a fresh meat,
 * anchor or net.
 */
#include "sea/drops.h"

#include <memory>

#include "engine/prefab.h"
#include "sea/anchor.h"
#include "sea/meat.h"
#include "sea/net.h"

void register_drop_prefabs() {
    auto& reg = engine::PrefabRegistry::shared();
    reg.add(sea::Meat::kPrefab, [] { return std::make_unique<sea::Meat>(); });
    reg.add(sea::Anchor::kPrefab, [] { return std::make_unique<sea::Anchor>(); });
    reg.add(sea::Net::kPrefab, [] { return std::make_unique<sea::Net>(); });
}
