#pragma once

// What a backend's sound player shares: it follows the scene's audio sources after every
// frame. A source starts when the game plays it (again), stops when the game stops it or its
// node goes away or hides, and the game's audio pause holds all. The backend only starts,
// halts and pauses its own sounds.

#include <unordered_map>

namespace engine {

class Game;
class Node;
struct AudioSource;

class AudioMirror {
  public:
    virtual ~AudioMirror() = default;

    // Brings the backend's sounds in line with the scene's sources after a frame.
    void sync(Game& game);

  protected:
    // Starts the source's clip (while paused, held paused); the backend's handle for the
    // sound, or a negative one when nothing plays.
    virtual int start(const AudioSource& source, bool paused) = 0;
    // Stops a sound `start` gave the handle of.
    virtual void halt(int handle) = 0;
    // Holds or resumes every sound.
    virtual void pause_all(bool paused) = 0;

  private:
    struct Playing {
        int handle = -1;
        int play_count = 0;
        bool seen = false;
    };

    void visit(const Node& node);
    void stop(Playing& state);

    bool paused_ = false;
    std::unordered_map<const Node*, Playing> sources_;
};

} // namespace engine
