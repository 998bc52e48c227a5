#include "object/actors.h"

#include "object/diver/diver.h"
#include "object/ship/bullet/bullet.h"
#include "object/ship/ship.h"

void register_actor_prefabs() {
    register_diver_prefabs();
    register_ship_prefab();
    register_bullet_prefabs();
}
