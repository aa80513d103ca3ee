#pragma once

// Plays the scene's audio sources through the page's WebAudio, as the desktop's mixer does:
// a source starts when the game plays it, stops when the game stops it or its node goes away
// or hides, and the game's audio pause holds all. The page starts sound at the player's first
// tap or key (browsers refuse it before); a missing sound is warned about once, in the
// browser's console, and stays silent.

#include <unordered_map>

namespace engine {
class Game;
class Node;
} // namespace engine

namespace web {

class WebAudio {
  public:
    // Brings the page's sounds in line with the scene's sources after a frame.
    void sync(engine::Game& game);

  private:
    struct Playing {
        int voice = 0; // the page's name for the sound; 0 while none plays
        int play_count = 0;
        bool seen = false;
    };

    void visit(const engine::Node& node);
    void start(const engine::Node& node, Playing& state);
    void stop(Playing& state);

    bool paused_ = false;
    int next_voice_ = 1;
    std::unordered_map<const engine::Node*, Playing> sources_;
};

} // namespace web
