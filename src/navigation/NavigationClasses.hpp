#pragma once

#include "engine/ClassRegistry.hpp"

namespace navigation {

// Rooms, close-up views and the layout helpers.
void add_navigation_classes(engine::ClassRegistry& classes);

} // namespace navigation
