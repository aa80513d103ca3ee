#pragma once

// A bare game with an empty root, for engine tests that build their scene in code.

#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "platform/SimulatedAppServices.hpp"

#include <memory>

namespace testing_support {

inline std::unique_ptr<engine::Game> make_game(const engine::ClassRegistry& classes,
                                               std::uint32_t seed = 1) {
    platform::Services services;
    services.app = std::make_unique<platform::SimulatedAppServices>(
        platform::PlatformKind::Desktop, std::filesystem::temp_directory_path());
    auto game = std::make_unique<engine::Game>(classes, std::move(services), seed);
    game->log().keep_every_line();
    game->set_root(std::make_unique<engine::Node>(*game, "root"));
    return game;
}

} // namespace testing_support
