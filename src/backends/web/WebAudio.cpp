#include "backends/web/WebAudio.hpp"

#include "engine/Game.hpp"
#include "engine/Node.hpp"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, fw_play_sound, (int voice, const char* clip, int loop, float volume), {
    Module.fw.playSound(voice, UTF8ToString(clip), loop, volume);
});
EM_JS(void, fw_stop_sound, (int voice), { Module.fw.stopSound(voice); });
EM_JS(void, fw_pause_sounds, (int paused), { Module.fw.pauseSounds(!!paused); });
// clang-format on

namespace web {

void WebAudio::sync(engine::Game& game) {
    if (game.audio_paused() != paused_) {
        paused_ = game.audio_paused();
        fw_pause_sounds(paused_ ? 1 : 0);
    }
    for (auto& [node, state] : sources_)
        state.seen = false;
    if (engine::Node* root = game.root())
        visit(*root);
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        stop(it->second);
        it = sources_.erase(it);
    }
}

void WebAudio::visit(const engine::Node& node) {
    if (!node.active_in_hierarchy() || node.is_destroying())
        return;
    if (const engine::AudioSource* source = node.audio()) {
        Playing& state = sources_[&node];
        state.seen = true;
        if (source->playing && source->play_count != state.play_count)
            start(node, state);
        else if (!source->playing)
            stop(state);
        state.play_count = source->play_count;
    }
    for (const auto& child : node.children())
        visit(*child);
}

void WebAudio::start(const engine::Node& node, Playing& state) {
    const engine::AudioSource& source = *node.audio();
    stop(state);
    if (source.clip.empty())
        return;
    state.voice = next_voice_++;
    fw_play_sound(state.voice, source.clip.c_str(), source.loop ? 1 : 0, source.volume);
}

void WebAudio::stop(Playing& state) {
    if (state.voice == 0)
        return;
    fw_stop_sound(state.voice);
    state.voice = 0;
}

} // namespace web
