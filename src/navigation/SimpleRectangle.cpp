/*
 * On activation, takes the picture name from the raw image on the m_Texture node and gives it to
 * this node's sprite, with a size worked out from the picture's pixels. The sprite is written only
 * after each lookup has succeeded.
 */
#include "navigation/SimpleRectangle.hpp"

#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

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
    // The texture's own pixels decide, not the size the raw image is displayed at.
    platform::PictureSizes* sizes = game().services().picture_sizes.get();
    // Without a picture_sizes service the size counts as unreadable and takes the same error path.
    const std::optional<platform::PixelSize> pixels =
        sizes ? sizes->pixel_size(texture->picture) : std::nullopt;
    if (!pixels) {
        log().error("SimpleRectangle on " + node().path() + ": the size of the picture \"" +
                    texture->picture + "\" cannot be read; the sprite is left as it is");
        return;
    }
    sr->picture = texture->picture;
    // A picture of 1920 by 1080 pixels becomes 19.2 by 10.8 units.
    sr->size = {float(pixels->width) / kPixelsPerUnit, float(pixels->height) / kPixelsPerUnit};
}

} // namespace navigation
