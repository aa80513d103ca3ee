#pragma once

// A picture fetched at run time, as a sprite over its whole texture: the name under which
// render parts show it (their `picture`), its size in pixels, its pivot at the lower left
// corner and 10 pixels per unit.

#include "Math.hpp"

#include <string>

namespace engine {

struct Picture {
    static constexpr float kPixelsPerUnit = 10;

    std::string name; // empty: no picture
    int width = 0;
    int height = 0;
    Vec2 pivot{0, 0};
    float pixels_per_unit = kPixelsPerUnit;

    [[nodiscard]] bool empty() const { return name.empty(); }
    [[nodiscard]] Vec2 size_in_units() const {
        return {static_cast<float>(width) / pixels_per_unit,
                static_cast<float>(height) / pixels_per_unit};
    }
};

class Node;

// Shows the picture on the node's user-interface image, else on its sprite; a node with
// neither gets an image. The part keeps its size on screen.
void show_picture(Node& node, const Picture& picture);

} // namespace engine
