/*
 * Carries a run from its options to its exit status. run_settings settles the data folder,
 * platform, seed and ad simulation before a game exists; start_run then connects the log, loads
 * the scene and sets up a replay or a frame limit; finish_run turns the replay's outcome into the
 * status. run_headless strings these together around its own loop, which also watches for a stop
 * signal.
 */
#include "app/GameRun.hpp"

#include "app/Replay.hpp"
#include "app/WebSetup.hpp"
#include "backends/headless/FixedFrames.hpp"
#include "backends/headless/SimulatedServices.hpp"
#include "game/GameClasses.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pwd.h>
#include <unistd.h>

namespace app {

namespace {

std::filesystem::path game_in_tree() {
    return std::filesystem::path("games") / "fernwick";
}

// The error code keeps a missing or unreadable folder from throwing; it simply counts as holding
// no scene.
bool holds_scene(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "scene.json", ec);
}

// Relies on Linux's /proc. Where the link cannot be read the result is empty, and game_folder then
// tests games/fernwick relative to the working folder.
std::filesystem::path executable_folder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::uint32_t seed_for(const RunOptions& o) {
    if (o.seed != 0)
        return o.seed;
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The file counts as a whole: a single problem leaves all the defaults in place. Problems are
// collected in the settings because the run, and with it the log, is not built yet.
void read_ad_settings(const std::filesystem::path& file, RunSettings& s) {
    if (file.empty())
        return;
    platform::AdSimulationFile read = platform::read_ad_simulation(file);
    if (!read.found) {
        s.ad_problems.push_back(
            {engine::LogLevel::Warning,
             file.string() + " does not exist; the ad simulation uses its defaults"});
        return;
    }
    for (const auto& problem : read.problems)
        s.ad_problems.push_back(
            {engine::LogLevel::Error, problem + "; the ad simulation uses its defaults"});
    if (read.problems.empty())
        s.ads = read.simulation;
}

} // namespace

// Only the folder beside the executable is tested for a scene. The environment setting is taken as
// it stands, and the working folder is the last resort, so a wrong one shows up when the scene is
// loaded.
std::filesystem::path game_folder() {
    if (const char* dir = std::getenv("FERNWICK_GAME_DIR"); dir && *dir)
        return dir;
    if (const auto beside = executable_folder() / game_in_tree(); holds_scene(beside))
        return beside;
    std::error_code ec;
    return std::filesystem::current_path(ec) / game_in_tree();
}

std::filesystem::path default_scene() {
    return game_folder() / "scene.json";
}

std::filesystem::path default_data_folder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "fernwick";
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like a missing one; otherwise the path built below would be
    // relative to the working folder.
    if (!home || !*home)
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir)
            home = user->pw_dir;
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "fernwick";
    return {};
}

// A folder given by the player wins even for a replay; only a replay without one gets a fresh
// folder.
RunSettings run_settings(const RunOptions& options) {
    RunSettings s;
    if (!options.data_folder.empty())
        s.data_folder = options.data_folder;
    else
        s.data_folder = options.replay.empty() ? default_data_folder()
                                               : headless::fresh_data_folder("fernwick-replays");
    std::error_code ec;
    std::filesystem::create_directories(s.data_folder, ec);
    s.platform = options.platform;
    s.seed = seed_for(options);
    read_ad_settings(options.ad_sim, s);
    return s;
}

engine::LogLevel shown_log_level(const RunOptions& options, bool in_window) {
    return options.log_level.value_or(in_window ? engine::LogLevel::Warning
                                                : engine::LogLevel::Info);
}

// The sink keeps a reference to `out`, so the stream must outlive the log that uses it.
engine::Log::Sink log_printer(std::ostream& out, engine::LogLevel least) {
    return [&out, least](const engine::LogLine& line) {
        if (line.level >= least)
            out << "[" << engine::to_string(line.level) << "] " << line.text << "\n";
    };
}

bool start_run(RunningGame& run, const RunOptions& options, long long default_frames,
               engine::LogLevel least) {
    const engine::Log::Sink printer = log_printer(std::cerr, least);
    // Lines logged before this point are printed first, since the sink sees only later ones. The
    // sink is set before the load so that the reasons for a refused scene are shown.
    for (const engine::LogLine& line : run.log().lines())
        printer(line);
    run.log().set_sink(printer);
    const auto scene = options.scene.empty() ? default_scene() : options.scene;
    if (!run.load(scene))
        return false;
    if (options.watch)
        run.watch_scene(scene);
    if (options.replay.empty()) {
        // A designer editing the scene plays for as long as the editing takes.
        const long long unset = options.watch ? -1 : default_frames;
        // Here --frames 0 is a real limit of no frames, while -1 falls back to the default. A
        // replay never gets this far, so --frames does not limit it.
        run.set_frame_limit(options.frames >= 0 ? options.frames : unset);
        return true;
    }
    std::string error;
    auto steps = load_replay(options.replay, error);
    if (!steps) {
        std::cerr << "fernwick: replay " << error << "\n";
        return false;
    }
    run.play_replay(std::move(*steps));
    return true;
}

bool start_run(RunningGame& run, const RunSettings& settings, const RunOptions& options,
               long long default_frames, engine::LogLevel least) {
    // Written to the log before the other start_run is called, whose pass over the existing lines
    // then prints them.
    for (const auto& problem : settings.ad_problems)
        run.log().write(problem.level, problem.text);
    return start_run(run, options, default_frames, least);
}

// Any state but Passed counts as a failure, so a replay cut short by a stop signal also ends with
// status 1.
int finish_run(const RunningGame& run, const RunOptions& options) {
    const ReplayRun* replay = run.replay();
    if (!replay)
        return 0;
    if (replay->state() == ReplayRun::State::Passed) {
        std::cerr << "fernwick: replay " << options.replay.string() << ": every step passed\n";
        return 0;
    }
    std::cerr << "fernwick: replay " << options.replay.string() << ": " << replay->error() << "\n";
    return 1;
}

namespace {

// A signal handler may do little more than set a flag of this type; the loop in run_headless reads
// it between frames.
volatile std::sig_atomic_t stop_signal = 0;

void on_stop_signal(int signal) {
    stop_signal = signal;
}

} // namespace

int run_headless(const RunOptions& options) {
    const RunSettings settings = run_settings(options);
    const WebSetup web(options);
    platform::Services services =
        headless::simulated_services(settings.platform, settings.data_folder, settings.ads);
    // Must be filled in before the services are moved into the run on the next line.
    services.web = web.make_web_requests();
    RunningGame run(game::game_classes(), std::move(services), {settings.seed, nullptr});
    if (!start_run(run, settings, options, 600, shown_log_level(options, false)))
        return 1;
    web.apply(run.game());
    // An end signal quits as the exit dialog does, so the last save is written before the end.
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    headless::FetchPace pace;
    while (run.running()) {
        if (stop_signal != 0)
            run.game().app().quit();
        pace.wait(run.game(), FixedStepClock::kStep);
        // Each turn hands over exactly one fixed step, however long it really took, so the default
        // 600 turns make 10 s of game time.
        run.advance(FixedStepClock::kStep);
    }
    return finish_run(run, options);
}

} // namespace app
