#pragma once

// Plays the scene's audio sources through the mixer: a source starts when the game plays it,
// stops when the game stops it or its node goes away, and the game's audio pause holds all.
// A missing sound is warned about once, naming the file, and stays silent.

#include <filesystem>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine {
class Game;
class Log;
class Node;
} // namespace engine

namespace desktop {

class SdlAudio {
  public:
    SdlAudio(std::filesystem::path game_folder, engine::Log& log);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Brings the mixer in line with the scene's sources after a frame.
    void sync(engine::Game& game);

  private:
    struct Playing {
        int channel = -1;
        int play_count = 0;
        bool seen = false;
    };

    void visit(const engine::Node& node);
    void start(const engine::Node& node, Playing& state);
    [[nodiscard]] Mix_Chunk* chunk(const std::string& clip);

    std::filesystem::path game_folder_;
    engine::Log& log_;
    bool open_ = false;
    bool paused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_; // null when it cannot be loaded
    std::unordered_map<const engine::Node*, Playing> sources_;
};

} // namespace desktop
