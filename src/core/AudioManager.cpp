/*
 * Gathers the Sound children once at creation; playing and stopping then look a record up by name
 * and act on its source.
 */
#include "core/AudioManager.hpp"

#include "core/Sound.hpp"
#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

namespace core {

void AudioManager::describe(engine::Describe<AudioManager>&) {}

void AudioManager::on_created() {
    // Emptied first, so running this again does not list a child twice.
    sounds.clear();
    for (engine::NodeRef child : node().children())
        if (Sound* sound = child->get_component<Sound>())
            sounds.push_back(sound);
    for (const auto& sound : sounds)
        sound->build_source();
}

Sound* AudioManager::record(const std::string& name) {
    for (const auto& sound : sounds)
        if (sound && sound->name == name)
            return sound.get();
    log().warning("Sound:" + name + "not found!");
    return nullptr;
}

void AudioManager::Play_Sound(const std::string& name) {
    // An unknown name was already logged by `record`; a record without a source is skipped
    // silently.
    if (Sound* sound = record(name); sound && sound->source)
        sound->source->play();
}

void AudioManager::Stop_Sound(const std::string& name) {
    if (Sound* sound = record(name); sound && sound->source)
        sound->source->stop();
}

} // namespace core
