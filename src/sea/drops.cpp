#include "sea/drops.h"

void register_drop_prefabs() {}
