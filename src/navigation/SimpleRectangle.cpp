#include "navigation/SimpleRectangle.hpp"

#include "engine/Log.hpp"
#include "engine/Node.hpp"

namespace navigation {

void SimpleRectangle::describe(engine::Describe<SimpleRectangle>& d) {
    d.field("m_Texture", &SimpleRectangle::m_Texture);
}

void SimpleRectangle::on_activated() {
    sr = node().sprite();
    const engine::RawImage* texture = m_Texture ? m_Texture->raw_image() : nullptr;
    if (!sr || !texture) {
        log().error("SimpleRectangle on " + node().path() +
                    ": needs a sprite on its node and a raw image in m_Texture");
        return;
    }
    // The raw image's size is its picture's size in pixels; the sprite's size is in units.
    sr->picture = texture->picture;
    sr->size = {texture->size.x / kPixelsPerUnit, texture->size.y / kPixelsPerUnit};
}

} // namespace navigation
