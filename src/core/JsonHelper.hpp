#pragma once

// Reads a JSON array of records as the feeds' mapper does: the text is wrapped as
// {"data": TEXT} and `data` is read as an array of the record. Keys are the record's field
// names exactly; a missing key, or one that is not a text, leaves the field empty; other keys
// are ignored. Text that does not parse, or whose `data` is not an array, gives no records.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace core {

class JsonHelper {
  public:
    template <class Record>
    [[nodiscard]] static std::vector<Record> GetArray(const std::string& text) {
        std::vector<Record> records;
        const nlohmann::json wrapper =
            nlohmann::json::parse("{\"data\":" + text + "}", nullptr, false);
        if (wrapper.is_discarded() || !wrapper["data"].is_array())
            return records;
        for (const nlohmann::json& item : wrapper["data"]) {
            Record record;
            if (item.is_object())
                for (const auto& [name, member] : Record::json_fields())
                    if (const auto found = item.find(name);
                        found != item.end() && found->is_string())
                        record.*member = found->template get<std::string>();
            records.push_back(std::move(record));
        }
        return records;
    }
};

} // namespace core
