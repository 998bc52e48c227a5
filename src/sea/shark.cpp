#include "sea/shark.h"

#include "global/collision_layers.h"

Shark::Shark(std::string name) {
    set_name(std::move(name));
    kind = "shark";
    add_circle(40);
    set_collision_layer(layers::bit(layers::kShark));
    set_collision_mask(layers::bit(layers::kFloor));
}
