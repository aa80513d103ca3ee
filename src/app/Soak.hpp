#pragma once

// Random play over the shipped scene, to find the faults no script thinks of: taps on whatever
// takes taps, item drags onto anything, leaving and re-entering views and rooms, keys, waits,
// and restarts of the app in the middle of a game, all on the fixed clock and one seed, so a
// run that finds something can be played again exactly.
//
// Along the way it checks that no error is logged, that input never stays locked for more
// than 2 s of game time while nothing animates, and that the tweens and delayed calls in
// flight stay bounded, both while playing and after a quiet spell at the end of each launch. At the
// end every unsolved close-up of the walkthrough is opened again and must take its known solution
// from the state random play left it in.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

struct SoakOptions {
    std::uint32_t seed = 1;
    int steps = 3000;             // random actions in all
    int steps_per_launch = 600;   // then the app is started again on the same save
    float wall_seconds = 0;       // > 0: go on in further seeds until this much time has passed
    std::filesystem::path scene;  // empty: the shipped scene
    std::filesystem::path replay; // the walkthrough whose close-up solutions are checked
    std::filesystem::path data_folder;
};

struct SoakReport {
    std::vector<std::string> problems; // empty: passed
    int steps = 0;
    int launches = 0;
    float game_seconds = 0;
    int most_tweens = 0;             // the largest number of valid tweens seen at once
    int most_delayed_calls = 0;      // likewise for scheduled delayed calls
    int most_tweens_after_quiet = 0; // valid tweens left after a quiet spell ending a launch
    int solutions_checked = 0;       // close-ups solved again at the end
    int rounds = 0;                  // seeds played (more than one with wall_seconds)

    [[nodiscard]] bool passed() const { return problems.empty(); }
    [[nodiscard]] std::string summary() const;
};

// Plays one seed (or, with wall_seconds, seed after seed) and reports what it found.
[[nodiscard]] SoakReport run_soak(const SoakOptions& options);

// `fernwick soak [SECONDS] [SEED]`: seeds from SEED (default: from the clock) until SECONDS
// (default 60) of wall-clock time have passed or a seed finds a problem; prints the seed and
// the report. Returns 0 when nothing was found, 1 when something was, 2 for bad arguments.
int soak_command(const std::vector<std::string>& arguments, std::ostream& out,
                 std::ostream& errors);

} // namespace app
