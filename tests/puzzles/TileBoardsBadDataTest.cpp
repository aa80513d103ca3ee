/*
 * Opens boards whose fixture lacks required parts and checks that each one logs the gap, ignores
 * play without blocking input, and can still be finished with the skip button. One table of views,
 * field names and taps feeds both the running game and the scene linter, so the two must name the
 * same fields. A last test holds the complete fixtures to having no lint problems at all.
 */
#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "puzzles/frame/PuzzleFrame.hpp"

#include <algorithm>
#include <filesystem>

namespace puzzles::test {
namespace {

struct MissingPart {
    int view;
    std::vector<std::string> fields; // as the problem names them
    std::vector<std::string> taps;   // what a player tries, below the view
};

// A view may lack several parts, and each field listed here needs its own error from the game and
// from the linter. The list is built on the first call and shared by the tests that use it.
const std::vector<MissingPart>& missing_parts() {
    static const std::vector<MissingPart> cases{
        {20, {"backup_Swap_Puzzle1.pieces"}, {"b8", "b11", "b1", "b2"}},
        {26, {"Swap_Move.pieces", "Swap_Move.buttons"}, {"btn3", "btn1", "b6", "b11"}},
        {30,
         {"Move_Row_Col.cells", "Move_Row_Col.blocks", "Move_Row_Col.arrows"},
         {"b1", "arrow_mc/btn4", "b3", "arrow_mc/btn1"}},
        {31, {"Sukoban_Auto1.box_mc"}, {"arrow_mc/btn2", "arrow_mc/btn1"}},
        {32, {"move_puzzle1.pieces"}, {"btn13", "btn4", "b3"}},
        {33, {"Photo_5_3.tiles"}, {"b1", "b14", "b2", "b3"}},
    };
    return cases;
}

std::string view_path(int view) {
    return "zoom_container/zoom" + std::to_string(view);
}

TEST(TileBoardsBadDataTest, MissingPartsAreLoggedAndOnlyTheSkipSolves) {
    for (const MissingPart& c : missing_parts()) {
        PuzzleGame game{"boards_bad.json"};
        game.open_view(c.view);
        for (const std::string& field : c.fields) {
            bool logged = false;
            // All four conditions must hold for one and the same line; matches spread over several
            // lines do not count.
            for (const engine::LogLine& line : game.log().lines())
                logged = logged || (line.level == engine::LogLevel::Error &&
                                    line.text.find(view_path(c.view)) != std::string::npos &&
                                    line.text.find(field) != std::string::npos &&
                                    line.text.find("only be skipped") != std::string::npos);
            EXPECT_TRUE(logged) << field << game.log_text();
        }
        // Fetched through the base class because the views in the table hold different puzzle
        // classes.
        auto* puzzle = game.node(view_path(c.view)).get_component<PuzzleFrame>();
        ASSERT_NE(puzzle, nullptr);
        EXPECT_FALSE(puzzle->solvable());
        // The second round repeats the taps after the first has run, which catches a tap that
        // leaves selection or input state behind.
        for (int round = 0; round < 2; ++round)
            for (const std::string& tap : c.taps) {
                // The result is not checked, since a tap that hits nothing is acceptable on an
                // incomplete board.
                game.harness().tap(view_path(c.view) + "/" + tap);
                game.harness().run(0.6f);
            }
        EXPECT_FALSE(game.solved(c.view)) << c.view;
        EXPECT_TRUE(puzzle->move) << c.view << ": input never stays blocked";
        // The skip button appears only after a wait of about ten seconds in the view.
        game.harness().run(10);
        ASSERT_TRUE(game.harness().tap("zoom_container/skip")) << c.view;
        game.harness().run(0.2f);
        EXPECT_TRUE(game.solved(c.view)) << c.view;
    }
}

TEST(TileBoardsBadDataTest, TheLinterReportsTheSameMissingParts) {
    const auto file = std::filesystem::path(FW_FIXTURES) / "puzzles" / "boards_bad.json";
    // The linter works from the file alone, so no game is started or view opened here.
    const auto problems = engine::lint_scene(game::game_classes(), file);
    for (const MissingPart& c : missing_parts())
        for (const std::string& field : c.fields) {
            bool found = false;
            for (const engine::SceneProblem& p : problems)
                found = found ||
                        (p.field == field && p.severity == engine::SceneProblemSeverity::Error &&
                         p.node_path.find("zoom" + std::to_string(c.view)) != std::string::npos);
            EXPECT_TRUE(found) << field;
        }
}

TEST(TileBoardsBadDataTest, GoodFixturesLintClean) {
    for (const char* fixture : {"tile_swap.json", "grid_boards.json"}) {
        const auto problems = engine::lint_scene(
            game::game_classes(), std::filesystem::path(FW_FIXTURES) / "puzzles" / fixture);
        // Problems of any severity fail the test, not just errors, and each is reported
        // separately.
        for (const engine::SceneProblem& p : problems)
            ADD_FAILURE() << fixture << ": " << engine::to_string(p);
    }
}

} // namespace
} // namespace puzzles::test
