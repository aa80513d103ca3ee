/*
 * Keeps a play state's items sorted, so that lookups can use binary search and equal holdings
 * compare equal, and hashes the fields that equality compares.
 */
#include "analysis/PlayState.hpp"

#include <algorithm>
#include <functional>

namespace analysis {

bool PlayState::holds(int item) const {
    return std::binary_search(items.begin(), items.end(), item);
}

void PlayState::add_item(int item) {
    // Inserting after equal items keeps duplicates, so two copies of one item count as two.
    items.insert(std::upper_bound(items.begin(), items.end(), item), item);
}

bool PlayState::remove_item(int item) {
    const auto found = std::lower_bound(items.begin(), items.end(), item);
    if (found == items.end() || *found != item)
        return false;
    items.erase(found);
    return true;
}

std::size_t PlayStateHash::operator()(const PlayState& state) const {
    std::size_t h = state.ended ? 1 : 0;
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (const auto& bits : state.flags)
        mix(std::hash<std::bitset<PlayState::kFlags>>{}(bits));
    for (const int item : state.items)
        mix(static_cast<std::size_t>(item));
    // Closed doors are mixed in too, so a door's position affects the hash.
    for (const bool open : state.loops_open)
        mix(open ? 1 : 2);
    return h;
}

} // namespace analysis
