#include "sea/scenery.h"

namespace sea {

Scenery::Scenery() : engine::Node2D("scenery") {}

}  // namespace sea
