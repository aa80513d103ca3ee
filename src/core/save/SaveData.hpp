#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace core {

// The saved part of the game-state registry: six progress flag arrays, the inventory list and
// the in-progress flag. A default-constructed record is a fresh game.
struct SaveData {
    static constexpr std::size_t flag_count = 105;
    using Flags = std::array<bool, flag_count>;
    // The longest inventory list a game can make: the four blank slots and each item number
    // (1 to 104) taken once, as every collectable is taken only once.
    static constexpr std::size_t max_inventory = 4 + (flag_count - 1);

    Flags hit_arr{};
    Flags obj_eff_arr1{};
    Flags obj_arr{};
    Flags seen_arr{};
    Flags code_arr{};
    Flags door_arr{};
    std::vector<int> inv_arr{0, 0, 0, 0};
    bool resume = false;

    // Length of the inventory list's item array in the file. The platform's list doubles its
    // capacity when it is exceeded and never shrinks it, so a loaded file remembers its
    // capacity and a rewrite keeps the same item array. See list_capacity().
    std::size_t inv_arr_capacity = 4;

    // The flag arrays in declaration order, which is also their order in the file.
    struct FlagMember {
        std::string_view name;
        Flags SaveData::*flags;
    };
    static const std::array<FlagMember, 6> flag_members;

    // The item array length written for this record: inv_arr_capacity, grown as the platform's
    // list grows (0 becomes 4, otherwise doubling) until inv_arr fits.
    [[nodiscard]] std::size_t list_capacity() const;

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

} // namespace core
