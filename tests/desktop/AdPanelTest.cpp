/*
 * Drives an advertisement panel and a simulated advertisement screen through drawing, clicks and
 * keys, with no real network. The screen holds the state (a banner, an open panel, its countdown),
 * and the panel object reads it afresh at each call. Tests therefore change the screen first and
 * then look at a drawn pixel, at whether the input was taken, or at the result passed to the
 * callback. Closing through the panel object is what ends the advertisement and fires that
 * callback.
 */
#ifdef FW_HAS_DESKTOP

// The window's advertisement panel on a software renderer: what it draws, and which clicks
// it takes from the game.

#include "backends/desktop/AdPanel.hpp"

#include "backends/desktop/FrameCapture.hpp"
#include "backends/desktop/Texts.hpp"
#include "desktop/SoftwareWindow.hpp"
#include "engine/Log.hpp"
#include "platform/SimulatedAdScreen.hpp"

#include <optional>

#include <SDL.h>
#include <gtest/gtest.h>

namespace desktop {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class AdPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on to draw with a
        // null renderer.
        ASSERT_NE(renderer_, nullptr) << window_.error();
        SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
        texts_ = std::make_unique<Texts>(renderer_, kTestFont, log_);
        panel_ = std::make_unique<AdPanel>(renderer_, *texts_);
    }
    // The colour at a point of a freshly drawn black frame with the panel over it.
    SDL_Color drawn_at(int x, int y) {
        // Clearing to black first means that any colour read back comes from the panel or the
        // banner, not from an earlier call.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        panel_->draw(&screen_, kWidth, kHeight);
        SDL_Surface* frame = FrameCapture::read_frame(renderer_);
        SDL_Color colour{};
        if (frame) {
            // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width
            // times four.
            const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
            const Uint32 pixel = *reinterpret_cast<const Uint32*>(row + x * 4);
            SDL_GetRGB(pixel, frame->format, &colour.r, &colour.g, &colour.b);
            SDL_FreeSurface(frame);
        }
        return colour;
    }
    void open_rewarded() {
        screen_.open({0, "primary network", "rewarded", 5, true},
                     platform::AdNetworkBehaviour::Watch::Complete,
                     [this](bool watched) { watched_ = watched; });
    }

    engine::Log log_;
    platform::SimulatedAdScreen screen_{/*closes_itself=*/false};
    // Before everything that draws with its renderer, so that it goes after them.
    SoftwareWindow window_{kWidth, kHeight};
    // Initialised from the window, so it has to stay declared after it: members are set up in the
    // order of declaration.
    SDL_Renderer* renderer_ = window_.renderer();
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<AdPanel> panel_;
    // Empty until the callback runs, which keeps "not answered yet" apart from "answered: not
    // watched".
    std::optional<bool> watched_;
};

TEST_F(AdPanelTest, CoversTheGameWithACloseButtonAndShowsTheBannerStrip) {
    EXPECT_EQ(drawn_at(640, 360).r, 0) << "nothing is drawn without an advertisement";
    screen_.show_banner({"primary network", 0, 0});
    EXPECT_GT(drawn_at(20, 20).b, 100) << "the banner strip at the top-left";
    EXPECT_EQ(drawn_at(640, 360).b, 0);
    open_rewarded();
    // A point near the bottom-left corner, far from the banner and the button. Blue must lie
    // between 1 and 59: above zero proves that something was drawn over the black, below 60 that
    // it is dark.
    const SDL_Color under = drawn_at(10, kHeight - 10);
    EXPECT_GT(under.b, 0);
    EXPECT_LT(under.b, 60) << "a dark panel over the whole game";
    const SDL_Color close = drawn_at(kWidth - 115, 45);
    EXPECT_EQ(close.r, 200);
}

TEST_F(AdPanelTest, TakesEveryClickWhileUpAndCloseEndsItEarly) {
    EXPECT_FALSE(panel_->click(&screen_, 640, 360, kWidth)) << "no panel: the game's click";
    open_rewarded();
    EXPECT_TRUE(panel_->click(&screen_, 640, 360, kWidth));
    EXPECT_TRUE(screen_.panel()) << "only the close button closes it";
    // The signature stands for what the panel looks like, so a second passing must change it, or
    // the countdown on screen would stand still.
    const std::uint64_t counting = AdPanel::signature(&screen_);
    screen_.advance(1);
    EXPECT_NE(AdPanel::signature(&screen_), counting) << "the countdown is redrawn";
    EXPECT_TRUE(panel_->click(&screen_, kWidth - 80, 80, kWidth));
    EXPECT_FALSE(screen_.panel());
    // Has to be fatal, since the next line reads the optional and doing so while it is empty is
    // undefined.
    ASSERT_TRUE(watched_.has_value());
    EXPECT_FALSE(*watched_) << "closed before its countdown ended";
}

TEST_F(AdPanelTest, TakesEveryKeyWhileUpAndEnterSpaceOrEscapeCloseIt) {
    using engine::Key;
    EXPECT_FALSE(AdPanel::key(&screen_, Key::Enter)) << "no panel: the game's key";
    for (Key closing : {Key::Enter, Key::Space, Key::Escape}) {
        // Opened anew in each round, because the closing key of the round before has ended the
        // panel.
        open_rewarded();
        EXPECT_TRUE(AdPanel::key(&screen_, Key::Tab)) << "the ring does not move under it";
        EXPECT_TRUE(screen_.panel());
        EXPECT_TRUE(AdPanel::key(&screen_, closing));
        EXPECT_FALSE(screen_.panel()) << static_cast<int>(closing);
    }
}

} // namespace
} // namespace desktop

#endif
