#pragma once

// What a designer sees in the window when an edited scene is refused: its errors, drawn over
// the running scene at the top of the screen. The notice is a node of the running scene, so a
// good edit, which replaces the scene, takes it away; it has no collider and takes no tap.

#include "engine/Fwd.hpp"

#include <string>
#include <vector>

namespace app {

// The name of the notice's node, below the scene's root.
inline constexpr const char* kSceneRefusalNode = "scene_refused";

// Shows `errors` under `heading`, replacing a notice shown before; at most a few lines are
// shown, the rest counted.
void show_scene_refusal(engine::Game& game, const std::string& heading,
                        const std::vector<std::string>& errors);

} // namespace app
