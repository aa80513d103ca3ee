/*
 * Measures one child's sprite on the first frame and writes both sides to the log in pixels, or an
 * error when the child or its sprite is missing.
 */
#include "navigation/Auto_Align.hpp"

#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <sstream>

namespace navigation {

namespace {

// Stream formatting drops trailing zeros: 128 is logged as "128", where std::to_string would give
// "128.000000".
std::string decimal(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

void Auto_Align::start() {
    engine::NodeRef cell = node().child("b1");
    const engine::Sprite* sprite = cell ? cell->sprite() : nullptr;
    if (!sprite) {
        log().error("Auto_Align on " + node().path() + ": no child \"b1\" with a sprite");
        return;
    }
    log().info(decimal(sprite->size.x * kPixelsPerUnit));
    log().info(decimal(sprite->size.y * kPixelsPerUnit));
}

} // namespace navigation
