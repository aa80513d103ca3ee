#pragma once

#include "engine/ClassRegistry.hpp"

namespace core {

// The game core's component classes: Global and its helpers, the title, the menu, the sound
// and the completion screens.
void add_core_classes(engine::ClassRegistry& classes);

} // namespace core
