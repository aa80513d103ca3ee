#pragma once

// Tuning aid for particle sizes: the node's particle emitter takes hSliderValue as its start
// size every frame. The value is a designer field, kept within the tuning range 0 to 10.

#include "engine/Component.hpp"
#include "engine/Describe.hpp"

namespace engine {
struct ParticleEmitter;
}

namespace navigation {

class particle_size_change : public engine::Component {
  public:
    static constexpr float kMinSize = 0;
    static constexpr float kMaxSize = 10;

    float hSliderValue = 1;
    engine::ParticleEmitter* ps = nullptr; // found on the first frame

    static void describe(engine::Describe<particle_size_change>& d);

    void start() override;
    void update() override;
};

} // namespace navigation
