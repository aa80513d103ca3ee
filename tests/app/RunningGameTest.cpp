// The owner of the running game: display time becomes the same fixed steps at any display
// rate, a stall is not raced through, and a replay or a frame limit ends the run on the step
// it should, whatever the loop.

#include "app/RunningGame.hpp"

#include "app/Replay.hpp"
#include "backends/headless/FixedFrames.hpp"
#include "backends/headless/SimulatedServices.hpp"
#include "core/StuckHint.hpp"
#include "engine/Log.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace app {
namespace {

// Each rate gets ten seconds of frames, which should make 600 steps. At 30 Hz that is 300 frames
// of about two steps each, at 240 Hz 2400 frames with a step in about one of four. The tolerance
// of one step allows for a fraction left over by rounding.
TEST(FixedStepClock, AnyDisplayRateMakesSixtyStepsASecond) {
    for (const double hz : {30.0, 60.0, 75.0, 120.0, 144.0, 240.0}) {
        FixedStepClock clock;
        int steps = 0;
        const int frames = static_cast<int>(std::lround(hz * 10));
        for (int i = 0; i < frames; ++i)
            steps += clock.steps_due(1.0 / hz);
        EXPECT_NEAR(steps, 600, 1) << hz << " Hz";
    }
}

// Five seconds would be 300 steps. The next ordinary frame has to give exactly one, which shows
// that the remainder was dropped and not saved up.
TEST(FixedStepClock, AStallRunsAFewStepsAndDropsTheRest) {
    FixedStepClock clock;
    EXPECT_EQ(clock.steps_due(5.0), FixedStepClock::kMaxSteps);
    EXPECT_EQ(clock.steps_due(1.0 / 60.0), 1) << "nothing of the stall is owed afterwards";
}

// Each value gets a new clock, and an ordinary frame follows it: a NaN or infinity added to the
// stored time would stay there and spoil every later step.
TEST(FixedStepClock, TimeThatIsNoTimeMakesNoStep) {
    for (const double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 0.0}) {
        FixedStepClock clock;
        EXPECT_EQ(clock.steps_due(bad), 0) << bad;
        EXPECT_EQ(clock.steps_due(1.0 / 60.0), 1) << "after " << bad;
    }
}

// The window test's title screen, run on simulated services.
struct TitleRun {
    TitleRun()
        : folder_(testing_support::fresh_test_folder("fw_running")),
          run_(std::make_unique<RunningGame>(
              game::game_classes(),
              headless::simulated_services(platform::PlatformKind::Desktop, folder_),
              RunningGame::Options{})) {
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(run_->load(std::filesystem::path(FW_FIXTURES) / "desktop" / "title.json"));
    }
    void replay(const std::string& file) {
        std::string error;
        auto steps = load_replay(std::filesystem::path(FW_FIXTURES) / "desktop" / file, error);
        // A failed assertion leaves only this method; the calling test carries on.
        ASSERT_TRUE(steps) << error;
        run_->play_replay(std::move(*steps));
    }
    // Runs a loop at `hz` until the game stops running; returns the display time it took.
    double loop_at(double hz) {
        // The limit on turns keeps a game that never stops from hanging the test.
        int turns = 0;
        while (run_->running() && turns < 100000) {
            run_->advance(1.0 / hz);
            ++turns;
        }
        return turns / hz;
    }

    // Declared before run_, because members are initialised in this order and the services made
    // for run_ take the folder.
    std::filesystem::path folder_;
    std::unique_ptr<RunningGame> run_;
};

// The setup lives in TitleRun and not in the fixture, so a test can create a second game beside
// its own, as the replay test does.
class RunningGameTest : public ::testing::Test, protected TitleRun {};

TEST(RunningGameHint, ALoadedSceneFileGivesTheHintStudiedFromThatFile) {
    RunningGame run(game::game_classes(),
                    headless::simulated_services(platform::PlatformKind::Desktop,
                                                 testing_support::fresh_test_folder("fw_running")),
                    RunningGame::Options{});
    ASSERT_TRUE(run.load(std::filesystem::path(FW_FIXTURES) / "analysis" / "hint_rooms.json"));
    run.frame();
    core::StuckHint* hint = run.game().shared<core::StuckHintSlot>().hint.get();
    ASSERT_NE(hint, nullptr);
    hint->give(run.game());
    EXPECT_TRUE(run.log().contains(engine::LogLevel::Info, "hint: Bg1: look at zoom1"));
}

// One game runs through all the rates, so the time is read anew before each. Two seconds of
// display time must advance it by two seconds, give or take one and a half steps.
TEST_F(RunningGameTest, TheGameRunsAtTheSameSpeedAtEveryDisplayRate) {
    for (const double hz : {30.0, 60.0, 120.0, 144.0}) {
        const float before = run_->game().time();
        for (int i = 0; i < static_cast<int>(hz * 2); ++i)
            run_->advance(1.0 / hz);
        EXPECT_NEAR(run_->game().time() - before, 2.0f, 1.5f / 60) << hz << " Hz";
    }
}

TEST_F(RunningGameTest, AReplayTakesTheSameStepsUnderAFastLoopAsUnderFixedFrames) {
    replay("title_replay.txt");
    // The first run takes one fixed step at a time; its frame count is the measure for the second
    // run, a new game driven at 144 Hz.
    headless::run_fixed_frames(*run_, FixedStepClock::kStep);
    ASSERT_EQ(run_->replay()->state(), ReplayRun::State::Passed) << run_->replay()->error();
    const long long fixed = run_->frames_run();

    TitleRun fresh;
    fresh.replay("title_replay.txt");
    fresh.loop_at(144);
    ASSERT_EQ(fresh.run_->replay()->state(), ReplayRun::State::Passed)
        << fresh.run_->replay()->error();
    EXPECT_EQ(fresh.run_->frames_run(), fixed);
}

// At 30 Hz a frame holds two steps, so three frames make six and the limit falls in the middle of
// the fourth, which may run only one.
TEST_F(RunningGameTest, AFrameLimitStopsOnItsStepEvenWhenAFrameHoldsSeveral) {
    run_->set_frame_limit(7);
    loop_at(30);
    EXPECT_EQ(run_->frames_run(), 7);
}

TEST_F(RunningGameTest, QuittingStopsTheRun) {
    EXPECT_TRUE(run_->running());
    run_->advance(1.0 / 60);
    run_->game().app().quit();
    EXPECT_FALSE(run_->running());
    // A whole second of display time after quitting still runs no step.
    EXPECT_EQ(run_->advance(1.0), 0);
}

TEST_F(RunningGameTest, AReplayStepThatCannotBeDoneEndsTheRunWithItsLine) {
    std::string error;
    auto steps = parse_replay("wait 0.1\ntap Nowhere\n", error);
    ASSERT_TRUE(steps) << error;
    run_->play_replay(std::move(*steps));
    loop_at(60);
    EXPECT_EQ(run_->replay()->state(), ReplayRun::State::Failed);
    EXPECT_EQ(run_->replay()->error(), "line 2: no node at \"Nowhere\"");
    EXPECT_EQ(run_->frames_run(), 6) << "the wait's frames, none for the failed step";
}

} // namespace
} // namespace app
