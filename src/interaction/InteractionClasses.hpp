#pragma once

#include "engine/ClassRegistry.hpp"

namespace interaction {

// Registers every component class of the play screen's interaction under its scene name, and
// offers the inventory operations that Global carries out through this layer.
void add_interaction_classes(engine::ClassRegistry& classes);

} // namespace interaction
