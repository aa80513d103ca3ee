#include "backends/desktop/SdlAudio.hpp"

#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

namespace desktop {

SdlAudio::SdlAudio(std::filesystem::path game_folder, engine::Log& log)
    : game_folder_(std::move(game_folder)), log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.warning(std::string("no sound: ") + Mix_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(32);
}

SdlAudio::~SdlAudio() {
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_)
        if (c)
            Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    if (auto found = chunks_.find(clip); found != chunks_.end())
        return found->second;
    const std::filesystem::path file = game_folder_ / clip;
    Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
    if (!c)
        log_.warning("sound " + file.string() + " is missing or unreadable (" + Mix_GetError() +
                     "); it stays silent");
    chunks_[clip] = c;
    return c;
}

void SdlAudio::sync(engine::Game& game) {
    if (!open_)
        return;
    if (game.audio_paused() != paused_) {
        paused_ = game.audio_paused();
        if (paused_)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
    for (auto& [node, state] : sources_)
        state.seen = false;
    if (engine::Node* root = game.root())
        visit(*root);
    // A source whose node is gone or hidden stops with it.
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.channel >= 0)
            Mix_HaltChannel(it->second.channel);
        it = sources_.erase(it);
    }
}

void SdlAudio::visit(const engine::Node& node) {
    if (!node.active_in_hierarchy() || node.is_destroying())
        return;
    if (const engine::AudioSource* source = node.audio()) {
        Playing& state = sources_[&node];
        state.seen = true;
        if (source->playing && source->play_count != state.play_count)
            start(node, state);
        else if (!source->playing && state.channel >= 0) {
            Mix_HaltChannel(state.channel);
            state.channel = -1;
        }
        state.play_count = source->play_count;
    }
    for (const auto& child : node.children())
        visit(*child);
}

void SdlAudio::start(const engine::Node& node, Playing& state) {
    const engine::AudioSource& source = *node.audio();
    if (state.channel >= 0)
        Mix_HaltChannel(state.channel);
    state.channel = -1;
    Mix_Chunk* c = source.clip.empty() ? nullptr : chunk(source.clip);
    if (!c)
        return;
    state.channel = Mix_PlayChannel(-1, c, source.loop ? -1 : 0);
    if (state.channel >= 0) {
        Mix_Volume(state.channel,
                   static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        if (paused_)
            Mix_Pause(state.channel);
    }
}

} // namespace desktop
