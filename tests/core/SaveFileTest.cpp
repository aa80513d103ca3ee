#include "core/save/SaveFile.hpp"

#include "SaveSamples.hpp"
#include "SaveTestFiles.hpp"
#include "core/save/NrbfWriter.hpp"
#include "core/save/SaveError.hpp"
#include "core/save/SaveJson.hpp"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace core::test {
namespace {

// A record as a file gives it back: its item array is as long as the list needs.
SaveData progress() {
    SaveData data;
    data.code_arr[3] = true;
    data.inv_arr = {0, 0, 0, 0, 8};
    data.resume = true;
    return as_read_back(data);
}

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
    EXPECT_EQ(read_bytes(file.path()), NrbfWriter::write(progress()));
    EXPECT_EQ(file.read(), progress());
}

TEST(SaveFile, ReplacesTheOldSaveAndLeavesNoTemporaryFile) {
    const TempFolder folder;
    const SaveFile file(folder / "game.txt");
    file.write(SaveData{});
    file.write(progress());
    EXPECT_EQ(file.read(), progress());
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"game.txt"});
}

TEST(SaveFile, ReplacesAStaleTemporaryFileWithoutFollowingIt) {
    const TempFolder folder;
    write_text(folder / "elsewhere.txt", "keep me");
    std::filesystem::create_symlink(folder / "elsewhere.txt", folder / "game.txt.tmp");
    const SaveFile file(folder / "game.txt");
    file.write(progress());
    EXPECT_EQ(file.read(), progress());
    EXPECT_EQ(read_text(folder / "elsewhere.txt"), "keep me");
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"elsewhere.txt", "game.txt"}));
}

TEST(SaveFile, FailedWriteKeepsTheOldSave) {
    const TempFolder folder;
    const SaveFile file(folder / "game.txt");
    file.write(progress());
    // A folder where the temporary file would go cannot be replaced by a file.
    std::filesystem::create_directories(folder / "game.txt.tmp" / "inside");
    EXPECT_NE(error_of([&] { file.write(SaveData{}); }).find("cannot create the temporary file"),
              std::string::npos);
    EXPECT_EQ(file.read(), progress());
}

TEST(SaveFile, FailedRenameLeavesNoTemporaryFile) {
    const TempFolder folder;
    std::filesystem::create_directories(folder / "game.txt" / "inside");
    const SaveFile file(folder / "game.txt");
    EXPECT_NE(error_of([&] { file.write(progress()); }).find("cannot replace the old file"),
              std::string::npos);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"game.txt"});
}

TEST(SaveFile, WriteIntoAMissingFolderSaysSo) {
    const TempFolder folder;
    const SaveFile file(folder / "missing" / "game.txt");
    const std::string error = error_of([&] { file.write(progress()); });
    EXPECT_NE(error.find(file.path().string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(SaveFile, RemoveDeletesTheFileOnce) {
    const TempFolder folder;
    const SaveFile file(folder / "game.txt");
    file.write(progress());
    EXPECT_TRUE(file.remove());
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.remove());
}

struct BadFile {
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
        BadFile{"TooLarge",
                [](const auto& path) {
                    std::vector<std::uint8_t> bytes = NrbfWriter::write(SaveData{});
                    bytes.resize(SaveFile::max_size + 1);
                    write_bytes(path, bytes);
                },
                "more than any save"},
        BadFile{"Truncated",
                [](const auto& path) {
                    auto bytes = NrbfWriter::write(SaveData{});
                    bytes.resize(bytes.size() / 2);
                    write_bytes(path, bytes);
                },
                "truncated"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace core::test
