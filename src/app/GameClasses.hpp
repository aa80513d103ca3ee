#pragma once

#include "engine/ClassRegistry.hpp"

namespace app {

// Every component class the game's scene files may name.
[[nodiscard]] const engine::ClassRegistry& game_classes();

} // namespace app
