#pragma once

// The removal rule's two designer texts as the inventory reads them (interaction::Inventory
// applies them): `iobj_conditions` is a comma list of terms, each naming a flag array (obj,
// seen, code or door) and carrying one flag number ("seen3"); `iobj_remove` is a comma list
// whose first two pieces are item numbers. Empty or "0" means no rule. Nothing here logs or
// reads the registry, so the scene linter and the game check the same grammar.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class RemovalRule {
  public:
    // At most this many items are removed by one rule.
    static constexpr std::size_t max_items = 2;

    [[nodiscard]] static bool no_rule(std::string_view text) { return text.empty() || text == "0"; }
    // The flag number a condition term carries, or nothing with the reason in `why`.
    [[nodiscard]] static std::optional<int> term_number(std::string_view term, std::string& why);
    // An item number of the removal text, or nothing with the reason in `why`.
    [[nodiscard]] static std::optional<int> item_number(std::string_view piece, std::string& why);
    // Every reason the two texts can never work as written, for the scene linter.
    [[nodiscard]] static std::vector<std::string> problems(std::string_view conditions,
                                                           std::string_view items);
};

} // namespace core
