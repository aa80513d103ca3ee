/*
 * Plays clips through SDL_mixer, loading each at first use and caching it by name. start hands out
 * a mixer channel number, which is what halt takes. If the audio device cannot be opened, open_
 * stays false and start returns -1 without loading anything.
 */
#include "backends/desktop/SdlAudio.hpp"

#include "engine/Log.hpp"
#include "engine/RenderParts.hpp"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

namespace desktop {

SdlAudio::SdlAudio(std::filesystem::path game_folder, engine::Log& log)
    : game_folder_(std::move(game_folder)), log_(log) {
    // A buffer of 2,048 frames (46 ms): a tap's sound comes that much late at most, unnoticed
    // in a game of taps, and the mixer's thread wakes half as often as with 1,024.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log_.warning(std::string("no sound: ") + Mix_GetError());
        return;
    }
    open_ = true;
    // At most 32 sounds can play at once.
    Mix_AllocateChannels(32);
}

SdlAudio::~SdlAudio() {
    if (!open_)
        return;
    // Playback stops before the chunks it reads from are freed, and they are freed before the
    // mixer closes.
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
    // A failed load is cached as null, so it is warned about once and not tried again.
    chunks_[clip] = c;
    return c;
}

int SdlAudio::start(const engine::AudioSource& source, bool paused) {
    Mix_Chunk* c = open_ ? chunk(source.clip) : nullptr;
    if (!c)
        return -1;
    // The first -1 picks a free channel; as a loop count, -1 repeats endlessly and 0 plays once.
    const int channel = Mix_PlayChannel(-1, c, source.loop ? -1 : 0);
    if (channel >= 0) {
        // The channel is known only after playback starts, so volume and pause follow. A volume of
        // 0.5 becomes 64 of 128.
        Mix_Volume(channel,
                   static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        if (paused)
            Mix_Pause(channel);
    }
    return channel;
}

void SdlAudio::halt(int channel) {
    // SDL_mixer takes -1 to mean every channel, so the result of a failed start must not be passed
    // here.
    Mix_HaltChannel(channel);
}

void SdlAudio::pause_all(bool paused) {
    if (!open_)
        return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

} // namespace desktop
