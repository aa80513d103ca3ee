#pragma once

// The ad controller of the mobile builds. This part holds its native dialogs: leaving the
// game, rating it, and the sharing the game does not offer; the advertising joins it later.

#include "engine/Component.hpp"
#include "engine/Describe.hpp"

#include <string>

namespace ads {

class EMP_Script : public engine::Component {
  public:
    // Where the store's details page lives; the application identifier is the query.
    std::string store_host = "https://play.google.com";

    static void describe(engine::Describe<EMP_Script>& d);

    void Quit_fun();
    void Rating_Game();
    void Share_Game();

    [[nodiscard]] std::string store_page_url() const;
};

} // namespace ads
