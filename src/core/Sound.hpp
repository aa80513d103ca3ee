#pragma once

// One named clip of the AudioManager. Each record sits on its own child node of the
// AudioManager's node, because a node carries one audio source and every clip needs its own.
// All fields but `source` are designer data; `source` is built by the AudioManager.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"

#include <string>

namespace engine {
struct AudioSource;
}

namespace core {

class Sound : public engine::Component {
  public:
    static constexpr float kMinVolume = 0, kMaxVolume = 1;
    static constexpr float kMinPitch = 0.1f, kMaxPitch = 3;

    std::string name; // compared case-sensitively: "Clk_snd" and "clk_snd" are two sounds
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    engine::AudioSource* source = nullptr;

    static void describe(engine::Describe<Sound>& d);

    // Adds the audio source to this record's node and sets it up from the record; a volume or
    // pitch outside the designer's range is brought into it, with a warning.
    void build_source();
};

} // namespace core
