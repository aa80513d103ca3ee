/*
 * Converts a save record to one line of JSON and back. Writing builds the text by hand and gives
 * each flag array as the indices of its set flags. Reading parses the whole text, then applies its
 * keys one by one to a default record, so an absent key leaves the default in place. Input of the
 * wrong shape, type or range, or with an unknown key, ends in fail(), and no partly filled record
 * is returned.
 */
#include "core/save/SaveJson.hpp"

#include "core/save/SaveError.hpp"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace core {

namespace {

constexpr std::string_view inventory_key = "inv_arr";
constexpr std::string_view resume_key = "resume";
constexpr std::string_view lengths_key = "lengths";

// Being noreturn lets parse() end its catch block here without a return value.
[[noreturn]] void fail(const std::string& message) {
    throw SaveError("save JSON: " + message);
}

void append_list(std::string& out, std::string_view key, const std::vector<long long>& values) {
    out += '"';
    out += key;
    out += "\":[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(values[i]);
    }
    // The comma is written even after the last list; save_to_json() turns that final one into the
    // closing brace.
    out += "],";
}

std::vector<long long> true_indices(const SaveData::Flags& flags) {
    std::vector<long long> indices;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // With only flags 3 and 7 set, the result is 3, 7; with none set, it is empty.
        if (flags[i]) {
            indices.push_back(static_cast<long long>(i));
        }
    }
    return indices;
}

// The integers of a JSON array, each within [low, high].
std::vector<long long> integers(const nlohmann::json& value, std::string_view key, long long low,
                                long long high) {
    if (!value.is_array()) {
        fail(std::string(key) + " must be a list, not " + value.type_name());
    }
    std::vector<long long> numbers;
    numbers.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const nlohmann::json& item = value[i];
        const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        // A number written as 3.0 is refused too, since the parser stores it as floating point.
        if (!item.is_number_integer()) {
            fail(where + " must be an integer, not " + item.dump());
        }
        // The parser stores non-negative integers as unsigned. Those are compared unsigned,
        // because a value such as 2^64 - 1 would turn into -1 as a long long and could pass.
        // Checking only the upper bound is enough there as long as low is not above zero, which
        // holds for both callers.
        const bool in_range = item.is_number_unsigned()
                                  ? item.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                                  : item.get<long long>() >= low && item.get<long long>() <= high;
        if (!in_range) {
            fail(where + " is " + item.dump() + ", outside " + std::to_string(low) + " to " +
                 std::to_string(high));
        }
        numbers.push_back(item.get<long long>());
    }
    return numbers;
}

SaveData::Flags flags_from(const nlohmann::json& value, std::string_view key) {
    SaveData::Flags flags{};
    for (const long long index :
         integers(value, key, 0, static_cast<long long>(SaveData::flag_count) - 1)) {
        // The range check above keeps the index inside the array, 0 to 104. A repeated index just
        // sets the same flag again.
        flags[static_cast<std::size_t>(index)] = true;
    }
    return flags;
}

std::vector<int> inventory_from(const nlohmann::json& value) {
    // The bounds are those of the four-byte integers in the binary stream, so narrowing to int
    // loses nothing.
    const auto numbers = integers(value, inventory_key, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
    return {numbers.begin(), numbers.end()};
}

void check_lengths(const nlohmann::json& value) {
    const std::vector<long long> expected(SaveData::flag_members.size(),
                                          static_cast<long long>(SaveData::flag_count));
    // Nothing is stored from this key. It must be a list of exactly six entries of 105, so indices
    // made for arrays of another size are refused.
    if (value != nlohmann::json(expected)) {
        fail("lengths is " + value.dump() + ", but every flag array holds " +
             std::to_string(SaveData::flag_count) + " entries");
    }
}

const SaveData::FlagMember* flag_member(std::string_view key) {
    for (const auto& member : SaveData::flag_members) {
        if (member.name == key) {
            return &member;
        }
    }
    return nullptr;
}

void read_key(SaveData& data, const std::string& key, const nlohmann::json& value) {
    if (const auto* member = flag_member(key)) {
        // The arrow binds tighter than .*, so this reads the member pointer first and then applies
        // it to data.
        data.*member->flags = flags_from(value, key);
    } else if (key == inventory_key) {
        data.inv_arr = inventory_from(value);
    } else if (key == resume_key) {
        if (!value.is_boolean()) {
            fail("resume must be true or false, not " + value.dump());
        }
        data.resume = value.get<bool>();
    } else if (key == lengths_key) {
        check_lengths(value);
    } else {
        fail("unknown key \"" + key + "\"");
    }
}

nlohmann::json parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        fail(std::string("not JSON: ") + error.what());
    }
}

} // namespace

std::string save_to_json(const SaveData& data) {
    std::string out = "{";
    for (const auto& member : SaveData::flag_members) {
        append_list(out, member.name, true_indices(data.*member.flags));
    }
    append_list(out, inventory_key, {data.inv_arr.begin(), data.inv_arr.end()});
    out += "\"resume\":";
    out += data.resume ? "true," : "false,";
    append_list(out, lengths_key,
                std::vector<long long>(SaveData::flag_members.size(),
                                       static_cast<long long>(SaveData::flag_count)));
    // Replaces the comma that the last append_list() left behind.
    out.back() = '}';
    out += '\n';
    return out;
}

SaveData save_from_json(std::string_view text) {
    const nlohmann::json document = parse(text);
    if (!document.is_object()) {
        fail(std::string("the text must be an object, not ") + document.type_name());
    }
    // The list's capacity is not part of the JSON, so it starts at 4 here and list_capacity()
    // grows it when the record is written.
    SaveData data;
    for (const auto& [key, value] : document.items()) {
        read_key(data, key, value);
    }
    return data;
}

} // namespace core
