#pragma once

#include "engine/ClassRegistry.hpp"

namespace promotion {

// Registers the cross-promotion components under their scene names.
void add_promotion_classes(engine::ClassRegistry& classes);

} // namespace promotion
