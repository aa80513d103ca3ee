/*
 * Solves a scene for an order of steps that finishes the game and reports it, and adds the same
 * solver's dead ends to the scene linter's findings. Both commands load the scene as a
 * StudiedScene and put their questions to its solver. In the solve command one start state, fresh
 * or read from a save, feeds the search, the list of required steps and the replay, so the three
 * agree. Both commands return 0 on success and 1 otherwise.
 */
#include "app/SolveTool.hpp"

#include "analysis/StudiedScene.hpp"
#include "app/ReplayWriter.hpp"
#include "core/save/SaveFile.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/GameClasses.hpp"

#include <fstream>
#include <ostream>

namespace app {

namespace {

void print_problems(const std::vector<engine::SceneProblem>& problems, std::ostream& out) {
    for (const engine::SceneProblem& problem : problems)
        out << engine::to_string(problem) << '\n';
}

void print_order(const analysis::SceneSolver& solver, const analysis::SolveResult& result,
                 std::ostream& out) {
    // Addition binds tighter than the stream operator, so index 0 prints as "1.".
    for (std::size_t i = 0; i < result.order.size(); ++i)
        out << "  " << i + 1 << ". " << solver.describe(result.order[i]) << '\n';
}

// The order holds only from the state it was solved from, so `start` must be the one given to
// solve(). The file is opened after the text exists: an order that cannot be written leaves an
// earlier replay untouched.
bool write_replay(const analysis::SceneSolver& solver, const analysis::PlayState& start,
                  const analysis::SolveResult& result, const std::filesystem::path& file,
                  std::ostream& out, std::ostream& err) {
    ReplayWriter writer(solver);
    std::string error;
    const std::optional<std::string> replay = writer.write(start, result.order, error);
    if (!replay) {
        err << "fernwick: the order cannot be written as a replay: " << error << '\n';
        return false;
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << *replay;
    // Closing flushes what is still buffered, so the one test below catches a failed open, a
    // failed write and a full disk alike.
    stream.close();
    if (!stream) {
        err << "fernwick: cannot write the replay " << file.string() << '\n';
        return false;
    }
    out << "replay: " << file.string();
    if (!writer.shortcut_families().empty()) {
        out << " (won by the solve shortcut:";
        for (const std::string& family : writer.shortcut_families())
            out << ' ' << family;
        out << ')';
    }
    out << '\n';
    return true;
}

} // namespace

int solve_command(const SolveOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<engine::SceneProblem> problems;
    const auto scene = analysis::StudiedScene::load(game::game_classes(), options.scene, problems);
    if (!scene) {
        print_problems(problems, err);
        err << "fernwick: " << options.scene.string() << " cannot be studied: it has errors\n";
        return 1;
    }
    const analysis::SceneSolver& solver = scene->solver();
    analysis::PlayState start = solver.fresh_start();
    std::string from = options.scene.string();
    if (!options.save.empty()) {
        // A save that throws while being read or converted ends the command here, before any
        // search.
        try {
            start = solver.from_save(core::SaveFile(options.save).read());
        } catch (const std::exception& e) {
            err << "fernwick: " << e.what() << '\n';
            return 1;
        }
        from += " from " + options.save.string();
    }
    const analysis::SolveResult result = solver.solve(start);
    if (result.finishable) {
        out << from << ": finishable in " << result.order.size() << " steps\n";
        // A finishable result may hold no steps, and front() needs at least one.
        if (!options.save.empty() && !result.order.empty())
            out << "next: " << solver.describe(result.order.front()) << '\n';
        print_order(solver, result, out);
    } else {
        out << from << ": not finishable\n";
        for (const std::string& reason : result.dead_ends)
            out << "  dead end: " << reason << '\n';
        // "Not finishable" is also printed when the search gave up, so this line tells a search
        // cut short from one that ran out of moves.
        if (result.gave_up)
            out << "  the search stopped after " << result.states << " states\n";
    }
    for (const std::string& note : result.unreachable)
        out << "  unreachable: " << note << '\n';
    for (const std::string& problem : scene->facts().problems())
        out << "  left out: " << problem << '\n';
    if (options.required && result.finishable) {
        out << "required (every order passes through):\n";
        for (const std::string& name : solver.required(start))
            out << "  " << name << '\n';
    }
    // The short circuit keeps write_replay from running without a finishing order; a replay asked
    // for but not written makes the command return 1 even when the scene is finishable.
    if (!options.replay.empty() &&
        (!result.finishable || !write_replay(solver, start, result, options.replay, out, err)))
        return 1;
    return result.finishable ? 0 : 1;
}

int lint_with_analysis(const std::filesystem::path& scene_file, std::ostream& out) {
    std::vector<engine::SceneProblem> problems =
        engine::lint_scene(game::game_classes(), scene_file);
    std::vector<engine::SceneProblem> build_problems;
    // A scene that builds is studied even when its components complain: both help the designer.
    if (const auto scene =
            analysis::StudiedScene::load(game::game_classes(), scene_file, build_problems)) {
        const analysis::SceneSolver& solver = scene->solver();
        const analysis::SolveResult result = solver.solve(solver.fresh_start());
        // Dead ends join the linter's list, so a scene with no lint findings still returns 1 when
        // they show it cannot be finished from a fresh start.
        if (!result.finishable)
            for (const std::string& reason : result.dead_ends)
                problems.push_back({scene_file.string(), "", "", "dead end: " + reason});
    }
    print_problems(problems, out);
    if (problems.empty())
        out << scene_file.string() << ": no problems\n";
    return problems.empty() ? 0 : 1;
}

} // namespace app
