#include "sea/sharks.h"

namespace sea {

Sharks::Sharks() : engine::Node2D("sharks") {}

}  // namespace sea
