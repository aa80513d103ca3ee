// Puzzles whose designer data does not fit them: each names its node and field in an error
// when it starts, cannot be solved except by its skip, and the linter finds the same faults
// before the game runs.

#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/GameClasses.hpp"
#include "puzzles/FindSame.hpp"
#include "puzzles/Find_The_Difference.hpp"
#include "puzzles/NumberLock.hpp"
#include "puzzles/Pattern_Lock2.hpp"
#include "puzzles/rot_puzzle.hpp"

#include <vector>

namespace puzzles::test {
namespace {

// Runs one table of deliberate faults through two checks: the errors logged when a puzzle starts,
// and the problems the linter reports from the scene file alone. Each row gives the view, the
// node, the field and a fragment of the message, and expected_line and problem_matches turn it
// into what each check looks for. Further tests hold the good fixtures to no problems at all, and
// play the broken boards to show that they accept input, stay unsolved and, where tried, still
// yield to their skip. A new fault needs a node in bad.json and a row here, and both checks then
// cover it.
struct BadCase {
    int zoom;
    std::string node_path; // below the canvas
    std::string field;
    std::string message_part;
};

// Several rows may share a view, as 24, 25, 26 and 29 do, when its data has more than one fault.
// The list is built at the first call and shared by the tests, hence the const reference.
const std::vector<BadCase>& bad_cases() {
    static const std::vector<BadCase> cases{
        {20, "zoom_container/zoom20", "NumberLock.answer", "is empty"},
        {21, "zoom_container/zoom21", "NumberLock.answer", "is not a list of numbers"},
        {22, "zoom_container/zoom22", "NumberLock.buttons", "has no child \"b3\""},
        {23, "zoom_container/zoom23/a2", "Find_The_Difference.circle", "is missing"},
        {24, "zoom_container/zoom24/b2", "Pattern_Lock2.available_paths", "\"1,x\""},
        {24, "zoom_container/zoom24", "Pattern_Lock2.dots", "has no children \"b3\", \"b4\""},
        {25, "zoom_container/zoom25", "FindSame.cards", "\"b10\" is missing"},
        {25, "zoom_container/zoom25", "FindSame.id", "\"pair5\" is on 1 cards"},
        {26, "zoom_container/zoom26", "rot_puzzle.round_mc", "no dial"},
        {26, "zoom_container/zoom26", "rot_puzzle.answer", "angle 90 is never shown"},
        {27, "zoom_container/zoom27", "Symbol_Arrange1.slots", "\"bg/h3\" is missing"},
        {28, "zoom_container/zoom28/b1", "count_puzzle.pro", "has no Property"},
        {29, "zoom_container/zoom29", "click_lock_pz.ans_arr", "\"1,2,\" is not 2 switch states"},
        {29, "zoom_container/zoom29/b2", "click_lock_pz.glow", "has no child \"glow\""},
    };
    return cases;
}

// The start of a logged error, for example "Canvas/zoom_container/zoom20: NumberLock.answer: ".
// The message follows it.
std::string expected_line(const BadCase& c) {
    return "Canvas/" + c.node_path + ": " + c.field + ": ";
}

// Path and field must match exactly, while the message need only contain the fragment, so its
// wording can grow. A mere warning does not count.
bool problem_matches(const engine::SceneProblem& p, const BadCase& c) {
    return p.node_path == "Canvas/" + c.node_path && p.field == c.field &&
           p.message.find(c.message_part) != std::string::npos &&
           p.severity == engine::SceneProblemSeverity::Error;
}

TEST(BadDesignerDataTest, EachFaultIsAnErrorNamingNodeAndFieldWhenThePuzzleStarts) {
    PuzzleGame game{"bad.json"};
    for (const BadCase& c : bad_cases()) {
        game.open_view(c.zoom);
        bool found = false;
        // The log keeps the lines of views opened earlier, so the search goes through all of it
        // and relies on the node and field to tell the faults apart. find must return 0, which
        // means that the line begins with the path.
        for (const engine::LogLine& line : game.log().lines())
            found = found || (line.level == engine::LogLevel::Error &&
                              line.text.find(expected_line(c)) == 0 &&
                              line.text.find(c.message_part) != std::string::npos);
        EXPECT_TRUE(found) << expected_line(c) << c.message_part << game.log_text();
        // The view is left again so that the next row, which may name the same view, opens it
        // afresh.
        game.leave_view(c.zoom);
    }
}

TEST(BadDesignerDataTest, TheLinterReportsTheSameFaultsBeforeAnyPuzzleStarts) {
    const auto file = std::filesystem::path(FW_FIXTURES) / "puzzles" / "bad.json";
    // No game is created here; the linter gets only the class registry and the file.
    const std::vector<engine::SceneProblem> problems =
        engine::lint_scene(game::game_classes(), file);
    for (const BadCase& c : bad_cases()) {
        bool found = false;
        for (const engine::SceneProblem& p : problems)
            found = found || problem_matches(p, c);
        EXPECT_TRUE(found) << expected_line(c) << c.message_part;
    }
    for (const engine::SceneProblem& p : problems)
        EXPECT_EQ(p.file, file.string());
}

TEST(BadDesignerDataTest, GoodFixturesLintClean) {
    for (const char* fixture : {"locks.json", "pattern.json", "symbols.json", "observation.json"}) {
        const auto problems = engine::lint_scene(
            game::game_classes(), std::filesystem::path(FW_FIXTURES) / "puzzles" / fixture);
        // A problem of any severity fails the test, so a new lint rule that is too strict shows up
        // here.
        for (const engine::SceneProblem& p : problems)
            ADD_FAILURE() << fixture << ": " << engine::to_string(p);
    }
}

// Button b3 is the missing one, so the loop presses the others once each. The entry must not open
// the lock, yet input must come back, or the player could not reach the skip.
TEST(BadDesignerDataTest, BrokenNumberLockNeverOpensButItsSkipDoes) {
    PuzzleGame game{"bad.json"};
    game.open_view(22);
    auto& lock = game.component<NumberLock>("zoom_container/zoom22");
    EXPECT_FALSE(lock.solvable());
    for (int k : {1, 2, 4, 5, 6, 7, 8}) // the answer the designer meant: one press each
        lock.click_fun(game.node("zoom_container/zoom22/b" + std::to_string(k)));
    // The lock tests an entry 0.2 s after the press, so 0.3 s is enough for a verdict.
    game.harness().run(0.3f);
    EXPECT_FALSE(game.solved(22));
    EXPECT_TRUE(game.registry().mouse_enabled);
    lock.skip_fun();
    game.harness().run(0.3f);
    EXPECT_TRUE(game.solved(22));
}

TEST(BadDesignerDataTest, BrokenBoardsTakeInputWithoutCrashingAndStayUnsolved) {
    PuzzleGame game{"bad.json"};
    game.open_view(23);
    // Mark a2 has no circle to show, so tapping it exercises the missing reference.
    for (const char* mark : {"a1", "a2", "b1", "b2"})
        ASSERT_TRUE(game.harness().tap(std::string("zoom_container/zoom23/") + mark));
    game.harness().run(1);
    EXPECT_FALSE(game.solved(23));
    game.leave_view(23);

    game.open_view(24);
    // The drag ends on b2, whose path list holds the unreadable "1,x".
    ASSERT_TRUE(game.harness().drag("zoom_container/zoom24/b1", "zoom_container/zoom24/b2"));
    EXPECT_FALSE(game.solved(24));
    game.leave_view(24);

    game.open_view(25);
    // Card b10 is missing and pair5 has a single card, so even tapping all nine cards leaves one
    // without a partner.
    for (int k = 1; k <= 9; ++k)
        ASSERT_TRUE(game.harness().tap("zoom_container/zoom25/b" + std::to_string(k)));
    game.harness().run(3);
    EXPECT_FALSE(game.solved(25));
    game.component<FindSame>("zoom_container/zoom25").skip_fun();
    game.harness().run(0.2f);
    EXPECT_TRUE(game.solved(25));
    game.leave_view(25);

    game.open_view(26);
    auto& dial_without_dial = game.component<rot_puzzle>("zoom_container/zoom26");
    // The methods are called directly because this puzzle has no dial to tap; turning and
    // confirming must both cope with that.
    dial_without_dial.rot_fun();
    dial_without_dial.ok_fun();
    game.harness().run(0.3f);
    EXPECT_FALSE(game.solved(26));
    game.leave_view(26);

    game.open_view(27);
    // Slot h3 is missing, so the five pieces cannot all be placed. Time runs after each tap to let
    // one move finish before the next.
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(game.harness().tap("zoom_container/zoom27/b" + std::to_string(k)));
        game.harness().run(1.1f);
    }
    EXPECT_FALSE(game.solved(27));
}

} // namespace
} // namespace puzzles::test
