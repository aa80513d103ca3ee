#pragma once

// The shipped lodge scene in a headless game of its own, with a fresh save folder; empty when
// the scene does not load (the test's own assertion says so).

#include "app/GameRun.hpp"
#include "backends/headless/Harness.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <memory>

namespace testing_support {

inline std::unique_ptr<headless::Harness> shipped_lodge() {
    headless::Harness::Options o;
    o.data_folder = fresh_test_folder("fw_lodge");
    auto harness = std::make_unique<headless::Harness>(game::game_classes(), o);
    if (!harness->load(app::game_folder() / "scene.json"))
        return nullptr;
    return harness;
}

} // namespace testing_support
