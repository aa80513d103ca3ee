#pragma once

// Where a shown node stands in the drawing order (DrawOrder.hpp gives the rule in full), for
// code that compares ranks without walking nodes.

#include <cstddef>

namespace engine {

struct DrawRank {
    int order = 0;
    float z = 0;
    std::size_t sequence = 0; // position in tree order among the nodes walked
};

// Whether `a` is drawn after `b`, and so covers it where both are.
[[nodiscard]] inline bool drawn_above(const DrawRank& a, const DrawRank& b) {
    if (a.order != b.order)
        return a.order > b.order;
    if (a.z != b.z)
        return a.z < b.z;
    return a.sequence > b.sequence;
}

} // namespace engine
