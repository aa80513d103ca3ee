/*
 * Turns a sound's designer record into a configured audio source on its node. Volume and pitch
 * pass through a range check that logs each correction, while the record's own fields keep the
 * designer's values.
 */
#include "core/Sound.hpp"

#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <algorithm>

namespace core {

void Sound::describe(engine::Describe<Sound>& d) {
    d.field("name", &Sound::name)
        .field("clip", &Sound::clip)
        .field("volume", &Sound::volume)
        .field("pitch", &Sound::pitch)
        .field("loop", &Sound::loop);
}

namespace {

// A value already in range comes back unchanged and unlogged. A volume of 1.5 becomes 1 and a
// pitch of 0 becomes 0.1, each with a warning.
float within(engine::Log& log, const Sound& sound, const char* what, float value, float low,
             float high) {
    const float kept = std::clamp(value, low, high);
    if (kept != value)
        log.warning("Sound \"" + sound.name + "\" on " + sound.node().path() + ": " + what + " " +
                    std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                    std::to_string(high) + ", using " + std::to_string(kept));
    return kept;
}

} // namespace

void Sound::build_source() {
    source = &node().add_audio();
    source->clip = clip;
    source->volume = within(log(), *this, "volume", volume, kMinVolume, kMaxVolume);
    source->pitch = within(log(), *this, "pitch", pitch, kMinPitch, kMaxPitch);
    source->loop = loop;
}

} // namespace core
