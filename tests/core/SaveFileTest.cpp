/*
 * Tests a save file on a real file system, with a temporary folder for each test that touches the
 * disk. A write goes to a temporary file that then replaces the save, while the old save stays on
 * as the previous generation. The tests break this path at different steps and check which files
 * are left and what the error says. Two of them replace write(2) with functions that share a
 * counter, and a table of bad files covers the refusals on reading.
 */
#include "core/save/SaveFile.hpp"

#include "SaveSamples.hpp"
#include "SaveTestFiles.hpp"
#include "core/save/NrbfWriter.hpp"
#include "core/save/SaveError.hpp"
#include "core/save/SaveJson.hpp"
#include "core/save/WriteAll.hpp"

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace core::test {
namespace {

// A record as a file gives it back: its item array is as long as the list needs.
SaveData progress() {
    SaveData data;
    data.code_arr[3] = true;
    // Five entries do not fit the default capacity of 4, so the list grows to 8 slots, and
    // as_read_back() brings the record to the form a read returns.
    data.inv_arr = {0, 0, 0, 0, 8};
    data.resume = true;
    return as_read_back(data);
}

// Lists the names in sorted order, because a directory is walked in no particular order and the
// tests compare whole lists.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The message of the SaveError that `action` throws.
template <class Action> std::string error_of(Action action) {
    try {
        action();
    } catch (const SaveError& error) {
        return error.what();
    }
    // Returned when nothing was thrown. It contains none of the expected messages, so the caller's
    // search fails and the test with it.
    return "no error";
}

TEST(SaveFile, LivesInTheDataFolderUnderTheGameName) {
    EXPECT_EQ(SaveFile::in_folder("/data/app", "brightfold_template_v56").path(),
              std::filesystem::path("/data/app/brightfold_template_v56.txt"));
}

TEST(SaveFile, WritesTheStreamAndReadsItBack) {
    const TempFolder folder;
    const SaveFile file(folder / "game.txt");
    EXPECT_FALSE(file.exists());
    file.write(progress());
    EXPECT_TRUE(file.exists());
    // The file holds exactly the writer's stream, with nothing before or after it.
    EXPECT_EQ(read_bytes(file.path()), NrbfWriter::write(progress()));
    EXPECT_EQ(file.read(), progress());
}

TEST(SaveFile, ReplacesTheOldSaveKeepingItAsThePreviousGeneration) {
    const TempFolder folder;
    const SaveFile file(folder / "game.txt");
    file.write(SaveData{});
    file.write(progress());
    EXPECT_EQ(file.read(), progress());
    // The first record comes back from the previous generation, so the second write kept it and
    // did not overwrite it.
    EXPECT_EQ(file.previous().read(), as_read_back(SaveData{}));
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"game.txt", "game.txt.previous"}))
        << "no temporary file is left";
}

// The pid of a process that has ended.
pid_t ended_process() {
    // The child leaves through _exit(), which skips the exit handlers and buffers it shares with
    // the test program. Waiting for it also reaps it; until then its id would still count as an
    // existing process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(SaveFile, RemovesOnlyTheTemporaryFilesOfEndedWriters) {
    const TempFolder folder;
    // Two ids decide the outcome below: one whose process has ended and one that is surely
    // running, the test itself.
    const std::string dead = std::to_string(ended_process());
    const std::string alive = std::to_string(::getpid());
    write_text(folder / "elsewhere.txt", "keep me");
    // A link bearing a stale temporary's name. Clearing must delete the link and leave the file it
    // points to.
    std::filesystem::create_symlink(folder / "elsewhere.txt",
                                    folder / ("game.txt." + dead + "-1.tmp"));
    write_text(folder / ("game.txt.previous." + dead + "-2.tmp"), "half a link");
    write_text(folder / ("game.txt." + alive + "-3.tmp"), "being written");
    write_text(folder / "game.txt.unreadable-1", "kept aside");
    write_text(folder / ("other.txt." + dead + "-4.tmp"), "another game's");

    // Removes the two leftovers of the ended process, the link and the one made for the previous
    // generation. What stays is the running writer's file, the file kept aside and another game's
    // temporary.
    SaveFile(folder / "game.txt").remove_stale_temporaries();
    EXPECT_EQ(read_text(folder / "elsewhere.txt"), "keep me") << "a link is removed, not followed";
    EXPECT_EQ(names_in(folder.path()),
              (std::vector<std::string>{"elsewhere.txt", "game.txt." + alive + "-3.tmp",
                                        "game.txt.unreadable-1", "other.txt." + dead + "-4.tmp"}));
}

