#pragma once

#include "engine/ClassRegistry.hpp"

namespace game {

// Every component class the game's scene files may name.
[[nodiscard]] const engine::ClassRegistry& game_classes();

} // namespace game
