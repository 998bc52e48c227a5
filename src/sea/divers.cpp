#include "sea/divers.h"

#include "engine/prefab.h"

Divers::Divers() : engine::Node2D("divers") {}

engine::Handle<engine::Node2D> Divers::generate_diver() {
    std::unique_ptr<engine::Node> made = engine::PrefabRegistry::shared().instance("object/diver/diver");
    auto* as2d = made ? made->as_node2d() : nullptr;
    if (as2d == nullptr) return {};
    engine::Node2D& diver = add_child(std::unique_ptr<engine::Node2D>(static_cast<engine::Node2D*>(made.release())));
    diver_ = diver.handle<engine::Node2D>();
    return diver_;
}
