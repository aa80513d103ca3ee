// The sliding box left with its close button while a block is still sliding, the slide that
// solves the box among them: the lodge takes taps again, the box is not counted as solved, and
// it opens afresh with its blocks on their start cells.

#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Registry.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/frame/Property.hpp"
#include "support/ShippedLodge.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kGameFolder = app::game_folder();
const std::string kBox = "zoom_container/zoom21";
constexpr int kBoxZoom = 21;

bool slide_tap(const app::ReplayStep& step) {
    return step.kind == app::ReplayStep::Kind::Tap && step.path.rfind(kBox + "/arrow_mc/", 0) == 0;
}

struct Case {
    const char* slide;
    bool last; // the walkthrough's last slide in the box, the one that solves it
    float into_slide;
};

class DemoSlidingBoxLeftMidSlide : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        harness_ = testing_support::shipped_lodge();
        ASSERT_NE(harness_, nullptr);
    }

    // Plays the walkthrough up to and including the tap on the first or the last arrow of the
    // box.
    void play_walkthrough_to_a_slide(bool last) {
        std::string error;
        const auto steps = app::load_replay(kGameFolder / "walkthrough.replay", error);
        ASSERT_TRUE(steps) << error;
        std::size_t end = steps->size();
        for (std::size_t i = 0; i < steps->size(); ++i)
            if (slide_tap((*steps)[i]) && (end == steps->size() || last))
                end = i + 1;
        ASSERT_LT(end, steps->size()) << "the walkthrough never slides a block in the box";
        const std::vector<app::ReplayStep> played(steps->begin(),
                                                  steps->begin() + static_cast<long>(end));
        ASSERT_TRUE(app::play_replay(*harness_, played, error)) << error;
    }

    core::Registry& registry() { return harness_->game().shared<core::Registry>(); }
    int block_cell(int k) {
        return harness_->find(kBox + "/b" + std::to_string(k))
            ->get_component<puzzles::Property>()
            ->pos;
    }

    std::unique_ptr<headless::Harness> harness_;
};

TEST_P(DemoSlidingBoxLeftMidSlide, GivesInputBackAndTheBoxOpensAfresh) {
    play_walkthrough_to_a_slide(GetParam().last);
    harness_->run(GetParam().into_slide);
    ASSERT_TRUE(harness_->tap("zoom_container/zoom_close"));
    harness_->run(1.0f);
    EXPECT_FALSE(harness_->find(kBox)->active_in_hierarchy());
    EXPECT_FALSE(registry().zoom);
    EXPECT_TRUE(registry().mouse_enabled);
    EXPECT_FALSE(registry().code_arr[kBoxZoom]) << "a box left unsolved is not counted";

    ASSERT_TRUE(harness_->tap("Bg4/zoom21"));
    harness_->run(0.6f);
    ASSERT_TRUE(harness_->find(kBox)->active_in_hierarchy()) << "the spot opens the box again";
    EXPECT_EQ(block_cell(1), 1);
    EXPECT_EQ(block_cell(4), 5);
    ASSERT_TRUE(harness_->tap(kBox + "/b4"));
    harness_->run(0.1f);
    EXPECT_TRUE(harness_->find(kBox + "/arrow_mc")->active_self()) << "the box takes taps";
}

INSTANTIATE_TEST_SUITE_P(, DemoSlidingBoxLeftMidSlide,
                         ::testing::Values(Case{"FirstSlideJustBegun", false, 0.05f},
                                           Case{"FirstSlideAlmostOver", false, 0.45f},
                                           Case{"SolvingSlideJustBegun", true, 0.05f},
                                           Case{"SolvingSlideAlmostOver", true, 0.45f}),
                         [](const auto& info) { return std::string(info.param.slide); });

} // namespace
