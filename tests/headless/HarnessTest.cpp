// Without a data folder of its own, a harness plays in a fresh one: never the shared
// temporary folder (where another run's save would be read), never another harness's, and
// gone with the harness.

#include "backends/headless/Harness.hpp"

#include "engine/ClassRegistry.hpp"
#include "support/TestFolder.hpp"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

TEST(HeadlessHarness, PlaysInAFreshDataFolderOfItsOwnByDefault) {
    const engine::ClassRegistry classes;
    std::filesystem::path first_folder;
    {
        headless::Harness first(classes);
        headless::Harness second(classes);
        first_folder = first.app().data_folder();
        EXPECT_NE(first_folder, std::filesystem::temp_directory_path());
        EXPECT_NE(first_folder, second.app().data_folder());
        ASSERT_TRUE(std::filesystem::is_directory(first_folder));
        EXPECT_TRUE(std::filesystem::is_empty(first_folder));
        EXPECT_EQ(first.data_folder(), first_folder);
    }
    EXPECT_FALSE(std::filesystem::exists(first_folder));
}

TEST(HeadlessHarness, KeepsAFolderItWasGiven) {
    const engine::ClassRegistry classes;
    const auto given = testing_support::fresh_test_folder();
    { headless::Harness h(classes, {given}); }
    EXPECT_TRUE(std::filesystem::is_directory(given));
    std::filesystem::remove_all(given);
}

} // namespace
