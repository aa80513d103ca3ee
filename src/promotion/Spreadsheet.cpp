/*
 * Looks up cells in parsed JSON by walking one node at a time. Each helper accepts null and passes
 * it on, so a path can be chained without checks and a gap at any depth ends as a missing value.
 * rows builds its table out of single-cell lookups. The node pointers point into json_ and hold
 * only as long as it does.
 */
#include "promotion/Spreadsheet.hpp"

namespace promotion {

namespace {

// The member or element, or null when the node lacks it.
const nlohmann::json* member(const nlohmann::json* node, const char* name) {
    if (!node || !node->is_object())
        return nullptr;
    const auto found = node->find(name);
    return found == node->end() ? nullptr : &*found;
}

const nlohmann::json* element(const nlohmann::json* node, int index) {
    if (!node || !node->is_array() || index < 0 || static_cast<std::size_t>(index) >= node->size())
        return nullptr;
    return &(*node)[static_cast<std::size_t>(index)];
}

} // namespace

// Exceptions are off, so malformed text yields a discarded value, which sheet_node turns into
// null.
Spreadsheet::Spreadsheet(const std::string& text)
    : json_(nlohmann::json::parse(text, nullptr, false)) {}

const nlohmann::json* Spreadsheet::sheet_node(int sheet) const {
    if (json_.is_discarded())
        return nullptr;
    return element(member(&json_, "sheets"), sheet);
}

std::optional<std::string> Spreadsheet::cell(int sheet, int row, int column) const {
    const nlohmann::json* grid = element(member(sheet_node(sheet), "data"), 0);
    const nlohmann::json* values = member(element(member(grid, "rowData"), row), "values");
    const nlohmann::json* entered = member(element(values, column), "userEnteredValue");
    if (!entered || !entered->is_object() || entered->empty())
        return std::nullopt;
    // The JSON library keeps keys sorted, so the first member is the first by name. Values other
    // than strings go through dump: 12 becomes "12" and true becomes "true".
    const nlohmann::json& first = entered->begin().value();
    if (first.is_string())
        return first.get<std::string>();
    return first.dump();
}

std::string Spreadsheet::text(int sheet, int row, int column) const {
    return cell(sheet, row, column).value_or("");
}

std::optional<std::string> Spreadsheet::title(int sheet) const {
    const nlohmann::json* t = member(member(sheet_node(sheet), "properties"), "title");
    if (!t || !t->is_string())
        return std::nullopt;
    return t->get<std::string>();
}

std::vector<core::SheetRow> Spreadsheet::rows(int sheet, int max_rows) const {
    std::vector<core::SheetRow> table;
    for (int r = 0; r < max_rows; ++r) {
        core::SheetRow row;
        for (int c = 0; c < kMaxColumns; ++c) {
            auto value = cell(sheet, r, c);
            // A gap cuts the row: with columns 0, 1 and 3 present, only 0 and 1 are kept.
            if (!value)
                break;
            row.push_back(std::move(*value));
        }
        if (row.empty())
            break;
        table.push_back(std::move(row));
    }
    return table;
}

} // namespace promotion
