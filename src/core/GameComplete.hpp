#pragma once

// The completion screen of every build but Android (the canvas child `GameComplete`): shows
// the score, ends the game in progress and lists the maker's other games, whose buttons open
// them in a new window of the host page.

#include "core/PromotionRecords.hpp"
#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"
#include "engine/WebFetch.hpp"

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
        engine::Picture Icon; // fetched locally
        std::string IconUrl;

        static const JsonFields<Game>& json_fields() {
            static const JsonFields<Game> fields{{"Gameurl", &Game::Gameurl},
                                                 {"IconUrl", &Game::IconUrl}};
            return fields;
        }
    };
    static constexpr int kIconCount = 4;

    // Filled by the completion feed; empty until it arrives (or when it fails).
    std::vector<Game> allGames;

    static void describe(engine::Describe<GameComplete>& d);

    void start() override;
    void ItemClicked(int itemIndex);
    void more_game();
    void fb_fun();

  private:
    [[nodiscard]] Global* global() const;
    // The completion list, then the icons of entries 0 to 3 in turn, each on its child
    // "game1".."game4" with a button calling ItemClicked(index); a failed icon leaves its
    // place alone.
    void read_completion_feed();
    void fetch_icon(int index);
    void show_icon(int index, const engine::Picture& icon);

    engine::WebFetch fetch_;
};

} // namespace core
