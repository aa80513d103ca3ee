#pragma once

#include "core/save/SaveData.hpp"

#include <string>
#include <string_view>

namespace core {

// The JSON form of a save record, as the platform's reference dump prints it: each flag array
// as the list of its true indices, the inventory list, `resume`, and the lengths of the six
// flag arrays. One line, ending in a newline, with no spaces:
// {"hit_arr":[5],...,"inv_arr":[0,0,0,0,3],"resume":true,"lengths":[105,105,105,105,105,105]}
[[nodiscard]] std::string save_to_json(const SaveData& data);

// Reads the JSON form back. A missing key keeps the fresh record's value; "lengths", when
// given, must say 105 six times. Throws SaveError for text that is not JSON, unknown keys,
// wrong types, flag indices outside 0 to 104 and list entries outside the 32-bit range. The
// list capacity is the fresh one, grown to fit.
[[nodiscard]] SaveData save_from_json(std::string_view text);

} // namespace core
