#pragma once

// The records the promotion feeds fill, read from JSON files by field name (JsonHelper).

#include <string>
#include <utility>
#include <vector>

namespace core {

template <class Record>
using JsonFields = std::vector<std::pair<const char*, std::string Record::*>>;

// The web ad routing record (Global.WebNames): the domains each provider serves.
struct WebNames {
    std::string gd_websites, a4g_websites, adinplay_websites, cpm_websites, others_ad;

    static const JsonFields<WebNames>& json_fields() {
        static const JsonFields<WebNames> fields{
            {"gd_websites", &WebNames::gd_websites},
            {"a4g_websites", &WebNames::a4g_websites},
            {"adinplay_websites", &WebNames::adinplay_websites},
            {"cpm_websites", &WebNames::cpm_websites},
            {"others_ad", &WebNames::others_ad}};
        return fields;
    }
};

// A row of a spreadsheet table: its cells from column 0 up to the first missing one.
using SheetRow = std::vector<std::string>;

// The row's cell in that column, or "" when the row ends before it.
[[nodiscard]] inline std::string column(const SheetRow& row, std::size_t c) {
    return c < row.size() ? row[c] : std::string();
}

} // namespace core
