#pragma once

// Layout aid: logs the pixel size (100 pixels per unit) of the sprite of its child `b1`,
// width first, so a designer can size a board's cells.

#include "engine/Component.hpp"

namespace navigation {

class Auto_Align : public engine::Component {
  public:
    static constexpr float kPixelsPerUnit = 100;

    void start() override;
};

} // namespace navigation
