#include "sea/divers.h"

#include "engine/prefab.h"
#include "object/diver/diver.h"

Divers::Divers() : engine::Node2D("divers") {}

engine::Handle<engine::Node2D> Divers::generate_diver() {
    std::unique_ptr<::diver> made = engine::PrefabRegistry::shared().instance_as<::diver>(::diver::kPrefab);
    if (!made) return {};
    ::diver& d = add_child(std::move(made));
    d.init(kDiverStart);
    diver_ = d.handle<engine::Node2D>();
    return diver_;
}
