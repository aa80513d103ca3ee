#pragma once

// One promoted game of the games popup, as the popup feed's JSON files give it (keys are the
// field names exactly). Every field is text; Icon is the picture fetched for IconUrl.

#include <string>

namespace core {

struct Popup_Game {
    std::string No;
    std::string Account;
    std::string Name;
    std::string Play_Type;
    std::string Gameurl;
    std::string IconUrl;
    std::string Icon;
};

} // namespace core
