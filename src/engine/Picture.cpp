/*
 * Points a node's image, sprite or newly added image at a picture by name, leaving size and colour
 * alone.
 */
#include "engine/Picture.hpp"

#include "engine/Node.hpp"

namespace engine {

void show_picture(Node& node, const Picture& picture) {
    if (UiImage* image = node.image()) {
        image->picture = picture.name;
    } else if (Sprite* sprite = node.sprite()) {
        sprite->picture = picture.name;
    } else {
        node.add_image().picture = picture.name;
    }
}

} // namespace engine
