#pragma once

// A clickable control: a released click over its node calls a named operation on a component
// of the `target` node (the first component whose class has that operation). This is how a
// scene binds the title's Play button to `Title.play_fun`. An unknown target or operation is
// logged when clicked, and nothing happens.

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

#include <string>

namespace engine {

class Button : public Component {
  public:
    Handle<Node> target; // none: the button's own node
    std::string operation;
    float argument = 0;
    bool interactable = true;

    static void describe(Describe<Button>& d);

    void on_pointer_click() override;
    // Calls the bound operation now; false when nothing could be called.
    bool click();
};

} // namespace engine
