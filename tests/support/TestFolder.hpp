#pragma once

// A fresh, empty folder of the running test's own, named after the test, the process and a
// count: ctest runs tests side by side, two build folders may run their suites at once, and a
// test may start several games, whose saves are still being written while the next one starts.

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testing_support {

inline std::filesystem::path fresh_test_folder(const std::string& prefix = "fw") {
    static std::atomic<unsigned> count{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "_" +
                       (info ? std::string(info->test_suite_name()) + "_" + info->name() : "none") +
                       "_" + std::to_string(getpid()) + "_" + std::to_string(++count);
    for (char& c : name)
        if (c == '/')
            c = '_';
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace testing_support
