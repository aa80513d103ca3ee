#pragma once

// Records for the save tests.

#include "core/save/SaveData.hpp"
#include "core/save/SaveJson.hpp"

#include <ostream>
#include <random>

namespace core {

// How GoogleTest shows a record in a failure.
inline void PrintTo(const SaveData& data, std::ostream* out) {
    std::string json = save_to_json(data);
    json.pop_back();
    *out << json << " (item array " << data.inv_arr_capacity << ")";
}

} // namespace core

namespace core::test {

// A record with every flag array, the list and `resume` set at random, the list's capacity
// either grown as the platform grows it or larger.
inline SaveData random_record(std::mt19937& random) {
    SaveData data;
    std::bernoulli_distribution coin(0.3);
    for (const auto& member : SaveData::flag_members) {
        for (bool& flag : data.*member.flags) {
            flag = coin(random);
        }
    }
    const auto length = std::uniform_int_distribution<std::size_t>(0, 40)(random);
    std::uniform_int_distribution<int> item(0, 104);
    data.inv_arr.assign(length, 0);
    for (int& entry : data.inv_arr) {
        entry = item(random);
    }
    data.inv_arr_capacity =
        coin(random) ? length + std::uniform_int_distribution<std::size_t>(0, 300)(random) : 4;
    data.resume = coin(random);
    return data;
}

// The record as a reader gives it back: the item array length is the grown capacity.
inline SaveData as_read_back(SaveData data) {
    data.inv_arr_capacity = data.list_capacity();
    return data;
}

} // namespace core::test
