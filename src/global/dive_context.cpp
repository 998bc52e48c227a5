/*
 * Spreads one shared dive context through a node tree, parents before children, and answers what
 * the dive's parts ask of it.
 */
#include "global/dive_context.h"

#include <vector>

#include "global/global.h"

void DiveContext::raise_start_game() {
    // Set before the emit, so a handler reading the flag already finds it true.
    game_started = true;
    start_game.emit();
}

HudPort* DiveContext::hud_port() const {
    // HudPort is no Node, so this casts across; an empty handle gives null.
    return dynamic_cast<HudPort*>(hud.get());
}

bool intro_runs() {
    return global.game_first_start && global.sp_day_change < global.sp_day_max;
}

void hand_dive(engine::Node& node, const std::shared_ptr<DiveContext>& dive) {
    if (!dive) return;
    std::vector<engine::Node*> stack{&node};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        if (n == nullptr) continue;
        if (auto* part = dynamic_cast<DivePart*>(n)) part->join_dive(dive);
        for (const auto& c : n->children())
            if (c) stack.push_back(c.get());
    }
}
