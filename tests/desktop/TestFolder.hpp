#pragma once

// A fresh folder of the running test's own: ctest runs the tests side by side.

#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace desktop_test {

inline std::filesystem::path test_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("fw_") + info->test_suite_name() + "_" + info->name() + "_" +
                       std::to_string(getpid());
    for (char& c : name)
        if (c == '/')
            c = '_';
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace desktop_test
