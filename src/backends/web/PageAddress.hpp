#pragma once

// Addresses as the host page sees them.

#include <string>

namespace web {

// The absolute address of `relative` resolved against the page's own address: the folder
// the page was served from, on the page's origin.
[[nodiscard]] std::string page_address(const std::string& relative);

} // namespace web
