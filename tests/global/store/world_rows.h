#pragma once
// The store's world values by name, read and written through one type-erased handle, for table tests.
#include <string>
#include <variant>

#include "global/global.h"

struct WorldValue {
    std::variant<int Global::*, double Global::*, bool Global::*> member;

    double get(const Global& g) const {
        return std::visit([&](auto m) { return static_cast<double>(g.*m); }, member);
    }
    void set(Global& g, double v) const {
        std::visit(
            [&](auto m) {
                using T = std::remove_reference_t<decltype(g.*m)>;
                g.*m = static_cast<T>(v);
            },
            member);
    }
};
