/*
 * Builds the sea node with its parts, holds back its play-time life until the dive raises
 * start_game, and takes snapshots of the diver on request.
 */
#include "sea/sea.h"

#include "engine/prefab.h"
#include "global/global.h"
#include "object/diver/diver.h"
#include "sea/drops.h"
#include "sea/finds.h"
#include "sea/scenery.h"
#include "sea/sharks.h"

namespace sea {

std::optional<DiverView> find_diver(const DiveContext* dive) {
    if (dive == nullptr) return std::nullopt;
    ::diver* d = dive->diver_node.get();
    if (d == nullptr || !d->is_active() || d->skelet_diver() == nullptr) return std::nullopt;
    DiverView v;
    v.position = d->skelet_diver()->global_position();
    // Without a profile both flags stay false, so the diver counts as surfaced and not hidden.
    if (const Profile* p = global.self_data.get()) {
        v.under_water = p->under_water;
        v.hidden = p->skin == 6;
    }
    return v;
}

Sea::Sea() : engine::Node2D("sea") {
    // Scenery comes first because Sharks is given a handle to it.
    auto& scenery = emplace_child<Scenery>();
    emplace_child<Sharks>().set_scenery(scenery.handle<Scenery>());
    emplace_child<Finds>();
}

void Sea::ready() {
    if (DiveContext* d = dive()) d->start_game.connect(*this, [this] { start(); });
}

void Sea::start() {
    if (started_) return;
    // Set before emitting, so a listener that calls start() again returns at once.
    started_ = true;
    started.emit();
}

}  // namespace sea

void register_sea_prefabs() {
    engine::PrefabRegistry::shared().add(sea::Sea::kPrefab, [] { return std::make_unique<sea::Sea>(); });
    register_drop_prefabs();
}
