#pragma once

// Tuning aid for particle sizes: the node's particle emitter takes hSliderValue, a designer
// field, as its start size every frame, whatever its value.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"

namespace engine {
struct ParticleEmitter;
}

namespace navigation {

class particle_size_change : public engine::Component {
  public:
    float hSliderValue = 1;
    engine::ParticleEmitter* ps = nullptr; // found on the first frame

    static void describe(engine::Describe<particle_size_change>& d);

    void start() override;
    void update() override;
};

} // namespace navigation
