#pragma once

// One promoted game of the games popup, as the popup feed's JSON files give it (keys are the
// field names exactly). Every field is text; Icon is the picture fetched for IconUrl.

#include "core/PromotionRecords.hpp"
#include "engine/Picture.hpp"

#include <string>

namespace core {

struct Popup_Game {
    std::string No;
    std::string Account;
    std::string Name;
    std::string Play_Type;
    std::string Gameurl;
    std::string IconUrl;
    engine::Picture Icon;

    static const JsonFields<Popup_Game>& json_fields() {
        static const JsonFields<Popup_Game> fields{
            {"No", &Popup_Game::No},           {"Account", &Popup_Game::Account},
            {"Name", &Popup_Game::Name},       {"Play_Type", &Popup_Game::Play_Type},
            {"Gameurl", &Popup_Game::Gameurl}, {"IconUrl", &Popup_Game::IconUrl}};
        return fields;
    }
};

} // namespace core
