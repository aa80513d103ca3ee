/*
 * Checks that a scene file can be played to its end, and that the reasons are named where it
 * cannot. Each test loads a file into a StudiedScene, takes the solver from it and solves from a
 * fresh start or from saved progress. Steps, dead ends and unreachable things are compared as
 * text, so the wording of the solver's messages is part of what is tested. The solver is used by
 * reference, so the scene has to outlive it in each test. The last test runs the command functions
 * on such files and checks their exit codes and output.
 */
#include "analysis/StudiedScene.hpp"
#include "app/SolveTool.hpp"
#include "core/save/SaveData.hpp"
#include "engine/Node.hpp"
#include "game/GameClasses.hpp"

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

namespace {

std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(FW_FIXTURES) / "analysis" / name;
}

// A failed load is recorded here with its first problem and null is returned, so callers assert on
// the result before using it. ASSERT_NE cannot stand here, because it returns without a value.
std::unique_ptr<analysis::StudiedScene> study(const std::filesystem::path& file) {
    std::vector<engine::SceneProblem> problems;
    auto scene = analysis::StudiedScene::load(game::game_classes(), file, problems);
    EXPECT_NE(scene, nullptr) << file << ": " << (problems.empty() ? "" : to_string(problems[0]));
    return scene;
}

// Keeps the order of the steps, so comparing the result checks the sequence as well as the steps,
// and a mismatch prints readable lines.
std::vector<std::string> described(const analysis::SceneSolver& solver,
                                   const std::vector<analysis::Step>& order) {
    std::vector<std::string> out;
    for (const analysis::Step& step : order)
        out.push_back(solver.describe(step));
    return out;
}

// Looks for the text anywhere within a line, so a test may give just the telling part of a
// message. An empty list mentions nothing.
bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

} // namespace

TEST(AnalysisSolve, FindsTheOnlyOrderOfASmallSceneAndWhatIsOutOfReach) {
    const auto scene = study(fixture("finishable.json"));
    ASSERT_NE(scene, nullptr);
    const analysis::SceneSolver& solver = scene->solver();
    const analysis::SolveResult result = solver.solve(solver.fresh_start());
    ASSERT_TRUE(result.finishable);
    EXPECT_EQ(described(solver, result.order),
              (std::vector<std::string>{"Bg1: solve zoom1 (FindSame)", "Bg1: open door1",
                                        "Bg1: take obj1", "Bg1: use item 1 on board1"}));
    // Something out of reach does not make a scene unfinishable: obj3 is reported although the
    // order above reaches the end.
    EXPECT_EQ(result.unreachable,
              std::vector<std::string>{"Canvas/Bg1/obj3 (item) is never within reach"});
}

// The save has puzzle 1 solved and door 1 open, so the first two of the fresh start's four steps
// drop out and the other two remain.
TEST(AnalysisSolve, FromASavedGameTheNextStepIsWhatIsLeft) {
    const auto scene = study(fixture("finishable.json"));
    ASSERT_NE(scene, nullptr);
    const analysis::SceneSolver& solver = scene->solver();
    core::SaveData save;
    save.code_arr[1] = true;
    save.door_arr[1] = true;
    const analysis::SolveResult result = solver.solve(solver.from_save(save));
    ASSERT_TRUE(result.finishable);
    EXPECT_EQ(described(solver, result.order),
              (std::vector<std::string>{"Bg1: take obj1", "Bg1: use item 1 on board1"}));

    // Item 1 now counts as taken, so it cannot be picked up again, yet it is not held either:
    // board1 can no longer get it.
    save.obj_arr[1] = true; // taken, and then lost: the bar no longer holds it
    EXPECT_FALSE(solver.solve(solver.from_save(save)).finishable);
}

struct PlantedFault {
    const char* file;
    const char* named; // what the dead end must say
};

class AnalysisPlantedFault : public ::testing::TestWithParam<PlantedFault> {};

