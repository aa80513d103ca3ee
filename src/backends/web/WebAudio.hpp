#pragma once

// Plays the scene's audio sources through the page's WebAudio, as the desktop's mixer does
// (engine::AudioMirror: `sync` after every frame). The page starts sound at the player's
// first tap or key, since browsers refuse it before; a looping sound asked for earlier starts
// then. A missing sound is warned about once, in the browser's console, and stays silent.

#include "engine/AudioMirror.hpp"

namespace web {

class WebAudio : public engine::AudioMirror {
  private:
    int start(const engine::AudioSource& source, bool paused) override;
    void halt(int voice) override;
    void pause_all(bool paused) override;

    int next_voice_ = 1; // the page's names for the sounds it plays
};

} // namespace web
