#include "sea/coin.h"

#include <algorithm>

#include "global/collision_layers.h"
#include "global/global.h"

namespace {

// The finds lie in the find layer and notice nothing themselves: the diver's area notices them.
void setup_find(Pickup& p, const char* kind, double radius) {
    p.kind = kind;
    p.add_circle(radius);
    p.set_collision_layer(layers::bit(layers::kFind));
    p.set_collision_mask(0);
}

}  // namespace

Coin::Coin(int worth, std::string name) : worth_(std::clamp(worth, 1, 9)) {
    set_name(std::move(name));
    setup_find(*this, "coin", 24);
}

void Coin::pick_up() {
    if (is_queued_for_deletion() || !global.self_data) return;
    global.self_data->selfscore += worth_;
    queue_free();
}

Chest::Chest(Contents contents, std::string name) : contents_(contents) {
    contents_.coins = std::max(contents_.coins, 10);
    set_name(std::move(name));
    setup_find(*this, "shest", 40);
}

void Chest::pick_up() {
    if (is_queued_for_deletion() || !global.self_data) return;
    Profile& p = *global.self_data;
    p.selfscore += contents_.coins;
    p.self_star_fish += contents_.star_fish;
    p.self_shell += contents_.shell;
    p.self_pearl += contents_.pearl;
    queue_free();
}
