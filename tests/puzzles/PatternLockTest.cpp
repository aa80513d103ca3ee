/*
 * Draws paths over the 23 dots of a pattern lock with press, move and release, and checks which
 * ones it accepts. A dot joins the path only over an allowed link, and the release decides: the
 * full path ending on b21 solves and closes the view, while the other paths tried are wiped. A
 * shown circle means that its dot is on the path, so counting circles tells whether a path was
 * kept or cleared. The last test checks the texture animation of the lines.
 */
#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/Pattern_Lock2.hpp"
#include "puzzles/line_texture.hpp"

#include <vector>

namespace puzzles::test {
namespace {

constexpr int kView = 11;
const std::string kDots = "zoom_container/zoom11/";

std::string dot(int k) {
    return kDots + "b" + std::to_string(k);
}

// The designed path of the fixture: b1 .. b20, b22, b23, b21.
std::vector<int> full_path() {
    // b21 is left out of the loop and added last, so the 20 + 3 entries visit each of the 23 dots
    // once.
    std::vector<int> path;
    for (int k = 1; k <= 20; ++k)
        path.push_back(k);
    for (int k : {22, 23, 21})
        path.push_back(k);
    return path;
}

class PatternLockTest : public ::testing::Test {
  protected:
    PuzzleGame game{"pattern.json"};

    void SetUp() override { game.open_view(kView); }

    // Presses the first dot, moves over the others in order and releases on the last.
    void draw(const std::vector<int>& path) {
        // The path must hold at least one dot, because front() and back() are read without a
        // check.
        ASSERT_TRUE(game.harness().press(dot(path.front())));
        for (std::size_t i = 1; i < path.size(); ++i)
            ASSERT_TRUE(game.harness().move_to(dot(path[i])));
        ASSERT_TRUE(game.harness().release(dot(path.back())));
    }
    int circles_shown() {
        int shown = 0;
        for (int k = 1; k <= 23; ++k)
            shown += game.shown(dot(k) + "/circle") ? 1 : 0;
        return shown;
    }
};

TEST_F(PatternLockTest, FullPathEndingOnB21Solves) {
    game.watch_skip_notice();
    draw(full_path());
    EXPECT_TRUE(game.solved(kView));
    // Input goes off with the solve itself, while zoom is cleared only when the view closes,
    // within the next 0.35 s.
    EXPECT_FALSE(game.registry().mouse_enabled);
    EXPECT_TRUE(game.saved().code_arr[kView]);
    game.harness().run(0.35f);
    EXPECT_FALSE(game.registry().zoom);
    EXPECT_FALSE(game.skip_notice_shown()) << "the pattern lock has no skip";
}

TEST_F(PatternLockTest, PressWhileTheSolvedLockClosesKeepsThePath) {
    draw(full_path());
    ASSERT_TRUE(game.solved(kView));
    ASSERT_TRUE(game.harness().tap(dot(1)));
    EXPECT_EQ(circles_shown(), 23);
    game.harness().run(0.35f);
    EXPECT_FALSE(game.registry().zoom) << "the view closed as solved";
}

TEST_F(PatternLockTest, PathsThatMustResetLeaveNoTrace) {
    struct Case {
        const char* what;
        std::vector<int> path;
    };
    std::vector<int> all_but_b23 = full_path();
    // The path ends in 22, 23, 21, so end() - 2 points at 23.
    all_but_b23.erase(all_but_b23.end() - 2); // b22 → b21 is no allowed link, so it stops at b22
    const std::vector<Case> cases{
        {"partial path", {1, 2, 3, 4}},
        {"ends before b21", all_but_b23},
        {"starts elsewhere", {2, 3, 4}},
    };
    // The cases share one open view, so each also depends on the reset after the one before.
    for (const Case& c : cases) {
        draw(c.path);
        EXPECT_FALSE(game.solved(kView)) << c.what;
        EXPECT_EQ(circles_shown(), 0) << c.what;
        for (int k = 1; k <= 23; ++k) {
            const engine::LineStrip* line = game.node(dot(k)).line();
            ASSERT_FALSE(line->points.empty());
            // A strip whose first and last points coincide is collapsed, so no segment is left
            // between dots.
            EXPECT_EQ(line->points.front(), line->points.back()) << c.what << ": b" << k;
        }
    }
}

TEST_F(PatternLockTest, DotNotListedFromTheCurrentOneIsSkippedOver) {
    ASSERT_TRUE(game.harness().press(dot(1)));
    ASSERT_TRUE(game.harness().move_to(dot(3))); // b3 is entered only from b2
    EXPECT_FALSE(game.shown(dot(3) + "/circle"));
    ASSERT_TRUE(game.harness().move_to(dot(2)));
    EXPECT_TRUE(game.shown(dot(2) + "/circle"));
    ASSERT_TRUE(game.harness().move_to(dot(1))); // already on the path
    EXPECT_EQ(circles_shown(), 2);
    // The pointer rests on b1 by now. Line points are local to their dot, so the free end of b2's
    // line, points[1], is converted to world space before the comparison.
    const engine::Vec3 pointer = game.game().input().pointer_world();
    engine::NodeRef b2 = game.node(dot(2));
    const engine::Vec3 tip = b2.local_to_world().apply(b2.line()->points[1]);
    EXPECT_NEAR(tip.x, pointer.x, 1e-3) << "the drawn segment keeps following the pointer";
}

TEST_F(PatternLockTest, LeavingAlwaysResetsEvenUnderAnInnerView) {
    ASSERT_TRUE(game.harness().press(dot(1)));
    ASSERT_TRUE(game.harness().move_to(dot(2)));
    // Unlike the memory and count puzzles, this one drops its progress even while inner_open is
    // set.
    game.cover_with_inner_view(kView);
    EXPECT_EQ(circles_shown(), 0);
}

TEST(LineTextureTest, StepsThroughTheTexturesAtItsRate) {
    PuzzleGame game{"pattern.json"};
    game.open_view(kView);
    engine::NodeRef b1 = game.node(dot(1));
    game.log().clear();
    // At ten steps per second 0.35 s holds three steps and stays clear of the fourth: 0 goes to 1,
    // 2 and back to 0. The log was cleared first so that only these steps are counted.
    game.harness().run(0.35f); // 10 per second
    EXPECT_EQ(b1.get_component<line_texture>()->animationStep, 0) << "wrapped after t3";
    EXPECT_EQ(b1.line()->texture, "t1.png");
    EXPECT_EQ(game.log().count("line_text"), 3);
}

} // namespace
} // namespace puzzles::test
