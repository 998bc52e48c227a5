/*
 * Spawns the diver from its prefab and publishes its handle both here and in the dive context.
 */
#include "sea/divers.h"

#include "engine/prefab.h"
#include "object/diver/diver.h"

Divers::Divers() : engine::Node2D("divers") {}

engine::Handle<engine::Node2D> Divers::generate_diver() {
    std::unique_ptr<::diver> made = engine::PrefabRegistry::shared().instance_as<::diver>(::diver::kPrefab);
    if (!made) return {};
    // Handed over before add_child and init, so the diver already has its dive context in both.
    hand_dive(*made, dive_context());
    ::diver& d = add_child(std::move(made));
    d.init(kDiverStart);
    diver_ = d.handle<engine::Node2D>();
    if (DiveContext* dive = this->dive()) dive->diver_node = d.handle<::diver>();
    return diver_;
}
