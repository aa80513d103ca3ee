#pragma once

// Which sheet of a feed belongs to this game's account, from the application identifier and
// `web_package` (the web build's identifier carries no account word). -1: no account.

#include <string>

namespace promotion {

class AccountChoice {
  public:
    // The popup spreadsheet's sheet: Q7P 2, Vell 3, DMO 4, TXEscape 5, VRN 0, TX/Morvan 1.
    [[nodiscard]] static int popup_sheet(const std::string& app_id, const std::string& web_package);
    // The account word that sheet's title must contain.
    [[nodiscard]] static const char* popup_word(int sheet);
    // The own-ads spreadsheet's sheet: Q7P 3, Vell 4, DMO 5, TX 6, VRN 1, Morvan 2; then the
    // override cell, when it contains one of VRN, Morvan, Q7P, Vell, DMO, TX, Random (1 to 7).
    [[nodiscard]] static int own_ads_sheet(const std::string& app_id,
                                           const std::string& web_package,
                                           const std::string& override_cell);
    // Android: where an account's block of five records starts in a popup file (0, 5, 10).
    [[nodiscard]] static int record_offset(const std::string& app_id);
};

} // namespace promotion
