/*
 * Plays three puzzle views of one fixture scene through taps and game time: a spot-the-difference
 * picture, a memory card game and a board of swappable tiles. Each test opens a view, taps nodes
 * by path, runs the clock until the animation is over, then reads node state, the log, the
 * registry or the save. The view has to be open before its pieces are tapped, since opening also
 * switches input on. Covering a view and leaving it both deactivate its node, and several tests
 * pin down that only leaving resets these puzzles.
 */
#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/FindSame.hpp"
#include "puzzles/Find_The_Difference.hpp"
#include "puzzles/count_puzzle.hpp"
#include "puzzles/frame/Property.hpp"

namespace puzzles::test {
namespace {

// Each number indexes seen_arr and code_arr and also forms the node name, so it has to agree with
// the zoom number in the matching path below.
constexpr int kDifferenceView = 13;
constexpr int kMemoryView = 14;
constexpr int kCountView = 16;
const std::string kDifference = "zoom_container/zoom13/";
const std::string kMemory = "zoom_container/zoom14/";
const std::string kCount = "zoom_container/zoom16/";

class ObservationTest : public ::testing::Test {
  protected:
    PuzzleGame game{"observation.json"};

    // A mark is drawn by filling its circle image, from 0 for not found to 1 for fully drawn.
    float fill(const std::string& mark) {
        return game.node(kDifference + mark + "/circle").image()->fill_amount;
    }
    // ASSERT_TRUE returns only from this helper: a missed tap is recorded as a failure, but the
    // calling test runs on.
    void tap(const std::string& path) { ASSERT_TRUE(game.harness().tap(path)); }
    // The x scale of the ans node tells the side: 1 when the card lies open, 0 when it is turned
    // down.
    float face(int card) {
        return game.node(kMemory + "b" + std::to_string(card) + "/ans").local_scale().x;
    }
};

TEST_F(ObservationTest, DifferenceTapFillsBothMarksAndAllPairsSolve) {
    game.open_view(kDifferenceView);
    tap(kDifference + "a1");
    game.harness().run(0.7f);
    EXPECT_FLOAT_EQ(fill("a1"), 1);
    EXPECT_FLOAT_EQ(fill("b1"), 1);
    EXPECT_FALSE(game.solved(kDifferenceView));

    tap(kDifference + "a1"); // found again: nothing changes
    game.harness().run(0.7f);
    EXPECT_FALSE(game.solved(kDifferenceView));

    // A pair counts from either picture, so a1, b2 and a3 cover all three pairs and the view is
    // solved only after the last.
    tap(kDifference + "b2");
    game.harness().run(0.7f);
    tap(kDifference + "a3");
    game.harness().run(0.7f);
    EXPECT_TRUE(game.solved(kDifferenceView));
    EXPECT_TRUE(game.log().contains("sucesss"));
    EXPECT_TRUE(game.saved().code_arr[kDifferenceView]);
}

TEST_F(ObservationTest, PlayerWalksInSolvesAndTheViewClosesOnTheRoom) {
    // The spot is a child of Bg1, so the room is made active and given a frame before the spot is
    // tapped.
    game.node("Bg1").set_active(true);
    game.harness().frame();
    tap("Bg1/zoom13"); // the spot opens the view
    ASSERT_TRUE(game.shown("zoom_container/zoom13"));
    for (const char* mark : {"a1", "b2", "a3"}) {
        tap(kDifference + mark);
        game.harness().run(0.7f);
    }
    EXPECT_TRUE(game.solved(kDifferenceView));
    // Solving comes first and closing follows within this further 0.3 s, which is why the solved
    // flag is read before the run and the room after it.
    game.harness().run(0.3f);
    EXPECT_FALSE(game.shown("zoom_container/zoom13"));
    EXPECT_TRUE(game.shown("Bg1"));
    EXPECT_FALSE(game.registry().zoom);
    EXPECT_TRUE(game.saved().code_arr[kDifferenceView]);
}

TEST_F(ObservationTest, DifferenceOnOneSideOnlyTakesTapsOnTheBPicture) {
    // The a1 tap still has to hit its node; it is the puzzle that ignores it.
    game.component<Find_The_Difference>("zoom_container/zoom13").two_side_differences = false;
    game.open_view(kDifferenceView);
    tap(kDifference + "a1");
    game.harness().run(0.7f);
    EXPECT_FLOAT_EQ(fill("a1"), 0);
    tap(kDifference + "b1");
    game.harness().run(0.7f);
    EXPECT_FLOAT_EQ(fill("a1"), 1) << "both marks of the pair fill";
}

TEST_F(ObservationTest, DifferenceInputIsGatedByMouseEnabledNotZoom) {
    game.open_view(kDifferenceView);
    // open_view sets both zoom and mouse_enabled, so each flag is cleared after it. The a1 tap
    // works with zoom off, and the a2 tap fails once mouse_enabled is off too.
    game.registry().zoom = false;
    tap(kDifference + "a1");
    game.harness().run(0.7f);
    EXPECT_FLOAT_EQ(fill("a1"), 1);
    game.registry().mouse_enabled = false;
    tap(kDifference + "a2");
    game.harness().run(0.7f);
    EXPECT_FLOAT_EQ(fill("a2"), 0);
}

TEST_F(ObservationTest, DifferenceMarksClearOnLeavingButNotUnderAnInnerView) {
    game.open_view(kDifferenceView);
    tap(kDifference + "a1");
    game.harness().run(0.7f);
    // Covering sets inner_open before the node is deactivated, and that flag is what separates it
    // from leave_view below.
    game.cover_with_inner_view(kDifferenceView);
    game.uncover(kDifferenceView);
    EXPECT_FLOAT_EQ(fill("b1"), 1);
    game.leave_view(kDifferenceView);
    EXPECT_FLOAT_EQ(fill("a1"), 0);
    EXPECT_FLOAT_EQ(fill("b1"), 0);
}

TEST_F(ObservationTest, MemoryPairStaysOpenAndWrongPairTurnsBack) {
    game.open_view(kMemoryView);
    tap(kMemory + "b1");
    game.harness().run(1.1f);
    EXPECT_FLOAT_EQ(face(1), 1);
    tap(kMemory + "b3"); // pair2, not pair1
    game.harness().run(0.9f);
    EXPECT_FLOAT_EQ(face(3), 1) << "a wrong pair stays visible for about 1 s";
    // 0.9 s plus 1.2 s makes 2.1 s since the second card, enough for the wait and the turn back.
    game.harness().run(1.2f);
    EXPECT_TRUE(game.log().contains("wrongg..."));
    EXPECT_FLOAT_EQ(face(1), 0);
    EXPECT_FLOAT_EQ(face(3), 0);

    // If the repeated tap counted as the second card, b1 would be compared with itself and b2
    // would come as a third card.
    tap(kMemory + "b1");
    tap(kMemory + "b1"); // the turned card again: nothing
    tap(kMemory + "b2");
    game.harness().run(1.1f);
    EXPECT_TRUE(game.log().contains("correct..."));
    EXPECT_EQ(game.component<Property>(kMemory + "b1").pro, 1);
    EXPECT_EQ(game.component<Property>(kMemory + "b2").pro, 1);
    EXPECT_FALSE(game.solved(kMemoryView));
}

TEST_F(ObservationTest, MemoryInputReturnsOnlyAfterTheTurnBack) {
    game.open_view(kMemoryView);
    tap(kMemory + "b1");
    tap(kMemory + "b3");
    game.harness().run(1.05f); // the pair was checked and is turning back
    tap(kMemory + "b5");
    EXPECT_FLOAT_EQ(game.node(kMemory + "b5").local_euler().y, 0) << "input is still closed";
    game.harness().run(1.2f);
    EXPECT_TRUE(game.component<FindSame>("zoom_container/zoom14").move);
}

TEST_F(ObservationTest, MemoryAllPairsSolveAndLeavingTurnsEveryCardDown) {
    game.open_view(kMemoryView);
    // first takes 1, 3, 5 and 7, so b1 to b8 are matched. b9 and b10 stay closed, and four pairs
    // of five must not solve.
    for (int first = 1; first < 9; first += 2) {
        tap(kMemory + "b" + std::to_string(first));
        tap(kMemory + "b" + std::to_string(first + 1));
        game.harness().run(1.1f);
    }
    EXPECT_FALSE(game.solved(kMemoryView));
    game.leave_view(kMemoryView);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(game.component<Property>(kMemory + "b" + std::to_string(k)).pro, 0);
        EXPECT_FLOAT_EQ(face(k), 0);
    }
    game.open_view(kMemoryView);
    // The bound of 11 adds first = 9, the fifth pair. The same cards can be matched again because
    // leaving set pro back to 0.
    for (int first = 1; first < 11; first += 2) {
        tap(kMemory + "b" + std::to_string(first));
        tap(kMemory + "b" + std::to_string(first + 1));
        game.harness().run(1.1f);
    }
    EXPECT_TRUE(game.solved(kMemoryView));
}

TEST_F(ObservationTest, MemoryAndCountKeepTheirStateUnderAnInnerView) {
    game.open_view(kMemoryView);
    tap(kMemory + "b1");
    tap(kMemory + "b2");
    game.harness().run(1.1f);
    game.cover_with_inner_view(kMemoryView);
    game.uncover(kMemoryView);
    EXPECT_EQ(game.component<Property>(kMemory + "b1").pro, 1);
    EXPECT_FLOAT_EQ(face(2), 1);
    game.leave_view(kMemoryView);

    game.open_view(kCountView);
    tap(kCount + "b1");
    tap(kCount + "top");
    game.harness().run(0.35f);
    game.cover_with_inner_view(kCountView);
    game.uncover(kCountView);
    EXPECT_EQ(game.node(kCount + "b1").local_position(), (engine::Vec3{0, 100, 0}));
}

TEST_F(ObservationTest, CountSwapIntoTheCentreSolves) {
    game.open_view(kCountView);
    engine::NodeRef piece = game.node(kCount + "b1");
    tap(kCount + "b1");
    EXPECT_TRUE(game.log().contains("hitttt"));
    EXPECT_EQ(piece.sprite()->sorting_order, 7) << "raised above its recorded order 2";
    tap(kCount + "top"); // b1 goes to (0, 100): column 11, row 0
    game.harness().run(0.35f);
    // b1 now stands where top was, and a swap that does not bring it to the centre leaves the
    // puzzle open.
    EXPECT_FALSE(game.solved(kCountView));
    EXPECT_EQ(piece.local_position(), (engine::Vec3{0, 100, 0}));
    EXPECT_FLOAT_EQ(piece.local_scale().x, 1) << "the pulse stopped at the recorded scale";

    tap(kCount + "b1");
    tap(kCount + "centre");
    game.harness().run(0.35f);
    EXPECT_EQ(piece.local_position(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(game.solved(kCountView));
}

TEST_F(ObservationTest, CountLeavingPutsEverySwappedTileBack) {
    game.open_view(kCountView);
    const std::vector<std::string> tiles{"b1", "top", "centre"};
    std::vector<engine::Vec3> start;
    // The positions are stored as values, so the later swaps do not change them.
    for (const std::string& t : tiles)
        start.push_back(game.node(kCount + t).local_position());
    tap(kCount + "b1");
    tap(kCount + "top");
    game.harness().run(0.35f);
    // Paths name tiles, not places. After both swaps b1 is on top's place, top on the centre's and
    // centre on b1's, a cycle of three that no single swap back would undo.
    tap(kCount + "top");
    tap(kCount + "centre");
    game.harness().run(0.35f);
    game.leave_view(kCountView);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(game.node(kCount + tiles[i]).local_position(), start[i]) << tiles[i];
    EXPECT_EQ(game.node(kCount + "top").sprite()->sorting_order,
              game.component<Property>(kCount + "top").sort_order);
    EXPECT_FALSE(game.shown("zoom_container/skip"));
}

} // namespace
} // namespace puzzles::test
