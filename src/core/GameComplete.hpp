#pragma once

// The completion screen of every build but Android (the canvas child `GameComplete`): shows
// the score, ends the game in progress and lists the maker's other games, whose buttons open
// them in a new window of the host page.

#include "engine/Component.hpp"
#include "engine/Describe.hpp"

#include <string>
#include <vector>

namespace core {

class Global;

struct GameCompleteShared {
    engine::Handle<core::Global> Global;
};

class GameComplete : public engine::Component {
  public:
    static constexpr float kPopupDelay = 2;

    // One promoted game of the completion feed.
    struct Game {
        std::string Gameurl;
        std::string Icon; // the fetched picture
        std::string IconUrl;
    };

    // Filled by the completion feed; empty until it arrives (or when it fails).
    std::vector<Game> allGames;

    static void describe(engine::Describe<GameComplete>& d);

    void start() override;
    void ItemClicked(int itemIndex);
    void more_game();
    void fb_fun();

  private:
    [[nodiscard]] Global* global() const;
    void read_completion_feed();
};

} // namespace core
