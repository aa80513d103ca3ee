/*
 * Turns a pointer click into a call by name on a component of the target node.
 */
#include "engine/Button.hpp"

#include "engine/Describe.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"

namespace engine {

void Button::describe(Describe<Button>& d) {
    d.field("target", &Button::target)
        .field("operation", &Button::operation)
        .field("argument", &Button::argument)
        .field("interactable", &Button::interactable);
}

void Button::on_pointer_click() {
    // Only the pointer path looks at `interactable`; code that calls click() directly reaches the
    // operation either way.
    if (interactable)
        click();
}

bool Button::click() {
    Node& at = target ? *target : *node().get();
    for (const auto& c : at.components()) {
        // Asking the class first matters, as Component::call would log an error for every
        // component passed over.
        if (c->class_info().operation(operation)) {
            c->call(operation, argument);
            return true;
        }
    }
    log().error("Button " + node().path() + ": no component of " + at.path() +
                " has the operation \"" + operation + "\"");
    return false;
}

} // namespace engine
