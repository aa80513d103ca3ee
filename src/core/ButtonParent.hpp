#pragma once

// A component whose child buttons are its keys (the number lock on its zoom view). The HUD
// and room buttons below it leave their press feedback to it and hand it each release; the
// HUD's skip button hands it the skip while its view is open. Declared here, below the layers
// of both the buttons and the puzzles, so that neither has to know the other.

namespace engine {
class NodeRef;
}

namespace core {

class ButtonParent {
  public:
    // A button that is a child of this component's node was released after an accepted press.
    virtual void button_released(engine::NodeRef button) = 0;
    // The HUD's skip button was pressed while this component's view is the open close-up.
    virtual void skip_pressed() = 0;

  protected:
    ~ButtonParent() = default;
};

} // namespace core
