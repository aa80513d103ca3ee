// From a success to the closed view: input stays locked until the puzzle's delayed open_fun
// ran, whatever the button that solved it does on its release, and open_fun closes only the
// view it was solved in.

#include "PuzzleGame.hpp"
#include "engine/Collider.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

#include <algorithm>
#include <string>

namespace puzzles::test {
namespace {

constexpr int kSlidingView = 30;
constexpr int kPhotoView = 33;
constexpr int kOtherPhotoView = 34;
constexpr int kWheelView = 3; // locks.json: three digit wheels, answer 2,0,3

int successes(PuzzleGame& game) {
    const auto& lines = game.log().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const auto& line) { return line.text == "sucesss"; }));
}

// The skip button carries the HUD button component, whose release gives input back after 0.2 s.
void tap_skip_when_offered(PuzzleGame& game) {
    game.harness().run(10.1f);
    ASSERT_TRUE(game.shown("zoom_container/skip"));
    ASSERT_TRUE(game.harness().tap("zoom_container/skip"));
}

TEST(SolvedViewClosingTest, SkipKeepsInputLockedUntilThePhotoBoardCloses) {
    PuzzleGame game{"grid_boards.json"};
    game.open_view(kPhotoView);
    tap_skip_when_offered(game);
    game.harness().run(0.6f);
    EXPECT_TRUE(game.solved(kPhotoView));
    EXPECT_FALSE(game.registry().mouse_enabled) << "the skip's release must not unlock input";
    EXPECT_TRUE(game.shown("zoom_container/zoom33"));
    game.harness().run(1.1f);
    EXPECT_FALSE(game.shown("zoom_container/zoom33"));
    EXPECT_TRUE(game.registry().mouse_enabled);
    EXPECT_FALSE(game.registry().zoom);
}

TEST(SolvedViewClosingTest, NumberLockKeyKeepsInputLockedUntilTheLockCloses) {
    PuzzleGame game{"locks.json"};
    game.open_view(kWheelView);
    for (int k : {1, 1, 3, 3, 3}) {
        ASSERT_TRUE(game.harness().tap("zoom_container/zoom3/b" + std::to_string(k)));
        game.harness().run(0.3f);
    }
    EXPECT_TRUE(game.solved(kWheelView));
    EXPECT_FALSE(game.registry().mouse_enabled) << "the key's release must not unlock input";
    game.harness().run(0.5f);
    EXPECT_FALSE(game.shown("zoom_container/zoom3"));
    EXPECT_TRUE(game.registry().mouse_enabled);
}

TEST(SolvedViewClosingTest, OpeningNeverClosesAnotherViewOrRetiresItsSpot) {
    PuzzleGame game{"grid_boards.json"};
    game.open_view(kPhotoView);
    game.component<PuzzleFrame>("zoom_container/zoom33").skip_fun();
    game.harness().run(0.3f);
    ASSERT_TRUE(game.solved(kPhotoView));
    // However input came back, the player left and opened another view before the opening.
    game.leave_view(kPhotoView);
    game.open_view(kOtherPhotoView);
    game.harness().run(1.5f);
    EXPECT_TRUE(game.shown("zoom_container/zoom34"));
    EXPECT_TRUE(game.registry().zoom);
    EXPECT_EQ(game.registry().current_zoom, kOtherPhotoView);
    EXPECT_FALSE(game.solved(kOtherPhotoView));
    EXPECT_TRUE(game.node("Bg1/zoom34").collider()->enabled) << "its spot stays open";
    EXPECT_TRUE(game.registry().mouse_enabled);
}

TEST(SolvedViewClosingTest, SkipDuringASlideSucceedsOnce) {
    PuzzleGame game{"grid_boards.json"};
    game.open_view(kSlidingView);
    game.harness().run(10.1f);
    ASSERT_TRUE(game.harness().tap("zoom_container/zoom30/b1"));
    ASSERT_TRUE(game.harness().tap("zoom_container/zoom30/arrow_mc/btn4"));
    ASSERT_TRUE(game.harness().tap("zoom_container/skip"));
    game.harness().run(0.6f);
    ASSERT_TRUE(game.harness().tap("zoom_container/skip"));
    game.harness().run(1.0f);
    EXPECT_TRUE(game.solved(kSlidingView));
    EXPECT_EQ(successes(game), 1) << game.log_text();
}

} // namespace
} // namespace puzzles::test
