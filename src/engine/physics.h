#pragma once
// Physics on Box2D: moving bodies that slide along walls, static bodies, overlap areas and rays, in
// one include. Each part has its own header: physics_body.h (collision objects, bodies), physics_area.h
// (areas), ray_cast.h (rays) and physics_world.h (the world that steps them).
#include "engine/physics_area.h"
#include "engine/physics_body.h"
#include "engine/physics_world.h"
#include "engine/ray_cast.h"
