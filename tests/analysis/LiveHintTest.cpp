// The stuck player's hint behind the Walkthrough button where no walkthrough video is offered:
// the next step of the scene's own analysis, on the game as it stands, outlined for a while.

#include "analysis/LiveHint.hpp"

#include "core/StuckHint.hpp"
#include "engine/FocusRing.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "support/FixtureGame.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::PlatformKind;
using testing_support::FixtureGame;

constexpr float kGate = 0.35f; // every button's input gate is open again

// The hint fixture on room 1 with its hint in place, as the running game gives it.
struct HintGame {
    explicit HintGame(PlatformKind platform = PlatformKind::Desktop)
        : g("analysis", "hint_rooms.json", platform) {
        g.game().shared<core::StuckHintSlot>().hint = std::make_unique<analysis::LiveHint>(
            game::game_classes(),
            std::filesystem::path(FW_FIXTURES) / "analysis" / "hint_rooms.json");
        g.start();
        g.play();
        g.harness().run(kGate);
    }
    void press_walkthrough() {
        ASSERT_TRUE(g.harness().tap("inventory/Walkthrough"));
        g.harness().run(kGate);
    }
    [[nodiscard]] std::vector<engine::Node*> pointed_out() {
        return g.game().focus_ring().pointed_out();
    }
    [[nodiscard]] engine::Node* at(const char* path) { return g.node(path); }

    FixtureGame g;
};

TEST(AnalysisLiveHint, APressPointsAtTheNextStepAndASecondOneAtTheStepAfter) {
    HintGame h;
    h.press_walkthrough();
    EXPECT_EQ(h.pointed_out(), std::vector<engine::Node*>{h.at("Bg1/zoom1")});
    EXPECT_TRUE(h.g.log().contains(engine::LogLevel::Info, "hint: Bg1: look at zoom1"));
    const auto& outline = *engine::NodeRef(h.g.game().focus_ring().hint().front())->line();
    EXPECT_TRUE(outline.enabled);

    // The lock's cupboard is in the study: the hint points at the arrow that leads there.
    h.press_walkthrough();
    EXPECT_EQ(h.pointed_out(), std::vector<engine::Node*>{h.at("inventory/right_arw")});
    EXPECT_TRUE(h.g.log().contains(engine::LogLevel::Info, "hint: Bg2: open door1"));

    h.g.harness().run(analysis::LiveHint::kSeconds);
    EXPECT_TRUE(h.pointed_out().empty()) << "the hint is gone after a few seconds";
    EXPECT_FALSE(outline.enabled);
    h.press_walkthrough();
    EXPECT_EQ(h.pointed_out(), std::vector<engine::Node*>{h.at("Bg1/zoom1")})
        << "once the hint is gone a press starts again from the next step";
}

TEST(AnalysisLiveHint, FollowsWhatThePlayerDidAndWhereTheyAre) {
    HintGame h;
    ASSERT_TRUE(h.g.harness().tap("Bg1/zoom1"));
    h.g.harness().run(kGate);
    ASSERT_TRUE(h.g.registry().seen_arr[2]) << "the drawer showed the lock's clue";
    // In the drawer's close-up, the way to the cupboard begins with the close button.
    h.press_walkthrough();
    EXPECT_EQ(h.pointed_out(), std::vector<engine::Node*>{h.at("zoom_container/zoom_close")});
    EXPECT_TRUE(h.g.log().contains(engine::LogLevel::Info, "hint: Bg2: open door1"));

    ASSERT_TRUE(h.g.harness().tap("zoom_container/zoom_close"));
    h.g.harness().run(kGate);
    ASSERT_TRUE(h.g.harness().tap("inventory/right_arw"));
    h.g.harness().run(1);
    ASSERT_EQ(h.g.registry().current_bg, 2);
    h.press_walkthrough();
    EXPECT_EQ(h.pointed_out(), std::vector<engine::Node*>{h.at("Bg2/door1")});
    ASSERT_TRUE(h.g.harness().tap("Bg2/door1"));
    h.g.harness().run(1);
    h.press_walkthrough();
    EXPECT_EQ(h.pointed_out(), std::vector<engine::Node*>{h.at("Bg2/door1/object/zoom2")});
}

// Where the order is free, the hint starts in the room shown: in the study first, the
// cupboard comes before the hall's drawer.
TEST(AnalysisLiveHint, StartsWithWhatLiesInTheRoomShown) {
    HintGame h;
    ASSERT_TRUE(h.g.harness().tap("inventory/right_arw"));
    h.g.harness().run(1);
    ASSERT_EQ(h.g.registry().current_bg, 2);
    h.press_walkthrough();
    EXPECT_EQ(h.pointed_out(), std::vector<engine::Node*>{h.at("Bg2/door1")});
    h.press_walkthrough();
    EXPECT_EQ(h.pointed_out(), std::vector<engine::Node*>{h.at("inventory/left_arw")})
        << "then back to the hall for the clue";
    EXPECT_TRUE(h.g.log().contains(engine::LogLevel::Info, "hint: Bg1: look at zoom1"));
}

TEST(AnalysisLiveHint, OnlyWhereNoWalkthroughVideoIsOfferedAPressGivesAHint) {
    struct Case {
        PlatformKind platform;
        bool hint;
        std::string_view hand_off; // what the press logs instead, on the platforms with a video
    };
    const Case cases[] = {
        {PlatformKind::Desktop, true, ""},
        {PlatformKind::IPhone, true, ""},
        {PlatformKind::Android, false, "ShowRewardedAds"},
        {PlatformKind::WebPlayer, false, "play_web_ad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::to_string(c.platform)));
        HintGame h(c.platform);
        h.press_walkthrough();
        EXPECT_EQ(h.pointed_out().empty(), !c.hint);
        EXPECT_EQ(h.g.log().contains(engine::LogLevel::Info, "hint: Bg1: look at zoom1"), c.hint);
        if (!c.hint) {
            EXPECT_TRUE(h.g.log().contains(c.hand_off));
        }
    }
}

TEST(AnalysisLiveHint, ASceneFileThatCannotBeStudiedGivesAWarningAndNoOutline) {
    HintGame h;
    h.g.game().shared<core::StuckHintSlot>().hint = std::make_unique<analysis::LiveHint>(
        game::game_classes(), std::filesystem::path(FW_FIXTURES) / "analysis" / "missing.json");
    h.press_walkthrough();
    EXPECT_TRUE(h.pointed_out().empty());
    EXPECT_TRUE(h.g.log().contains(engine::LogLevel::Warning, "cannot be studied"));
}

} // namespace
