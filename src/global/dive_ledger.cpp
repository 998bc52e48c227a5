#include "global/dive_ledger.h"

#include <algorithm>
#include <optional>

#include "global/global.h"

namespace {

std::optional<DiveLedger>& ledger() {
    static std::optional<DiveLedger> l;
    return l;
}

}  // namespace

void note_dive_start() {
    const std::shared_ptr<Profile>& p = global.self_data;
    if (!p) {
        ledger().reset();
        return;
    }
    DiveLedger l;
    l.profile = p;
    l.day = std::clamp(global.sp_day_change, 0, global.sp_day_max);
    l.rec_data = p->rec_data;
    l.star_fish = p->star_fish;
    l.shell = p->shell;
    l.pearl = p->pearl;
    l.rec_shest = p->rec_shest;
    ledger() = std::move(l);
}

const DiveLedger* dive_ledger() {
    const std::optional<DiveLedger>& l = ledger();
    if (!l || !global.self_data) return nullptr;
    // The very profile the dive began with: a player signed in since, or a profile loaded again from
    // its file, is another record whose history this one does not tell.
    if (l->profile.lock() != global.self_data) return nullptr;
    return &*l;
}

void forget_dive_ledger() {
    ledger().reset();
}
