// The shared frame, seen through a puzzle that follows it without deviations (spot the
// difference) and one whose clue rule is "always" (the number lock).

#include "puzzles/frame/PuzzleFrame.hpp"

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/Find_The_Difference.hpp"
#include "puzzles/frame/Pieces.hpp"

namespace puzzles::test {
namespace {

constexpr int kView = 13;
const std::string kPuzzle = "zoom_container/zoom13";

class PuzzleFrameTest : public ::testing::Test {
  protected:
    PuzzleGame game{"observation.json"};
    // Gives access to the public settings of the puzzle. Tests change them before open_view,
    // because activation already acts on them.
    Find_The_Difference& puzzle() { return game.component<Find_The_Difference>(kPuzzle); }
    // Reads one text of the test overlay, whose labels sit under testing_mc.
    std::string label(const std::string& name) {
        return game.node("testing_mc/" + name).text()->text;
    }
};

TEST_F(PuzzleFrameTest, ActivationReportsToTheTestOverlay) {
    game.open_view(kView, /*clue_seen=*/true);
    EXPECT_TRUE(game.shown("testing_mc"));
    EXPECT_TRUE(game.shown("testing_mc/view"));
    // A label is a fixed prefix followed by a value; the clue flag passed to open_view comes out
    // as True, and nothing follows the prefix of i_remove.
    EXPECT_EQ(label("zoom"), "Zoom-13");
    EXPECT_EQ(label("clue"), "Clue-True");
    EXPECT_EQ(label("i_remove"), "Remove-");
    EXPECT_EQ(label("hint"), "Hint-0");
}

TEST_F(PuzzleFrameTest, OverlayStaysHiddenWhenTestingIsOff) {
    // Switched off before the view opens, because the overlay is filled and shown on activation.
    game.global().testing = false;
    game.open_view(kView);
    EXPECT_FALSE(game.shown("testing_mc"));
}

TEST_F(PuzzleFrameTest, SkipButtonComesAfterTenSecondsOnly) {
    game.watch_skip_notice();
    game.open_view(kView);
    // 9.9 s and then 10.1 s bracket the ten-second delay, so a button that comes too early fails
    // as well as one that comes too late.
    game.harness().run(9.9f);
    EXPECT_FALSE(game.shown("zoom_container/skip"));
    game.harness().run(0.2f);
    EXPECT_TRUE(game.shown("zoom_container/skip"));
    EXPECT_TRUE(game.skip_notice_shown());
}

TEST_F(PuzzleFrameTest, SkipButtonNeverComesWhenNotAllowed) {
    struct Case {
        const char* what;
        bool skip_allowed;
        int seen_val;
        bool clue_seen;
    };
    // Each case has a single reason to refuse: the first switches Skip off with the clue seen, the
    // second allows Skip but sets seen_val to 1 without the clue. The 11 s run passes the moment
    // at which the button would come.
    for (const Case& c :
         {Case{"Skip false", false, 0, true}, Case{"clue required and not seen", true, 1, false}}) {
        PuzzleGame fresh{"observation.json"};
        auto& p = fresh.component<Find_The_Difference>(kPuzzle);
        p.Skip = c.skip_allowed;
        p.seen_val = c.seen_val;
        fresh.open_view(kView, c.clue_seen);
        fresh.harness().run(11);
        EXPECT_FALSE(fresh.shown("zoom_container/skip")) << c.what;
    }
}

TEST_F(PuzzleFrameTest, SkipScheduledBeforeLeavingDoesNotShowOnAnotherView) {
    game.open_view(kView);
    game.harness().run(5);
    game.leave_view(kView);
    // 5 s in the view and 6 s outside make 11 s, past the time for which the button was scheduled.
    game.harness().run(6);
    EXPECT_FALSE(game.shown("zoom_container/skip"));
}

TEST_F(PuzzleFrameTest, ReenteringOffersTheSkipTenSecondsAfterReentry) {
    game.open_view(kView);
    game.harness().run(8);
    game.leave_view(kView);
    game.open_view(kView);
    // A timer kept from the first visit would be due 2 s after reentry, 10 - 8, and would already
    // show the button at this check.
    game.harness().run(9.9f);
    EXPECT_FALSE(game.shown("zoom_container/skip"));
    game.harness().run(0.2f);
    EXPECT_TRUE(game.shown("zoom_container/skip"));
}

// The suite has its own name because GoogleTest does not allow TEST and TEST_F in one suite, and
// these tests load other fixtures.
TEST(PuzzleFrameSkipTest, PendingSkipOfALeftPuzzleNeverShowsInTheNextOne) {
    PuzzleGame game{"grid_boards.json"};
    // View 30 offers no skip of its own, so a button seen there could only stem from view 32,
    // whose timer would fire 5 s into the second puzzle.
    game.component<PuzzleFrame>("zoom_container/zoom30").Skip = false;
    game.open_view(32); // the cycle rotation puzzle
    game.harness().run(5);
    game.leave_view(32);
    game.open_view(30); // the sliding board, which offers no skip
    game.harness().run(6);
    EXPECT_FALSE(game.shown("zoom_container/skip"));
}

TEST(PuzzleFrameSkipTest, LeavingHidesTheSkipWhateverThePuzzle) {
    struct Case {
        const char* fixture;
        int view;
    };
    // Four puzzles from three fixtures, since hiding the button must not depend on which puzzle is
    // left.
    for (const Case& c : {Case{"observation.json", 16}, Case{"locks.json", 8},
                          Case{"locks.json", 9}, Case{"pattern.json", 11}}) {
        PuzzleGame game{c.fixture};
        game.open_view(c.view);
        // Shown by hand, so the test does not depend on whether the puzzle itself would ever offer
        // the button.
        game.node("zoom_container/skip").set_active(true); // left over from another view
        game.leave_view(c.view);
        EXPECT_FALSE(game.shown("zoom_container/skip")) << c.fixture << " view " << c.view;
    }
}

TEST_F(PuzzleFrameTest, TappingSkipSolvesThroughTheSuccessPath) {
    game.open_view(kView);
    game.harness().run(10.1f);
    ASSERT_TRUE(game.harness().tap("zoom_container/skip"));
    EXPECT_TRUE(game.app().page_calls.empty()) << "a skip plays no advertisement here";
    // The tap does not solve at once, hence the short run. Solving locks input and saves, and the
    // close within the next 0.3 s unlocks it again and clears zoom.
    game.harness().run(0.15f);
    EXPECT_TRUE(game.solved(kView));
    EXPECT_FALSE(game.registry().mouse_enabled) << "input locked until the view closes";
    EXPECT_TRUE(game.saved().code_arr[kView]);
    game.harness().run(0.3f);
    EXPECT_TRUE(game.registry().mouse_enabled);
    EXPECT_FALSE(game.registry().zoom);
}

TEST_F(PuzzleFrameTest, SolutionWithoutTheRequiredClueIsRefused) {
    puzzle().seen_val = 1;
    game.open_view(kView, /*clue_seen=*/false);
    // Called directly, because with seen_val at 1 and no clue the button never appears to be
    // tapped.
    puzzle().skip_fun();
    game.harness().run(0.2f);
    EXPECT_TRUE(game.log().contains("hint_false"));
    EXPECT_FALSE(game.solved(kView));
    // The refusal has to leave the puzzle playable, so move stays true and nothing is saved as
    // solved.
    EXPECT_TRUE(puzzle().move);
    EXPECT_FALSE(game.saved().code_arr[kView]);
}

TEST_F(PuzzleFrameTest, SkipUnlocksTheHintRemovesTheItemAndSavesBoth) {
    puzzle().saw_another_hint = 60;
    // The item to remove is given as text, while the inventory holds numbers.
    puzzle().iobj_remove = "7";
    game.registry().inv_arr = {7, 0, 0, 0};
    game.open_view(kView);
    puzzle().skip_fun();
    game.harness().run(2);
    EXPECT_TRUE(game.registry().seen_arr[60]);
    // The entry is erased and not set to 0: {7, 0, 0, 0} shrinks to three elements.
    EXPECT_EQ(game.registry().inv_arr, (std::vector<int>{0, 0, 0}));
    // Read back from the save, so the solve, the unlocked hint and the shorter inventory must all
    // have been written and not just changed in the registry.
    const core::SaveData saved = game.saved();
    EXPECT_TRUE(saved.code_arr[kView]);
    EXPECT_TRUE(saved.seen_arr[60]);
    EXPECT_EQ(saved.inv_arr, (std::vector<int>{0, 0, 0}));
}

TEST(PuzzlePiecesTest, AnswerListsParseOnlyInTheirOwnForm) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> expected;
    };
    // Every number needs its own closing comma, so "4,0,9" fails for want of the last one. Empty
    // text is a valid empty list, unlike nullopt for malformed text, and 99999999999 is refused
    // because it does not fit a 32-bit int.
    const std::vector<Case> cases{
        {"4,0,9,", std::vector<int>{4, 0, 9}},
        {"-45,135,", std::vector<int>{-45, 135}},
        {"", std::vector<int>{}},
        {"4,0,9", std::nullopt},
        {"4,,9,", std::nullopt},
        {"a,", std::nullopt},
        {" 4,", std::nullopt},
        {"99999999999,", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_comma_terminated(c.text), c.expected) << '"' << c.text << '"';
    // The writer uses the same form, closing comma included, so its output can be parsed again.
    EXPECT_EQ(comma_terminated({2, 5, 1}), "2,5,1,");
    // Without a second argument one leading character is skipped, and what remains must be a
    // number: "b" leaves nothing and "bx2" leaves "x2". The 5 below skips the letters of "light".
    EXPECT_EQ(number_after("b12"), 12);
    EXPECT_EQ(number_after("b"), std::nullopt);
    EXPECT_EQ(number_after("bx2"), std::nullopt);
    EXPECT_EQ(number_after("light3", 5), 3);
}

} // namespace
} // namespace puzzles::test
