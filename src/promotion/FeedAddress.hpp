#pragma once

// The feeds' addresses, built from the settings, and their redacted form: the one kept in the
// registry or written anywhere, with the value of the `key` parameter replaced.

#include "core/Settings.hpp"

#include <string>

namespace promotion {

class FeedAddress {
  public:
    static constexpr const char* kRedacted = "REDACTED";

    // host + "/v4/spreadsheets/" + id + "?includeGridData=true&key=" + key
    [[nodiscard]] static std::string spreadsheet(const core::Settings& settings,
                                                 const std::string& spreadsheet_id);
    // The address with every `key` query parameter's value replaced by kRedacted.
    [[nodiscard]] static std::string redacted(const std::string& url);
};

} // namespace promotion
