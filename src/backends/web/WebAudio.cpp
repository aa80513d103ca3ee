#include "backends/web/WebAudio.hpp"

#include "engine/RenderParts.hpp"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, fw_play_sound, (int voice, const char* clip, int loop, float volume), {
    Module.fw.playSound(voice, UTF8ToString(clip), loop, volume);
});
EM_JS(void, fw_stop_sound, (int voice), { Module.fw.stopSound(voice); });
EM_JS(void, fw_pause_sounds, (int paused), { Module.fw.pauseSounds(!!paused); });
// clang-format on

namespace web {

// The page holds every sound while the game's audio is paused: `paused` needs nothing here.
int WebAudio::start(const engine::AudioSource& source, bool) {
    const int voice = next_voice_++;
    fw_play_sound(voice, source.clip.c_str(), source.loop ? 1 : 0, source.volume);
    return voice;
}

void WebAudio::halt(int voice) {
    fw_stop_sound(voice);
}

void WebAudio::pause_all(bool paused) {
    fw_pause_sounds(paused ? 1 : 0);
}

} // namespace web
