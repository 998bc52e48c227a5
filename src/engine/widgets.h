#pragma once
// Screen widgets drawn above the world: panels, labels, buttons, pictures and progress bars, one
// header each; this one brings them all.
#include "engine/buttons.h"
#include "engine/label.h"
#include "engine/panel.h"
#include "engine/picture.h"
#include "engine/progress_bar.h"
#include "engine/widget.h"
