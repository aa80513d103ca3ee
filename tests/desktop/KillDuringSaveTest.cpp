// Real game processes on one data folder: a second game started while the first runs says so
// and writes nothing, and the first, killed at random moments while it plays the walkthrough
// and saves, always leaves a save (and a previous generation) that is one of the records it
// handed over.

#include "app/GameRun.hpp"
#include "app/Replay.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "core/save/ImmediateSaveWriter.hpp"
#include "core/save/SaveError.hpp"
#include "engine/NodeRef.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

// Drives the real game binary as child processes, ends them by signal or lets them finish, then
// checks exit statuses, logs and the save files left on disk. start_game adds the common arguments
// and hands over to start_program, and the exit helpers reap the child and turn its end into one
// number. The kill test compares what it finds with records gathered by walkthrough_records inside
// this process, so both sides must play the same replay with the same seed.
extern char** environ;

namespace {

const std::filesystem::path kWalkthrough = app::game_folder() / "walkthrough.replay";
// Kept as text because it goes on the command line; walkthrough_records turns it into a number.
// With two different seeds the reference records would no longer match the killed games.
constexpr const char* kSeed = "7";

// Every record handed over, written at once as the browser's writer does.
class RecordingWriter final : public core::SaveWriter {
  public:
    // The vector belongs to the caller and must outlive the writer.
    explicit RecordingWriter(std::vector<core::SaveData>& records) : records_(records) {}
    void submit(const core::SaveFile& file, core::SaveData record) override {
        // Copied before the next line moves the record away, and noted before the write, so a
        // record whose write fails is listed too.
        records_.push_back(record);
        writer_.submit(file, std::move(record));
    }
    void wait() override {}
    std::optional<core::SaveOutcome> take_outcome() override { return writer_.take_outcome(); }

