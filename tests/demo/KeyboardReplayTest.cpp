// The game played from the keyboard alone: the shipped keyboard replay (no tap, no drag) goes
// from the title to the completion screen, every puzzle solved and every item used on its
// target by Enter.

#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Registry.hpp"
#include "core/save/SaveData.hpp"
#include "engine/Node.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

int count(const core::SaveData::Flags& flags) {
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

TEST(KeyboardReplay, PlaysTheWholeGameWithKeysAlone) {
    headless::Harness h(game::game_classes(),
                        {testing_support::fresh_test_folder("fw_demo_keyboard")});
    ASSERT_TRUE(h.load(app::default_scene()));
    std::string error;
    const auto steps = app::load_replay(app::game_folder() / "keyboard.replay", error);
    ASSERT_TRUE(steps) << error;
    for (const app::ReplayStep& step : *steps)
        EXPECT_TRUE(step.kind != app::ReplayStep::Kind::Tap &&
                    step.kind != app::ReplayStep::Kind::Drag)
            << "line " << step.line << " plays the pointer";

    ASSERT_TRUE(app::play_replay(h, *steps, error)) << error;
    EXPECT_TRUE(h.find("GameComplete")->active_in_hierarchy());
    const core::Registry& r = h.game().shared<core::Registry>();
    EXPECT_EQ(count(r.code_arr), 22) << "every close-up with a puzzle is solved";
    EXPECT_EQ(count(r.obj_arr), 8) << "every item is taken";
    EXPECT_EQ(count(r.hit_arr), 7) << "every item is used on its target";
    EXPECT_FALSE(h.log().contains(engine::LogLevel::Error, "")) << "no error line at all";
}

} // namespace