// Stand-ins for write(2): what each takes of the bytes offered, call after call.
std::vector<std::uint8_t> taken;
int calls = 0;
// Reports success without progress and leaves errno alone.
ssize_t takes_nothing(int, const void*, std::size_t) {
    ++calls;
    return 0;
}
// Calls alternate between an interruption and taking at most two bytes. Five bytes therefore need
// six calls, with 2, 2 and 1 bytes taken on the second, fourth and sixth.
ssize_t takes_two_after_an_interruption(int, const void* data, std::size_t size) {
    if (calls++ % 2 == 0) {
        errno = EINTR;
        return -1;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const std::size_t count = std::min<std::size_t>(2, size);
    taken.insert(taken.end(), bytes, bytes + count);
    return static_cast<ssize_t>(count);
}

TEST(SaveFileWriteAll, ADescriptorThatTakesNothingFailsInsteadOfSpinning) {
    calls = 0;
    const std::uint8_t bytes[] = {1, 2, 3};
    errno = 0;
    EXPECT_FALSE(write_all(3, bytes, sizeof bytes, takes_nothing));
    EXPECT_EQ(errno, EIO);
    // A single call shows that a result of 0 is not tried again.
    EXPECT_EQ(calls, 1);
}

TEST(SaveFileWriteAll, ShortAndInterruptedWritesGoOnToTheLastByte) {
    calls = 0;
    // Emptied because it is a global and would keep the bytes of an earlier run.
    taken.clear();
    const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    EXPECT_TRUE(write_all(3, bytes, sizeof bytes, takes_two_after_an_interruption));
    // Compares the contents and not just the count, so bytes sent twice or skipped after a short
    // write would show.
    EXPECT_EQ(taken, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
}

TEST(SaveFile, FailedWriteKeepsTheOldSave) {
    const TempFolder folder;
    // The temporary file's longer name is one the file system refuses.
    const SaveFile file(folder / (std::string(246, 'g') + ".txt"));
    // Puts the old save there directly, since file.write() would need the very temporary name that
    // is refused.
    write_bytes(file.path(), NrbfWriter::write(progress()));
    const std::string error = error_of([&] { file.write(SaveData{}); });
    EXPECT_NE(error.find("cannot create the temporary file"), std::string::npos) << error;
    EXPECT_EQ(file.read(), progress());
}

TEST(SaveFile, FailedRenameLeavesNoTemporaryFile) {
    const TempFolder folder;
    // A directory with something in it stands where the save should go. The temporary file can be
    // written beside it, but renaming it onto a directory fails.
    std::filesystem::create_directories(folder / "game.txt" / "inside");
    const SaveFile file(folder / "game.txt");
    EXPECT_NE(error_of([&] { file.write(progress()); }).find("cannot replace the old file"),
              std::string::npos);
    // Only the directory is left, so the temporary was removed after the failed rename.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"game.txt"});
}

TEST(SaveFile, WriteIntoAMissingFolderSaysSo) {
    const TempFolder folder;
    const SaveFile file(folder / "missing" / "game.txt");
    const std::string error = error_of([&] { file.write(progress()); });
    // The message must carry both the path of the save and the system's reason.
    EXPECT_NE(error.find(file.path().string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(SaveFile, RemoveDeletesTheFileOnce) {
    const TempFolder folder;
    const SaveFile file(folder / "game.txt");
    file.write(progress());
    // The result tells whether a file was there to delete; a second call returns false and does
    // not throw.
    EXPECT_TRUE(file.remove());
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.remove());
}

// One way a save can be unreadable. The function puts something at the given path, or nothing at
// all for the missing file.
struct BadFile {
    // Also becomes part of the test's name, so it has to be unique and made of letters and digits.
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
    std::string message; // a part of the error's text, after the path
};

void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

class SaveFileRefusal : public ::testing::TestWithParam<BadFile> {};

TEST_P(SaveFileRefusal, ReadNamesTheFileAndTheReason) {
    const TempFolder folder;
    const SaveFile file(folder / "game.txt");
    GetParam().make(file.path());
    const std::string error = error_of([&] { (void)file.read(); });
    // The text must begin with the path, so that a logged error tells which file was meant.
    EXPECT_EQ(error.rfind("save file " + file.path().string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Save, SaveFileRefusal,
    ::testing::Values(
        BadFile{"Missing", [](const auto&) {}, "does not exist"},
        BadFile{"Empty", [](const auto& path) { write_text(path, ""); }, "the stream is empty"},
        BadFile{"Text", [](const auto& path) { write_text(path, "resume=1"); },
                "not a binary object stream"},
        BadFile{"Folder", [](const auto& path) { std::filesystem::create_directory(path); },
                "is not a regular file"},
        // Opening a pipe for reading would wait for a writer that never comes.
        BadFile{"Pipe", [](const auto& path) { ::mkfifo(path.c_str(), 0600); },
                "is not a regular file"},
        BadFile{"TooLarge",
                [](const auto& path) {
                    std::vector<std::uint8_t> bytes = NrbfWriter::write(SaveData{});
                    // One byte above the limit. The stream at the front is a valid one, so the
                    // size is what has to cause the refusal.
                    bytes.resize(SaveFile::max_size + 1);
                    write_bytes(path, bytes);
                },
                "more than any save"},
        BadFile{"Truncated",
                [](const auto& path) {
                    auto bytes = NrbfWriter::write(SaveData{});
                    // Keeps the first half, so the stream starts correctly and ends in the middle
                    // of its records.
                    bytes.resize(bytes.size() / 2);
                    write_bytes(path, bytes);
                },
                "truncated"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace core::test
