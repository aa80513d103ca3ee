#pragma once

// The scene analysis on the command line:
//   fernwick solve FILE [--save SAVE] [--required]
// prints whether the scene can be played from a fresh start (or from the saved game) to its
// ending, with one order of steps, or each dead end and why; exit 0 when it can, 1 when not.

#include <filesystem>
#include <iosfwd>

namespace app {

struct SolveOptions {
    std::filesystem::path scene;
    std::filesystem::path save; // empty: a fresh start
    bool required = false;      // also list what every order passes through
};

int solve_command(const SolveOptions& options, std::ostream& out, std::ostream& err);

// `fernwick lint FILE`: the scene linter's problems, and each dead end as an error.
int lint_with_analysis(const std::filesystem::path& scene, std::ostream& out);

} // namespace app
