/*
 * Counts frame time and, once a step is due, moves the line strip on to the next texture of the
 * list in use. An fps of zero or less stops the animation.
 */
#include "puzzles/line_texture.hpp"

#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

namespace puzzles {

void line_texture::describe(engine::Describe<line_texture>& d) {
    describe_fields(d);
}

void line_texture::on_created() {
    lineRenderer = node().line();
}

void line_texture::update() {
    fpsCounter += game().delta_time();
    if (fps > 0 && fpsCounter >= 1.0f / fps)
        step();
}

const std::vector<std::string>& line_texture::active_list() const {
    return fix_line ? fix_textures : textures;
}

void line_texture::step() {
    // The surplus is dropped, so a long frame still gives one step.
    fpsCounter = 0;
    const std::vector<std::string>& list = active_list();
    if (list.empty())
        return;
    ++animationStep;
    // Also covers a switch to a shorter list: from step 4, a list of 2 restarts at 0.
    if (animationStep >= static_cast<int>(list.size()))
        animationStep = 0;
    if (!lineRenderer) // the strip may have been added after this component, at a first frame
        lineRenderer = node().line();
    if (lineRenderer)
        lineRenderer->texture = list[static_cast<std::size_t>(animationStep)];
    if (logs_steps_ && !fix_line)
        log().info("line_text");
}

} // namespace puzzles
