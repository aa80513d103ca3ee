// Global's use of the save file: an unreadable file is kept aside and the game still reaches
// the title, a game name cannot lead out of the data folder, and the web build syncs the
// browser's storage once per save.

#include "CoreGame.hpp"
#include "core/Menu_Script.hpp"
#include "core/save/NrbfWriter.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace core::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The file start-up uses when the test sets no other `game_name`: the name followed by .txt.
const char* const kSaveName = "brightfold_template_v56.txt";

Bytes valid_stream() {
    return NrbfWriter::write(game_in_progress());
}

// Replaces the first occurrence of `from` with `to` in the stream.
Bytes patched(Bytes bytes, const Bytes& from, const Bytes& to) {
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // Without this, a change in the writer's output would leave the stream unpatched, and the test
    // would run on a valid save.
    if (at == bytes.end())
        throw std::runtime_error("the stream does not hold the bytes to patch");
    // The position is kept as an offset because `erase` invalidates the iterator, and `insert`
    // needs the same place again.
    const auto offset = at - bytes.begin();
    bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(bytes.begin() + offset, to.begin(), to.end());
    return bytes;
}

Bytes ascii(std::string_view text) {
    return {text.begin(), text.end()};
}

// The first flag array (object 3) made 104 entries long, one byte shorter.
Bytes shorter_first_array() {
    Bytes bytes = valid_stream();
    // The search includes the length 105 at index 5, the entry that is then lowered to 104.
    const Bytes head = {15, 3, 0, 0, 0, 105, 0, 0, 0, 1};
    const auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
    if (at == bytes.end())
        throw std::runtime_error("no first flag array in the stream");
    *(at + 5) = 104;
    // One byte after the header goes too, so the array still holds as many entries as it declares
    // and the rest of the stream stays in step. Its length is then the one thing wrong.
    bytes.erase(at + static_cast<std::ptrdiff_t>(head.size()));
    return bytes;
}

// `content` is a function so that the bytes are built inside the test body, where an exception
// from the helpers is reported as a failure of that test.
struct UnreadableCase {
    const char* name;
    std::function<Bytes()> content;
};

class CoreUnreadableSave : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(CoreUnreadableSave, IsKeptAsideAndTheGameStartsAfresh) {
    TempFolder folder;
    const Bytes content = GetParam().content();
    // The file must be there before `start`, which is when the game tries to load it.
    write_bytes(folder / kSaveName, content);

    CoreGame g(folder.path());
    g.start();

    EXPECT_TRUE(g.log().contains(engine::LogLevel::Error, (folder / kSaveName).string()))
        << g.log_text();
    // Copies are numbered from 1, and the folder holds no earlier one.
    const auto aside = folder / (std::string(kSaveName) + ".unreadable-1");
    ASSERT_TRUE(std::filesystem::exists(aside));
    // The copy must match byte for byte, so nothing of the player's file is lost.
    EXPECT_EQ(read_bytes(aside), content);
    EXPECT_EQ(g.registry().progress(), SaveData{});
    EXPECT_EQ(g.save_file().read(), SaveData{}) << "a fresh file takes its place";
    EXPECT_TRUE(g.shown("Title"));
    EXPECT_FALSE(g.shown("Title/Play_Page/Resume"));
}

