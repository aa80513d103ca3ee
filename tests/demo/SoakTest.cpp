// Random play over the shipped scene, a short seeded run (`./run soak SECONDS` plays longer):
// no error logged, input never stuck, tweens and delayed calls bounded, and every puzzle left
// unsolved still takes its known solution afterwards.

#include "app/Soak.hpp"

#include "support/TestFolder.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DemoSoak, RandomPlayBreaksNoPuzzleLocksNoInputAndLeaksNoTweens) {
    app::SoakOptions options;
    options.seed = 12;
    options.steps = 1200;
    options.steps_per_launch = 400;
    options.data_folder = testing_support::fresh_test_folder("fw_demo_soak");
    const app::SoakReport report = app::run_soak(options);
    EXPECT_TRUE(report.passed()) << report.summary();
    EXPECT_EQ(report.steps, 1200) << report.summary();
    EXPECT_GE(report.launches, 3) << "the app is started again on its save";
    EXPECT_GE(report.solutions_checked, 5) << report.summary();
}

} // namespace
