#pragma once

// Layout aid: gives the node's sprite the whole picture of a user-interface raw image, at
// 100 of the picture's own pixels per scene unit, centred on the node.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

namespace engine {
struct Sprite;
}

namespace navigation {

class SimpleRectangle : public engine::Component {
  public:
    static constexpr float kPixelsPerUnit = 100;

    engine::Handle<engine::Node> m_Texture; // carries the raw image whose picture is used
    engine::Sprite* sr = nullptr;           // the node's sprite, found at activation

    static void describe(engine::Describe<SimpleRectangle>& d);

    void on_activated() override;
};

} // namespace navigation
