/*
 * Keeps sounds in step with the scene by mark and sweep: visit() marks the sources of active nodes
 * and starts or halts their sounds, then sync() halts and erases the entries left unmarked.
 */
#include "AudioMirror.hpp"

#include "Game.hpp"
#include "Node.hpp"

namespace engine {

void AudioMirror::sync(Game& game) {
    if (game.audio_paused() != paused_) {
        paused_ = game.audio_paused();
        pause_all(paused_);
    }
    for (auto& [node, state] : sources_)
        state.seen = false;
    if (Node* root = game.root())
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

void AudioMirror::visit(const Node& node) {
    if (!node.active_in_hierarchy() || node.is_destroying())
        return;
    if (const AudioSource* source = node.audio()) {
        Playing& state = sources_[&node];
        state.seen = true;
        // A changed count means a new play: going from 1 to 2 halts the old sound and starts the
        // clip afresh, while an equal count leaves the sound running.
        if (source->playing && source->play_count != state.play_count) {
            stop(state);
            if (!source->clip.empty())
                state.handle = start(*source, paused_);
        } else if (!source->playing) {
            stop(state);
        }
        state.play_count = source->play_count;
    }
    for (const auto& child : node.children())
        visit(*child);
}

void AudioMirror::stop(Playing& state) {
    if (state.handle < 0)
        return;
    halt(state.handle);
    state.handle = -1;
}

} // namespace engine
