#pragma once

// How the simulated ad networks behave, read from a JSON settings file:
//
//   { "primary":   { "fill": 1, "load_seconds": 1, "show_fails": false, "watch": "complete",
//                    "show_seconds": 5 },
//     "secondary": { ... the same keys ... } }
//
//   fill          share of loads that succeed, 0 to 1 (default 1: every load fills)
//   load_seconds  how long a load takes (default 1)
//   show_fails    every show is refused (default false)
//   watch         "complete" or "close_early": how a rewarded advertisement ends when nobody
//                 closes it by hand (default "complete")
//   show_seconds  the countdown of a full-screen advertisement (default 5)
//
// A missing file, network or key takes its default. Any problem refuses the whole file:
// every problem is reported as "FILE: KEY: message" and the defaults are used.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AdNetworkBehaviour {
    enum class Watch { Complete, CloseEarly };
    double fill = 1;
    double load_seconds = 1;
    bool show_fails = false;
    Watch watch = Watch::Complete;
    double show_seconds = 5;
};

struct AdSimulation {
    AdNetworkBehaviour primary;
    AdNetworkBehaviour secondary;
};

struct AdSimulationFile {
    AdSimulation simulation;
    std::vector<std::string> problems; // empty when the file was taken
    bool found = true;                 // false: there is no such file
};

[[nodiscard]] AdSimulationFile parse_ad_simulation(std::string_view json, const std::string& name);
// A file that does not exist is no problem: the defaults hold.
[[nodiscard]] AdSimulationFile read_ad_simulation(const std::filesystem::path& file);

} // namespace platform
