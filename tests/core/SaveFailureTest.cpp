// Saves that cannot be written, and saves that cannot be read: the player is told once when
// progress cannot be saved and again when it can; an unreadable save gives way to the
// previous generation.

#include "CoreGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace core::test {
namespace {

// The full file name with its extension; SaveFile::in_folder() is given the name without it.
const char* const kSaveName = "brightfold_template_v56.txt";

// Counts the log lines at error level, so a test can tell one report from a repeated one.
int error_lines(CoreGame& g) {
    int count = 0;
    for (const auto& line : g.log().lines())
        count += line.level == engine::LogLevel::Error ? 1 : 0;
    return count;
}

std::string notice_text(CoreGame& g) {
    return g.node("save_notice").text()->text;
}

// The data folder replaced by a file: every write fails, as on a full or read-only disk.
class BrokenFolder {
  public:
    // Moves the real folder aside and puts a plain file in its place. Paths below it then fail
    // with "Not a directory", which is the reason the notice shows.
    explicit BrokenFolder(const std::filesystem::path& folder)
        : folder_(folder), away_(folder.string() + ".away") {
        std::filesystem::rename(folder_, away_);
        write_text(folder_, "not a folder");
    }
    // The plain file has to go first, as a directory cannot be renamed onto a file. The folder
    // returns with everything it held.
    void mend() {
        std::filesystem::remove(folder_);
        std::filesystem::rename(away_, folder_);
    }

  private:
    std::filesystem::path folder_;
    std::filesystem::path away_;
};

TEST(CoreSaveFailure, TellsThePlayerOnceAndAgainWhenSavingWorks) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    // Lets the saves from start-up finish while the folder is still there, so that no failure
    // comes from them.
    g.flush_saves();
    ASSERT_FALSE(g.shown("save_notice"));

    BrokenFolder broken(folder.path());
    for (int k = 1; k <= 3; ++k) {
        // Sets another flag each round, so every save has new progress to write and fails anew.
        g.registry().obj_arr[static_cast<std::size_t>(k)] = true;
        g.global().SaveGame();
        // Writing happens on another thread; without this wait the checks could run before its
        // outcome is known.
        g.flush_saves();
    }
    EXPECT_TRUE(g.shown("save_notice"));
    EXPECT_EQ(notice_text(g), "Progress cannot be saved: Not a directory");
    EXPECT_EQ(error_lines(g), 1) << "told once, not at every change:" << g.log_text();
    // Five seconds of frames are enough for the notice to disappear by itself.
    g.harness().run(5);
    EXPECT_FALSE(g.shown("save_notice")) << "the notice does not stay over the play";

    broken.mend();
    g.registry().obj_arr[4] = true;
    g.global().SaveGame();
    g.flush_saves();
    EXPECT_TRUE(g.shown("save_notice"));
    EXPECT_EQ(notice_text(g), "Progress is saved again");
    EXPECT_TRUE(g.log().contains(engine::LogLevel::Info, "Progress is saved again"));
    // Read from the disk and not from the registry. Flag 1, checked next, was set while every
    // write failed, so this one successful save has to carry the earlier changes too.
    EXPECT_TRUE(g.save_file().read().obj_arr[4]) << "the retry wrote the newest progress";
    EXPECT_TRUE(g.save_file().read().obj_arr[1]);
}

TEST(CoreSaveFailure, AnOutcomeReachesThePlayerWithinFramesWithoutWaiting) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    g.flush_saves();
    BrokenFolder broken(folder.path());
    g.global().SaveGame();
    // Frames go on meanwhile; the writer's thread is given its time, however loaded the machine.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Runs frames instead of calling flush_saves(), to show that the ordinary frame loop delivers
    // the outcome. The time limit only ends the loop when no notice ever comes.
    while (!g.shown("save_notice") && std::chrono::steady_clock::now() < give_up) {
        g.harness().frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(g.shown("save_notice"));
    broken.mend();
}

TEST(CorePreviousSave, IsRestoredWhenTheSaveCannotBeRead) {
    TempFolder folder;
    const SaveFile file = SaveFile::in_folder(folder.path(), "brightfold_template_v56");
    file.write(game_in_progress());
    SaveData later = game_in_progress();
    later.obj_arr[9] = true;
    // The second write turns the first into the previous generation. Only the newer file is then
    // damaged, so the flag set in between is expected to be lost.
    file.write(later);
    write_text(file.path(), "damaged by a failing disk");

    CoreGame g(folder.path());
    g.start();
    EXPECT_EQ(g.registry().progress(), game_in_progress());
    EXPECT_TRUE(g.shown("Title/Play_Page/Resume"));
    EXPECT_TRUE(g.log().contains(engine::LogLevel::Warning, "previous save")) << g.log_text();
    // The damaged file is kept under a numbered name with its contents unchanged, while the
    // restored progress takes its old place.
    EXPECT_EQ(read_text(folder / (std::string(kSaveName) + ".unreadable-1")),
              "damaged by a failing disk");
    EXPECT_EQ(g.save_file().read(), game_in_progress()) << "the restored progress is saved";
}

TEST(CorePreviousSave, AnUnreadablePreviousGenerationLeavesAFreshGame) {
    TempFolder folder;
    // Both generations are unreadable, so start-up has nothing to fall back on and must begin with
    // an empty record, which it also saves.
    write_text(folder / kSaveName, "damaged");
    write_text(folder / (std::string(kSaveName) + ".previous"), "damaged too");
    CoreGame g(folder.path());
    g.start();
    EXPECT_EQ(g.registry().progress(), SaveData{});
    EXPECT_FALSE(g.shown("Title/Play_Page/Resume"));
    EXPECT_EQ(g.save_file().read(), SaveData{});
}

TEST(CoreStaleTemporaries, AreClearedAtStartUp) {
    TempFolder folder;
    // The number before the dash is the writer's process id. This one lies just below the largest
    // 32-bit integer, far above the ids Linux hands out, so no running process owns it.
    const auto stale = folder / (std::string(kSaveName) + ".2147483646-1.tmp");
    write_text(stale, "left by a killed game");
    CoreGame g(folder.path());
    g.start();
    EXPECT_FALSE(std::filesystem::exists(stale));
}

} // namespace
} // namespace core::test