  private:
    std::vector<core::SaveData>& records_;
    core::ImmediateSaveWriter writer_;
};

// The records the walkthrough hands over, in order, played in this process with the seed the
// killed games get (the run is the same frame by frame).
std::vector<core::SaveData> walkthrough_records() {
    // Declared before the harness, so it is destroyed after the writer that refers to it.
    std::vector<core::SaveData> records;
    headless::Harness::Options options;
    options.data_folder = testing_support::fresh_test_folder("fw_kill_reference");
    options.seed = static_cast<std::uint32_t>(std::stoul(kSeed));
    headless::Harness h(game::game_classes(), options);
    // A failed load gives an empty list, which the size check in the kill test reports.
    if (!h.load(app::default_scene()))
        return records;
    // Comes after the load because Global is looked up in the loaded game.
    core::Global::find(h.game())->use_save_writer(std::make_unique<RecordingWriter>(records));
    std::string error;
    const auto steps = app::load_replay(kWalkthrough, error);
    // A null `steps` skips the play. ADD_FAILURE does not return, so the records gathered so far
    // still go back to the caller.
    if (!steps || !app::play_replay(h, *steps, error))
        ADD_FAILURE() << "the reference run failed: " << error;
    return records;
}

// The game program with `args`, its output in `log`.
pid_t start_program(std::vector<std::string> args, const std::filesystem::path& log) {
    // These pointers lead into the strings of `args`, which is taken by value so that they stay
    // valid and writable until the spawn.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is dropped and only standard error reaches the log, so the texts the tests
    // search for must be written there. The log is emptied at each start, which lets rounds reuse
    // a file name.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, and it does not search PATH,
    // so the first argument must be a path to the program.
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// A game process on `folder` with its output in `log`.
pid_t start_game(const std::filesystem::path& folder, const std::vector<std::string>& extra,
                 const std::filesystem::path& log) {
    std::vector<std::string> args{FW_GAME_BINARY, "--headless", "--seed",
                                  kSeed,          "--data-dir", folder.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return start_program(std::move(args), log);
}

// The exit status, or -1 after killing a process that has not ended within `limit`.
int exit_status_within(pid_t pid, std::chrono::seconds limit) {
    // The steady clock keeps the limit right even if the system time is changed meanwhile.
    const auto give_up = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs; once it has ended, the same call
    // reaps it and fills `status`.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // No real result is negative, so -1 can only mean the time ran out. The killed child
            // has been reaped by now and leaves no zombie.
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Follows the shell's convention: exit code 3 gives 3, and death by SIGKILL (9) gives 128 + 9
    // = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Blocks without a limit, so it suits only processes that end by themselves or have already been
// sent a signal.
int exit_status(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A file that cannot be opened reads as an empty string, so a search in a missing log finds
// nothing.
std::string text_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the file holds one of the records, and which (the first equal one) in `which`; a
// missing file (killed before the first write finished) counts as holding none.
bool holds_one_of(const core::SaveFile& file, const std::vector<core::SaveData>& records,
                  std::size_t& which, std::string& why) {
    // Returns before the loop touches `which`, so the caller's value stays as it was.
    if (!file.exists())
        return true;
    try {
        const core::SaveData read = file.read();
        // The caller's variable is the loop counter: after a match it holds that index, after a
        // miss records.size().
        for (which = 0; which < records.size(); ++which) {
            const core::SaveData& record = records[which];
            // Compares field by field, so a field added to SaveData has to be added here too, or a
            // difference in it goes unnoticed.
            if (read.hit_arr == record.hit_arr && read.obj_eff_arr1 == record.obj_eff_arr1 &&
                read.obj_arr == record.obj_arr && read.seen_arr == record.seen_arr &&
                read.code_arr == record.code_arr && read.door_arr == record.door_arr &&
                read.inv_arr == record.inv_arr && read.resume == record.resume)
                return true;
        }
        why = file.path().string() + " holds a state the game never saved";
    } catch (const core::SaveError& error) {
        // A save that cannot be read is a failure with its own reason, not an exception that ends
        // the test.
        why = error.what();
    }
    return false;
}

TEST(GameProcesses, ASecondGameOnTheSameFolderSaysSoAndWritesNothing) {
    const auto folder = testing_support::fresh_test_folder("fw_two_games");
    const auto logs = testing_support::fresh_test_folder("fw_two_games_logs");
    // Far more frames than the test needs, so this game is still running when the second one
    // starts; SIGTERM ends it at the bottom.
    const pid_t first = start_game(folder, {"--frames", "100000000"}, logs / "first.txt");
    ASSERT_GT(first, 0);
    const auto save = folder / "brightfold_template_v56.txt";
    // The first save shows that the game is up and has taken the folder. Starting the second game
    // earlier could let it get there first.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(save) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(std::filesystem::exists(save));
    // Both time and text are kept, since a rewrite with the same contents would show only in the
    // time.
    const auto written = std::filesystem::last_write_time(save);
    const std::string before = text_of(save);

    const pid_t second = start_game(folder, {"--frames", "10"}, logs / "second.txt");
    ASSERT_GT(second, 0);
    // Exit code 3 is the refusal of a folder in use; the kill test counts on the same number.
    EXPECT_EQ(exit_status(second), 3);
    EXPECT_NE(text_of(logs / "second.txt")
                  .find("the game is already running with the data folder " + folder.string()),
              std::string::npos)
        << text_of(logs / "second.txt");
    EXPECT_EQ(text_of(save), before);
    EXPECT_EQ(std::filesystem::last_write_time(save), written);

    ::kill(first, SIGTERM);
    EXPECT_EQ(exit_status(first), 0) << "an end signal quits as the exit dialog does";
}

// A pipe in place of the save: neither the game's start nor `save dump` waits on it.
TEST(GameProcesses, APipeInPlaceOfTheSaveStallsNothing) {
    const auto folder = testing_support::fresh_test_folder("fw_pipe_save");
    const auto save = folder / "brightfold_template_v56.txt";
    // Opening a pipe to read blocks until someone opens it to write, and nobody does here. A
    // program that opened it without checking the file type would hang, hence the time limits
    // below.
    ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
    const auto logs = testing_support::fresh_test_folder("fw_pipe_logs");
    const pid_t dump =
        start_program({FW_GAME_BINARY, "save", "dump", save.string()}, logs / "dump.txt");
    EXPECT_EQ(exit_status_within(dump, std::chrono::seconds(20)), 1);
    EXPECT_NE(text_of(logs / "dump.txt").find("is not a regular file"), std::string::npos)
        << text_of(logs / "dump.txt");
    const pid_t game = start_game(folder, {"--frames", "5"}, logs / "game.txt");
    EXPECT_EQ(exit_status_within(game, std::chrono::seconds(20)), 0) << text_of(logs / "game.txt");
    // The pipe is renamed rather than deleted, which frees the name for the new save.
    EXPECT_TRUE(std::filesystem::exists(save.string() + ".unreadable-1")) << "set aside";
    EXPECT_TRUE(std::filesystem::is_regular_file(save)) << "a fresh save took its place";
}

// A game that has saved and stands idle keeps its last state on the disk however it ends: by
// an end signal (which quits as the exit dialog does) or killed outright.
TEST(GameProcesses, TheLastStateSurvivesAnEndSignalOrAKill) {
    const auto logs = testing_support::fresh_test_folder("fw_end_logs");
    const auto replay = logs / "open_and_idle.replay";
    // The door tap is the last step that changes the state. The final wait, the longest a replay
    // may ask for, keeps the game going until the signal comes.
    std::ofstream(replay) << "wait 0.2\ntap Title/Play_Page/Play\ntap Title/inst/Start\n"
                             "wait 0.5\ntap Bg1/door3\nwait 1\nwait 86400\n";
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        const auto folder = testing_support::fresh_test_folder("fw_end");
        const pid_t game = start_game(folder, {"--replay", replay.string()}, logs / "game.txt");
        const core::SaveFile save =
            core::SaveFile::in_folder(folder, core::Registry::kDefaultGameName);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // A read that throws counts as not opened yet, so the polling goes on instead of ending
        // the test.
        const auto opened = [&] {
            try {
                return save.exists() && save.read().door_arr[3];
            } catch (const core::SaveError&) {
                return false;
            }
        };
        while (!opened() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(game, signal);
        // Either 0 or 1 means the game ended by itself. Death by the signal would give 128 + 15 =
        // 143, and a hang would give -1.
        const int status = exit_status_within(game, std::chrono::seconds(20));
        if (signal == SIGTERM)
            EXPECT_TRUE(status == 0 || status == 1)
                << "the game ends itself, as it does on quitting: " << status;
        else
            EXPECT_EQ(status, 128 + SIGKILL);
        // Read again now that the process is gone, so this is what stayed on disk and not a state
        // caught while it ran.
        EXPECT_TRUE(save.read().door_arr[3]);
        EXPECT_TRUE(save.read().resume);
    }
}

TEST(GameProcesses, KillsDuringSavesAlwaysLeaveASavedState) {
    const std::vector<core::SaveData> records = walkthrough_records();
    // Also keeps the last check meaningful: more than ten different states can be seen only if the
    // walkthrough saves more often than that.
    ASSERT_GT(records.size(), 20u);
    constexpr int kKills = 200;
    constexpr int kAtOnce = 20;
    // The fixed seed repeats the drawn moments from run to run, though how far a game has got by
    // then still depends on the machine.
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> moment_ms(0, 1000);
    std::set<std::size_t> states_seen;
    const auto logs = testing_support::fresh_test_folder("fw_kill_logs");
    int refused_seconds = 0;
    for (int round = 0; round < kKills / kAtOnce; ++round) {
        struct Run {
            std::filesystem::path folder;
            pid_t pid;
            int moment;
        };
        std::vector<Run> runs;
        // Taken before the games start, so a game started late in the round has had less time to
        // play when its moment comes.
        const auto began = std::chrono::steady_clock::now();
        for (int k = 0; k < kAtOnce; ++k) {
            const auto folder = testing_support::fresh_test_folder("fw_kill");
            runs.push_back({folder,
                            start_game(folder, {"--replay", kWalkthrough.string()},
                                       logs / ("run" + std::to_string(k) + ".txt")),
                            moment_ms(random)});
            ASSERT_GT(runs.back().pid, 0);
        }
        // One second game a round, on the folder of a game that has saved (so holds it), must
        // keep out.
        const auto first_save = runs.front().folder / "brightfold_template_v56.txt";
        while (!std::filesystem::exists(first_save) &&
               std::chrono::steady_clock::now() < began + std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const pid_t second =
            start_game(runs.front().folder, {"--frames", "10"}, logs / "second.txt");
        // Waits for the second game to end before any kill, because the first must be alive to
        // hold the folder.
        refused_seconds += exit_status(second) == 3 ? 1 : 0;
        // The loop sleeps until each moment in turn, so they must rise: with 900 ms before 50 ms,
        // the second kill would come 850 ms late. A moment already past is not waited for.
        std::sort(runs.begin(), runs.end(),
                  [](const Run& a, const Run& b) { return a.moment < b.moment; });
        for (const Run& run : runs) {
            std::this_thread::sleep_until(began + std::chrono::milliseconds(run.moment));
            ::kill(run.pid, SIGKILL);
            // Once reaped, the process can no longer write, so the files stay still while they are
            // read.
            exit_status(run.pid);
            const core::SaveFile save =
                core::SaveFile::in_folder(run.folder, core::Registry::kDefaultGameName);
            std::string why;
            std::size_t which = 0;
            EXPECT_TRUE(holds_one_of(save, records, which, why))
                << "killed at " << run.moment << " ms: " << why;
            // Inserted before the next check, which reuses `which`. A game killed before its first
            // save leaves the 0 set above.
            states_seen.insert(which);
            EXPECT_TRUE(holds_one_of(save.previous(), records, which, why))
                << "killed at " << run.moment << " ms: " << why;
            std::filesystem::remove_all(run.folder);
        }
    }
    // 200 kills at 20 a round make 10 rounds, so ten refusals are expected.
    EXPECT_EQ(refused_seconds, kKills / kAtOnce);
    EXPECT_GT(states_seen.size(), 10u) << "the kills fell at many points of the play";
}

} // namespace
