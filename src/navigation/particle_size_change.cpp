/*
 * Finds the emitter once in start() and writes to it in each update(), so a changed slider value
 * shows on the next frame; without an emitter, one error is logged and updates do nothing.
 */
#include "navigation/particle_size_change.hpp"

#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

namespace navigation {

void particle_size_change::describe(engine::Describe<particle_size_change>& d) {
    d.field("hSliderValue", &particle_size_change::hSliderValue);
}

void particle_size_change::start() {
    ps = node().particles();
    if (!ps)
        log().error("particle_size_change on " + node().path() + ": the node has no particles");
}

void particle_size_change::update() {
    if (ps)
        ps->start_size = hSliderValue;
}

} // namespace navigation
