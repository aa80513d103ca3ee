#pragma once

// Plays the scene's audio sources through the mixer: a source starts when the game plays it,
// stops when the game stops it or its node goes away, and the game's audio pause holds all.
// A missing sound is warned about once, naming the file, and stays silent.

#include "engine/AudioMirror.hpp"

#include <filesystem>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine {
class Log;
} // namespace engine

namespace desktop {

// `sync` (engine::AudioMirror) brings the mixer in line with the scene's sources after a
// frame; without a sound device nothing plays.
class SdlAudio : public engine::AudioMirror {
  public:
    SdlAudio(std::filesystem::path game_folder, engine::Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

  private:
    int start(const engine::AudioSource& source, bool paused) override;
    void halt(int channel) override;
    void pause_all(bool paused) override;
    [[nodiscard]] Mix_Chunk* chunk(const std::string& clip);

    std::filesystem::path game_folder_;
    engine::Log& log_;
    bool open_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_; // null when it cannot be loaded
};

} // namespace desktop
