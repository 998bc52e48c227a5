#include "sea/finds.h"

namespace sea {

Finds::Finds() : engine::Node2D("finds") {}

}  // namespace sea
