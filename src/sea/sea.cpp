#include "sea/sea.h"

#include "engine/prefab.h"
#include "game/game.h"
#include "global/global.h"
#include "object/diver/diver.h"
#include "sea/divers.h"
#include "sea/drops.h"
#include "sea/finds.h"
#include "sea/scenery.h"
#include "sea/sharks.h"

namespace sea {

std::optional<DiverView> find_diver(engine::Node& node) {
    Game* game = find_game(node);
    if (game == nullptr) return std::nullopt;
    Divers* spawner = game->divers();
    if (spawner == nullptr) spawner = dynamic_cast<Divers*>(game->find_child("divers"));  // not ready yet
    if (spawner == nullptr) return std::nullopt;
    auto* d = dynamic_cast<::diver*>(spawner->diver().get());
    if (d == nullptr || !d->is_active() || d->skelet_diver() == nullptr) return std::nullopt;
    DiverView v;
    v.position = d->skelet_diver()->global_position();
    if (const Profile* p = global.self_data.get()) {
        v.under_water = p->under_water;
        v.hidden = p->skin == 6;
    }
    return v;
}

Sea* find_sea(engine::Node& node) {
    Game* game = find_game(node);
    if (game == nullptr) return nullptr;
    return dynamic_cast<Sea*>(game->find_child("sea"));
}

Sea::Sea() : engine::Node2D("sea") {
    emplace_child<Scenery>();
    emplace_child<Sharks>();
    emplace_child<Finds>();
}

void Sea::ready() {
    if (Game* game = find_game(*this)) game->start_game.connect(*this, [this] { start(); });
}

void Sea::start() {
    if (started_) return;
    started_ = true;
    started.emit();
}

}  // namespace sea

void register_sea_prefabs() {
    engine::PrefabRegistry::shared().add(sea::Sea::kPrefab, [] { return std::make_unique<sea::Sea>(); });
    register_drop_prefabs();
}
