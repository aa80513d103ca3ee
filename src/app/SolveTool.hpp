#pragma once

// The scene analysis on the command line:
//   fernwick solve FILE [--save SAVE] [--required] [--replay OUT]
// prints whether the scene can be played from a fresh start (or from the saved game) to its
// ending, with one order of steps, or each dead end and why; exit 0 when it can, 1 when not.
// --replay writes the order found as a replay that plays it from the title (ReplayWriter.hpp):
// a new game, or with --save the saved game resumed (played with that save in the data
// folder); exit 1 when there is no order to write or the file cannot be written.

#include <filesystem>
#include <iosfwd>

namespace app {

struct SolveOptions {
    std::filesystem::path scene;
    std::filesystem::path save;   // empty: a fresh start
    bool required = false;        // also list what every order passes through
    std::filesystem::path replay; // empty: no replay written
};

int solve_command(const SolveOptions& options, std::ostream& out, std::ostream& err);

// `fernwick lint FILE`: the scene linter's problems, and each dead end as an error.
int lint_with_analysis(const std::filesystem::path& scene, std::ostream& out);

} // namespace app