INSTANTIATE_TEST_SUITE_P(
    Contents, CoreUnreadableSave,
    ::testing::Values(UnreadableCase{"empty", [] { return Bytes{}; }},
                      UnreadableCase{"garbage",
                                     [] { return ascii("not a save at all, just some text"); }},
                      UnreadableCase{"truncated",
                                     [] {
                                         Bytes b = valid_stream();
                                         // Half of a valid stream begins correctly and then breaks
                                         // off, so the reader must notice the missing end.
                                         b.resize(b.size() / 2);
                                         return b;
                                     }},
                      UnreadableCase{"another_record",
                                     [] {
                                         // Both names have the same length, so the stream keeps
                                         // its layout and differs in the record's name alone.
                                         return patched(valid_stream(), ascii("Global+SaveData"),
                                                        ascii("Global+SaveDatX"));
                                     }},
                      UnreadableCase{"shorter_flag_array", shorter_first_array}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreUnreadableSaveAgain, KeepsEveryEarlierCopy) {
    TempFolder folder;
    write_bytes(folder / kSaveName, ascii("first"));
    // Number 1 is taken, so the new copy must go to 2 and leave the older one as it was.
    write_bytes(folder / (std::string(kSaveName) + ".unreadable-1"), ascii("older"));
    CoreGame g(folder.path());
    g.start();
    EXPECT_EQ(read_text(folder / (std::string(kSaveName) + ".unreadable-1")), "older");
    EXPECT_EQ(read_text(folder / (std::string(kSaveName) + ".unreadable-2")), "first");
}

TEST(CoreUnreadableSaveAgain, ANewGameAfterwardsReplacesOnlyTheFreshFile) {
    TempFolder folder;
    write_bytes(folder / kSaveName, ascii("garbage"));
    CoreGame g(folder.path());
    g.start();
    // Gives `ResetData` some progress to clear before the empty record is expected on disk.
    g.registry().obj_arr[4] = true;
    g.global().ResetData();
    EXPECT_EQ(g.save_file().read(), SaveData{});
    EXPECT_EQ(read_text(folder / (std::string(kSaveName) + ".unreadable-1")), "garbage");
}

class CoreGameName : public ::testing::TestWithParam<std::string> {};

TEST_P(CoreGameName, ThatLeavesTheDataFolderIsRefused) {
    TempFolder folder;
    // The data folder sits one level down, so a file written for "../escape" would land in
    // `folder` and be counted below.
    const auto inner = folder / "data";
    std::filesystem::create_directories(inner);
    CoreGame g(inner);
    // The name is set before `start`, which uses it to choose the file.
    g.registry().game_name = GetParam();
    g.start();
    g.flush_saves();

    EXPECT_TRUE(g.log().contains(engine::LogLevel::Error, "game_name")) << g.log_text();
    // A refused name does not stop the game from saving: the default name takes its place.
    EXPECT_TRUE(std::filesystem::exists(inner / kSaveName));
    std::size_t files = 0;
    // Folders are skipped, so the expected 1 is the save under its default name.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "nothing is written anywhere else";
}

INSTANTIATE_TEST_SUITE_P(Names, CoreGameName,
                         ::testing::Values("../escape", "..", "a/b", "/tmp/x", "a\\b", "",
                                           std::string("a\0b", 3)));

TEST(CoreGameName, AnOrdinaryNameNamesTheFile) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.registry().game_name = "fernwick_lodge";
    g.start();
    g.flush_saves();
    // The file takes the name from the registry with .txt added, and no error is logged.
    EXPECT_TRUE(std::filesystem::exists(folder / "fernwick_lodge.txt"));
    EXPECT_FALSE(g.logged_errors()) << g.log_text();
}

// Counts the calls to "SyncFiles" and ignores other calls to the page.
int sync_calls(CoreGame& g) {
    const auto& calls = g.app().page_calls;
    return static_cast<int>(std::count(calls.begin(), calls.end(), "SyncFiles"));
}

TEST(CoreSaveSync, TheWebBuildSyncsOncePerSave) {
    TempFolder folder;
    CoreGame g(folder.path(), platform::PlatformKind::WebPlayer);
    g.start();
    // The folder was empty, so start-up writes a first save and syncs it. Two saves then make 3
    // and the reset makes 4, while loading leaves the count alone.
    EXPECT_EQ(sync_calls(g), 1) << "the fresh file";
    g.global().SaveGame();
    g.global().SaveGame();
    EXPECT_EQ(sync_calls(g), 3);
    g.global().ResetData();
    EXPECT_EQ(sync_calls(g), 4) << "a new game writes its fresh progress";
    g.global().LoadGame();
    EXPECT_EQ(sync_calls(g), 4) << "reading writes nothing";
}

TEST(CoreSaveSync, OtherBuildsNeverCallThePage) {
    // Both kinds write the save straight to the data folder, so neither start-up nor a save may
    // call the page.
    for (auto platform : {platform::PlatformKind::Android, platform::PlatformKind::Desktop}) {
        TempFolder folder;
        CoreGame g(folder.path(), platform);
        g.start();
        g.global().SaveGame();
        EXPECT_EQ(sync_calls(g), 0);
    }
}

TEST(CoreSave, AGrownInventoryKeepsItsCapacityAfterShrinking) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    // Five entries are saved with a capacity of 8. When the list is back to four, the next save
    // must still record 8 and not work it out again from the shorter list.
    g.registry().inv_arr = {0, 0, 0, 0, 5};
    g.global().SaveGame();
    g.registry().inv_arr = {0, 0, 0, 0};
    g.global().SaveGame();
    EXPECT_EQ(g.save_file().read().inv_arr_capacity, 8u) << "the platform's list never shrinks";
}

TEST(CoreSave, LoadReplacesTheProgressButNotTheView) {
    TempFolder folder;
    CoreGame g(folder.path());
    g.start();
    // Writes to the disk without touching the registry, so the progress compared below can only
    // have come from `LoadGame`. `save_file` flushes first, so no queued save lands on top of it.
    g.save_file().write(game_in_progress());
    // The current view is not part of the saved progress, so this value must survive the load.
    g.registry().current_bg = 3;
    g.global().LoadGame();
    EXPECT_EQ(g.registry().progress(), game_in_progress());
    EXPECT_EQ(g.registry().current_bg, 3);
}

} // namespace
} // namespace core::test
