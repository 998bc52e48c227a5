#include "GUI/gui.h"

#include "global/global.h"
#include "sea/water.h"

GUI::GUI() : engine::ScreenLayer("GUI") {}

void GUI::_on_diving_pressed() {
    const bool under = global.self_data && global.self_data->under_water;
    if (under && global.self_data->lock_diving) return;
    water_diving.emit();
    if (auto* water = parent() ? parent()->get_node_as<WaterLayer>("water") : nullptr) {
        water->watervisible(under ? "above_water" : "under_water");
    }
}

void GUI::off_rules() {}

void GUI::_on_skip_pressed() {}

void GUI::infoviev(const std::string&) {}
