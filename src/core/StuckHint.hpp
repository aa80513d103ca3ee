#pragma once

// The help a stuck player gets from the Walkthrough buttons where no walkthrough video is
// offered (the desktop, iOS). A layer above the game gives it (the scene's analysis, which
// core never names); whoever runs the game puts one in the game's StuckHintSlot.

#include <memory>

namespace engine {
class Game;
}

namespace core {

class StuckHint {
  public:
    virtual ~StuckHint() = default;
    // Points the player at what to do next in `game` as it stands now.
    virtual void give(engine::Game& game) = 0;
};

// Class-wide (game.shared): the hint of the running game, if it has one. Lives as long as
// the game.
struct StuckHintSlot {
    std::unique_ptr<StuckHint> hint;
};

} // namespace core
