/*
 * Ties each flag array's stored name to its member, so that other code can loop over them, and
 * computes the item array length.
 */
#include "core/save/SaveData.hpp"

namespace core {

const std::array<SaveData::FlagMember, 6> SaveData::flag_members = {{
    {"hit_arr", &SaveData::hit_arr},
    {"obj_eff_arr1", &SaveData::obj_eff_arr1},
    {"obj_arr", &SaveData::obj_arr},
    {"seen_arr", &SaveData::seen_arr},
    {"code_arr", &SaveData::code_arr},
    {"door_arr", &SaveData::door_arr},
}};

std::size_t SaveData::list_capacity() const {
    constexpr std::size_t first_capacity = 4;
    std::size_t capacity = inv_arr_capacity;
    while (capacity < inv_arr.size()) {
        // Nine entries take a capacity of 4 to 8, then 16. Zero needs its own case, as doubling it
        // would never end.
        capacity = capacity == 0 ? first_capacity : capacity * 2;
    }
    return capacity;
}

} // namespace core
