/*
 * Exercises MyScreenShot against a simulated capture service, plus the capture made from the
 * title. Capturing takes two steps: Capture() starts a request, and finish() on the simulation
 * delivers the picture, at which point the scale factor in the registry and the preview are
 * updated. Between the two a test can ask again, destroy the component or check that nothing has
 * changed yet.
 */
#include "AdsGame.hpp"
#include "ads/MyScreenShot.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <gtest/gtest.h>

namespace ads::test {
namespace {

// The expected scale is container height divided by capture height: 540 / 1080 = 0.5, 540 / 720 =
// 0.75 and 1080 / 540 = 2, so small captures are enlarged too. The width plays no part and stays
// at 1920.
struct FitCase {
    int capture_height;
    float container_height;
    float scale;
};

class CaptureFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(CaptureFit, TheCaptureIsFittedToTheContainersHeight) {
    AdsGame g;
    g.node("ScreenShot/frame").image()->size.y = GetParam().container_height;
    g.start();
    g.capture().set_size(1920, GetParam().capture_height);
    g.component<MyScreenShot>("ScreenShot").Capture();
    ASSERT_TRUE(g.capture().finish());
    EXPECT_FLOAT_EQ(g.registry().ss_scale, GetParam().scale);
    engine::NodeRef preview = g.node("ScreenShot/preview");
    EXPECT_FLOAT_EQ(preview.local_scale().x, GetParam().scale);
    EXPECT_FLOAT_EQ(preview.local_scale().z, GetParam().scale);
    EXPECT_EQ(preview.raw_image()->picture, platform::SimulatedScreenCapture::kPicture);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CaptureFit,
                         ::testing::Values(FitCase{1080, 540, 0.5f}, FitCase{720, 540, 0.75f},
                                           FitCase{540, 1080, 2.0f}));

TEST(CaptureFitDefault, TheFactorIsOneBeforeTheFirstCapture) {
    AdsGame g;
    g.start();
    g.component<MyScreenShot>("ScreenShot").Capture();
    // finish() is never called here, so a pending capture must leave the factor at its starting
    // value.
    EXPECT_FLOAT_EQ(g.registry().ss_scale, 1.0f);
}

TEST(CaptureEveryFrame, AskingEveryFrameKeepsOneCaptureInFlight) {
    AdsGame g;
    g.start();
    auto& shot = g.component<MyScreenShot>("ScreenShot");
    for (int frame = 0; frame < 10; ++frame) {
        shot.Capture();
        g.harness().frame();
    }
    // Ten calls over ten frames lead to one request, because the first is still in flight. Once it
    // finishes, the next call starts the second capture.
    EXPECT_EQ(g.capture().captures_started(), 1);
    EXPECT_EQ(g.capture().requests(), 1);
    ASSERT_TRUE(g.capture().finish());
    EXPECT_FALSE(shot.capture_in_flight());
    shot.Capture();
    EXPECT_EQ(g.capture().captures_started(), 2);
}

TEST(CaptureBad, ACaptureWithoutHeightIsRefusedAndTheFactorKept) {
    AdsGame g;
    g.start();
    // A height of zero cannot be used as a divisor, so the picture has to be refused before the
    // factor is computed.
    g.capture().set_size(0, 0);
    auto& shot = g.component<MyScreenShot>("ScreenShot");
    shot.Capture();
    ASSERT_TRUE(g.capture().finish());
    EXPECT_FLOAT_EQ(g.registry().ss_scale, 1.0f);
    EXPECT_TRUE(g.logged(engine::LogLevel::Error, "has no height"));
    shot.Capture();
    EXPECT_TRUE(shot.capture_in_flight()) << "a refused capture must not stop the next one";
}

TEST(CaptureGone, ACaptureFinishingAfterTheComponentIsDestroyedIsDropped) {
    AdsGame g;
    g.start();
    g.component<MyScreenShot>("ScreenShot").Capture();
    // The component goes while its capture is pending. The late result must neither reach it nor
    // change the shared factor, which outlives it in the registry.
    g.game().destroy(g.node("ScreenShot"));
    g.harness().frame();
    ASSERT_TRUE(g.capture().finish());
    EXPECT_FLOAT_EQ(g.registry().ss_scale, 1.0f);
}

TEST(CaptureWithoutService, APlatformThatCapturesNothingIsWarnedAbout) {
    AdsGame g;
    g.game().services().screen_capture.reset();
    g.start();
    g.component<MyScreenShot>("ScreenShot").Capture();
    g.call("ScreenShot", "MyScreenShot", "OnSaveCallback");
    EXPECT_TRUE(g.logged(engine::LogLevel::Warning, "this platform captures no screen"));
}

TEST(CaptureExport, SavingExportsThroughTheCaptureService) {
    AdsGame g;
    g.start();
    g.call("ScreenShot", "MyScreenShot", "OnSaveCallback");
    g.call("ScreenShot", "MyScreenShot", "OnDiscardCallback");
    // Save and discard are both called, so a count of one also shows that discarding exports
    // nothing.
    EXPECT_EQ(g.capture().exports(), 1);
}

TEST(TitleCapture, MouseDownOnTheTitleWritesACaptureNamedSomeLevel) {
    AdsGame g;
    g.start();
    g.call("Title", "Title", "MouseDown");
    EXPECT_EQ(g.capture().files, std::vector<std::string>{"SomeLevel"});
}

} // namespace
} // namespace ads::test
