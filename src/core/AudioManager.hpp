#pragma once

// Holds every clip of the game by name. Game code never plays a source itself: it asks
// Global::Play_Sound, which applies the sound switches and then comes here.
//
// The records are the Sound components on this node's direct children, in child order (the
// designer's order); when two share a name only the first is ever played.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

#include <string>
#include <vector>

namespace core {

class Sound;

class AudioManager : public engine::Component {
  public:
    std::vector<engine::Handle<Sound>> sounds;

    static void describe(engine::Describe<AudioManager>& d);

    // Collects the records and builds their audio sources; they last as long as the scene.
    void on_created() override;

    // Plays (from the start, restarting one already playing) or stops the first record with
    // this name; an unknown name logs the warning "Sound:<name>not found!" and does nothing.
    void Play_Sound(const std::string& name);
    void Stop_Sound(const std::string& name);

  private:
    [[nodiscard]] Sound* record(const std::string& name);
};

} // namespace core
