#pragma once

#include "engine/ClassRegistry.hpp"

namespace puzzles {

// Registers every puzzle component class and the pieces' Property under their scene names.
void add_puzzles_classes(engine::ClassRegistry& classes);

} // namespace puzzles