// Both halves matter: the solver has to give up on the scene, and one of its dead ends has to
// contain the planted reason, not just any reason.
TEST_P(AnalysisPlantedFault, IsNotFinishableAndNamesTheFault) {
    const auto scene = study(fixture(GetParam().file));
    ASSERT_NE(scene, nullptr);
    const analysis::SceneSolver& solver = scene->solver();
    const analysis::SolveResult result = solver.solve(solver.fresh_start());
    EXPECT_FALSE(result.finishable);
    EXPECT_TRUE(mentions(result.dead_ends, GetParam().named))
        << "dead ends: " << (result.dead_ends.empty() ? "none" : result.dead_ends[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Analysis, AnalysisPlantedFault,
    ::testing::Values(
        PlantedFault{"removed_before_use.json",
                     "solve zoom1 (NumberLock) removes item 1 while board1 still needs it"},
        PlantedFault{"spot_closed_early.json",
                     "take obj1 closes zoom1 (its end conditions hold) before it is done with"},
        PlantedFault{"item_never_collectable.json",
                     "board1 needs item 9, which no collectable gives"},
        PlantedFault{"clue_never_shown.json",
                     "zoom1's puzzle needs clue 1, which no view, item or puzzle shows"},
        PlantedFault{"spot_behind_shut_door.json",
                     "Canvas/Bg1/curtain is hidden and nothing shows it"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the extension is cut off:
        // "removed_before_use.json" gives "removed_before_use".
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(AnalysisSolve, TheDemoCanBeFinishedAndEverythingInItIsWithinReach) {
    // This path is relative, so the tests of the demo need a working directory that contains the
    // games folder.
    const auto scene = study("games/fernwick/scene.json");
    ASSERT_NE(scene, nullptr);
    const analysis::SceneSolver& solver = scene->solver();
    const analysis::SolveResult result = solver.solve(solver.fresh_start());
    ASSERT_TRUE(result.finishable);
    ASSERT_FALSE(result.order.empty());
    EXPECT_EQ(solver.describe(result.order.back()), "Bg1: use item 8 on board8");
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(result.unreachable.empty()) << result.unreachable.front();
    EXPECT_TRUE(scene->facts().problems().empty()) << scene->facts().problems().front();
}

// Every close-up of the lodge gives what a later step needs: none can be left out of the
// way to the front door.
TEST(AnalysisSolve, EveryCloseUpOfTheDemoLiesOnEveryWayOut) {
    const auto scene = study("games/fernwick/scene.json");
    ASSERT_NE(scene, nullptr);
    const analysis::SceneSolver& solver = scene->solver();
    const std::vector<std::string> required = solver.required(solver.fresh_start());
    // Without this check a scene with no spots would pass, as the loop below would have nothing to
    // look for.
    ASSERT_FALSE(scene->facts().spots().empty());
    for (const analysis::Spot& spot : scene->facts().spots()) {
        const std::string name = "zoom" + std::to_string(spot.number);
        EXPECT_NE(std::find(required.begin(), required.end(), name), required.end())
            << name << " can be left out";
    }
}

TEST(AnalysisCommand, SolveAndLintExitOnWhetherTheSceneCanBeFinished) {
    std::ostringstream out, err;
    EXPECT_EQ(app::solve_command({"games/fernwick/scene.json", "", false, ""}, out, err), 0);
    EXPECT_NE(out.str().find("games/fernwick/scene.json: finishable in "), std::string::npos);

    // Empties the collected output, so the next search sees only what the following command
    // writes.
    out.str("");
    EXPECT_EQ(app::solve_command({fixture("item_never_collectable.json"), "", false, ""}, out, err),
              1);
    EXPECT_NE(out.str().find("dead end: board1 needs item 9"), std::string::npos) << out.str();

    out.str("");
    EXPECT_EQ(app::lint_with_analysis(fixture("clue_never_shown.json"), out), 1);
    EXPECT_NE(out.str().find("dead end: zoom1's puzzle needs clue 1"), std::string::npos)
        << out.str();
}
