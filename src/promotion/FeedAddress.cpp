/*
 * Builds spreadsheet addresses that carry the API key in clear, and masks that key for any copy
 * that is kept or logged.
 */
#include "promotion/FeedAddress.hpp"

namespace promotion {

std::string FeedAddress::spreadsheet(const core::Settings& settings,
                                     const std::string& spreadsheet_id) {
    return settings.spreadsheet_host + "/v4/spreadsheets/" + spreadsheet_id +
           "?includeGridData=true&key=" + settings.spreadsheet_api_key;
}

std::string FeedAddress::redacted(const std::string& url) {
    const auto query = url.find('?');
    if (query == std::string::npos)
        return url;
    std::string out = url.substr(0, query + 1);
    std::size_t at = query + 1;
    // Walks the query parameter by parameter: "?a=1&key=abc#top" becomes "?a=1&key=REDACTED#top".
    // The bound includes the end, so a trailing '&' gives one empty parameter and stops.
    while (at <= url.size()) {
        std::size_t end = url.find_first_of("&#", at);
        if (end == std::string::npos)
            end = url.size();
        const std::string parameter = url.substr(at, end - at);
        // Matches only at the parameter's start, so "monkey=1" stays unchanged.
        out += parameter.rfind("key=", 0) == 0 ? std::string("key=") + kRedacted : parameter;
        if (end == url.size())
            break;
        if (url[end] == '#') {
            out += url.substr(end);
            break;
        }
        out += '&';
        at = end + 1;
    }
    return out;
}

} // namespace promotion
