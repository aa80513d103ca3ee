#pragma once

// The part of a game's progress that decides what the player can do next: the registry's
// flags and the items held (the blank item 0 left out), plus the loop doors flipped open,
// which the game never records.

#include "analysis/SceneFacts.hpp"

#include <array>
#include <bitset>
#include <cstddef>
#include <vector>

namespace analysis {

struct PlayState {
    static constexpr std::size_t kFlags = 105;

    std::array<std::bitset<kFlags>, kFlagKinds> flags;
    std::vector<int> items;       // sorted: the same items in any order are the same state
    std::vector<bool> loops_open; // by index into SceneFacts::doors()
    bool ended = false;

    [[nodiscard]] bool has(Flag flag) const {
        return flag.number >= 0 && flag.number < static_cast<int>(kFlags) &&
               flags[static_cast<std::size_t>(flag.kind)][static_cast<std::size_t>(flag.number)];
    }
    void set(Flag flag) {
        if (flag.number >= 0 && flag.number < static_cast<int>(kFlags))
            flags[static_cast<std::size_t>(flag.kind)].set(static_cast<std::size_t>(flag.number));
    }
    [[nodiscard]] bool holds(int item) const;
    void add_item(int item);
    // Removes one of `item`; false when none is held.
    bool remove_item(int item);

    friend bool operator==(const PlayState&, const PlayState&) = default;
};

struct PlayStateHash {
    std::size_t operator()(const PlayState& state) const;
};

} // namespace analysis
