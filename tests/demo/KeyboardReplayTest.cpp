// The game played from the keyboard alone: the shipped keyboard replay (no tap, no drag) goes
// from the title through the hall and into the study, solving two different puzzles.

#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Registry.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardReplay, SolvesTwoPuzzlesWithKeysAlone) {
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
    const core::Registry& r = h.game().shared<core::Registry>();
    EXPECT_TRUE(r.code_arr[12]) << "the fox picture is solved";
    EXPECT_TRUE(r.code_arr[9]) << "the prints are told apart";
    EXPECT_TRUE(r.obj_arr[2]) << "the letter is taken";
    EXPECT_FALSE(h.log().contains(engine::LogLevel::Error, "")) << "no error line at all";
}

} // namespace
