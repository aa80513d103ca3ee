#pragma once

// A spreadsheet service's answer, read whole with its grid data. A cell's text is found at
// sheets[s].data[0].rowData[r].values[c].userEnteredValue, first member, as text (a string
// gives itself, a number its decimal form); a missing node anywhere on that path means there
// is no such cell. Text that is not JSON has no sheets and no cells.

#include "core/PromotionRecords.hpp"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace promotion {

class Spreadsheet {
  public:
    static constexpr int kMaxColumns = 11;

    explicit Spreadsheet(const std::string& text);

    [[nodiscard]] std::optional<std::string> cell(int sheet, int row, int column) const;
    // The cell's text, or "" when there is no such cell.
    [[nodiscard]] std::string text(int sheet, int row, int column) const;
    [[nodiscard]] std::optional<std::string> title(int sheet) const;
    // Row r holds the cells of columns 0, 1, ... (at most 11), ending at the first missing
    // one; reading stops at the first row without a cell in column 0, or after `max_rows`.
    [[nodiscard]] std::vector<core::SheetRow> rows(int sheet, int max_rows) const;

  private:
    [[nodiscard]] const nlohmann::json* sheet_node(int sheet) const;

    nlohmann::json json_;
};

} // namespace promotion
