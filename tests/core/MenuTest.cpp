// The in-game menu, tapped as a player taps it: the slide in and out, the gates, the two
// sound switches and the walkthrough.

#include "CoreGame.hpp"
#include "core/Menu_Script.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace core::test {
namespace {

using platform::PlatformKind;

// The 0.3 s gate of a handled tap, and one frame more so its delayed calls have run.
constexpr float kGate = 0.3f + 1.0f / 60;

// Starts a fresh game in its own folder for each test. Tests tap buttons by their name under Menu
// and read the result from the registry, the scene nodes and the log. Time passes only when the
// harness runs frames, so checks placed straight after a tap see the state before any slide has
// moved.
class CoreMenu : public ::testing::Test {
  protected:
    explicit CoreMenu(PlatformKind platform = PlatformKind::Desktop) : g(folder.path(), platform) {
        g.start();
    }

    // The assertion leaves only this helper when a tap fails; the calling test is marked as failed
    // but goes on.
    void tap(const char* button) { ASSERT_TRUE(g.harness().tap(std::string("Menu/") + button)); }
    // Waits out the gate, so the next tap in a test is handled and not dropped.
    void open_menu() {
        tap("setting_btn");
        g.harness().run(kGate);
    }
    engine::AudioSource& music() { return *g.node("AudioManager/Bg_snd").audio(); }
    // The horizontal position tells the two ends of the slide apart: 256 when open, 639 when
    // closed.
    [[nodiscard]] float menu_x() { return g.node("Menu").local_position().x; }

    // Declared before the game because members are built in this order: the game needs the
    // folder's path, and it is destroyed before the folder is.
    TempFolder folder;
    CoreGame g;
};

TEST_F(CoreMenu, OpensWithASlideAndBlocksInputForTheSlide) {
    tap("setting_btn");
    EXPECT_TRUE(g.log().contains(engine::LogLevel::Info, "click_funTrue"));
    EXPECT_EQ(g.node("AudioManager/Clk_snd").audio()->play_count, 1);
    EXPECT_TRUE(g.registry().menu_open);
    // Input is locked by the tap itself, before any frame has run, and is released once the gate
    // has passed.
    EXPECT_FALSE(g.registry().mouse_enabled);
    EXPECT_FALSE(g.shown("Menu/setting_btn/on"));
    EXPECT_TRUE(g.shown("Menu/setting_btn/close"));
    for (const char* button : {"Walkthrough", "sfx_sound", "bg_sound"})
        EXPECT_TRUE(g.shown(std::string("Menu/") + button)) << button;

    g.harness().run(kGate);
    EXPECT_FLOAT_EQ(menu_x(), 256);
    EXPECT_TRUE(g.registry().mouse_enabled);
}

TEST_F(CoreMenu, ClosesAfterItsSlideAndStaysBlockingUntilThen) {
    open_menu();
    tap("setting_btn");
    EXPECT_TRUE(g.shown("Menu/setting_btn/on"));
    EXPECT_FALSE(g.shown("Menu/setting_btn/close"));
    // The button's picture changes at once, but menu_open and the three buttons keep their state
    // until the slide has ended.
    EXPECT_TRUE(g.registry().menu_open) << "still open while it slides out";
    EXPECT_TRUE(g.shown("Menu/sfx_sound"));

    g.harness().run(kGate);
    EXPECT_FALSE(g.registry().menu_open);
    EXPECT_FLOAT_EQ(menu_x(), 639);
    for (const char* button : {"Walkthrough", "sfx_sound", "bg_sound"})
        EXPECT_FALSE(g.shown(std::string("Menu/") + button)) << button;
}

TEST_F(CoreMenu, TapsWithinTheGateAreIgnored) {
    tap("setting_btn");
    // No frame runs between the two taps, so the second meets the locked gate: the switch keeps
    // its value and the log records the refusal.
    tap("sfx_sound");
    EXPECT_TRUE(g.registry().vfx_sound);
    EXPECT_TRUE(g.log().contains("click_funFalse"));
    g.harness().run(kGate);
    tap("sfx_sound");
    EXPECT_FALSE(g.registry().vfx_sound);
}

// Input locked between a press and its release (by another tap, say) drops the press; the
// menu still opens at the next tap.
TEST_F(CoreMenu, APressOverlappedByALockedGateDoesNotJamTheMenu) {
    ASSERT_TRUE(g.harness().press("Menu/setting_btn"));
    // Locks the input by hand between press and release, as another handled tap would.
    g.registry().mouse_enabled = false;
    ASSERT_TRUE(g.harness().release("Menu/setting_btn"));
    EXPECT_FALSE(g.registry().menu_open);
    // The dropped press must leave no trace in this shared counter, and the tap below must then
    // open the menu.
    EXPECT_EQ(g.game().shared<MenuShared>().clk_enab, 0);
    g.registry().mouse_enabled = true;
    tap("setting_btn");
    EXPECT_TRUE(g.registry().menu_open);
}

TEST_F(CoreMenu, TheMusicSwitchStopsAndRestartsTheMusic) {
    g.global().Play_Sound("Bg_snd");
    open_menu();
    tap("bg_sound");
    EXPECT_FALSE(music().playing);
    EXPECT_TRUE(g.shown("Menu/bg_sound/off"));
    EXPECT_FALSE(g.shown("Menu/bg_sound/on"));

    // Without this wait the second tap would fall inside the first one's gate and the music would
    // stay off.
    g.harness().run(kGate);
    tap("bg_sound");
    EXPECT_TRUE(music().playing);
    // The first play is the direct Play_Sound call at the top, the second comes from switching the
    // music back on.
    EXPECT_EQ(music().play_count, 2) << "from the beginning";
    EXPECT_FALSE(g.shown("Menu/bg_sound/off"));
    EXPECT_TRUE(g.shown("Menu/bg_sound/on"));
}

// The HUD's audio pause keeps everything silent; the music switched on meanwhile must be
// heard once the pause is lifted, as its switch says.
TEST_F(CoreMenu, TheMusicSwitchedOnUnderTheAudioPausePlaysOnceThePauseIsLifted) {
    g.global().Play_Sound("Bg_snd");
    open_menu();
    tap("bg_sound");
    g.harness().run(kGate);
    // The pause begins while the music is switched off, so the switch-on below happens entirely
    // under it.
    g.game().set_audio_paused(true);
    tap("bg_sound");
    EXPECT_TRUE(g.shown("Menu/bg_sound/on"));
    g.global().Play_Sound("Clk_snd");
    // The single counted click is the one from opening the menu. The call just above adds nothing,
    // and neither do the taps on the music switch.
    EXPECT_EQ(g.node("AudioManager/Clk_snd").audio()->play_count, 1) << "effects obey the pause";
    g.game().set_audio_paused(false);
    EXPECT_TRUE(music().playing);
}

TEST_F(CoreMenu, TheEffectsSwitchSilencesAllButTheMusic) {
    open_menu();
    tap("sfx_sound");
    EXPECT_FALSE(g.registry().vfx_sound);
    EXPECT_TRUE(g.shown("Menu/sfx_sound/off"));
    EXPECT_FALSE(g.shown("Menu/sfx_sound/on"));
    // Taken after the switch is off, so the comparison below measures only the explicit call that
    // follows.
    const int clicks = g.node("AudioManager/Clk_snd").audio()->play_count;
    g.global().Play_Sound("Clk_snd");
    g.global().Play_Sound("Bg_snd");
    EXPECT_EQ(g.node("AudioManager/Clk_snd").audio()->play_count, clicks);
    EXPECT_TRUE(music().playing);

    g.harness().run(kGate);
    tap("sfx_sound");
    EXPECT_TRUE(g.registry().vfx_sound);
    EXPECT_TRUE(g.shown("Menu/sfx_sound/on"));
}

TEST_F(CoreMenu, WalkthroughOffersTheRewardedAdAndSpringsBack) {
    open_menu();
    // The scale is read before the tap, since the tap animates it; the last check compares against
    // this value.
    const engine::Vec3 rest = g.node("Menu/Walkthrough").local_scale();
    tap("Walkthrough");
    // The rewarded walkthrough is Android's: on the desktop nothing opens.
    EXPECT_TRUE(g.app().opened_urls.empty());
    EXPECT_TRUE(g.dialogs().shown().empty());
    EXPECT_TRUE(g.app().page_scripts.empty());
    // The button must be back at its resting scale within 0.2 s, which is sooner than the 0.3 s
    // gate ends.
    g.harness().run(0.2f);
    EXPECT_EQ(g.node("Menu/Walkthrough").local_scale(), rest);
}

TEST_F(CoreMenu, AStraySwitchShownWithTheMenuClosedDoesNotJamTheMenu) {
    // Shows a switch that normally appears only with the open menu, to bring about a tap in a
    // state the menu does not expect.
    g.node("Menu/sfx_sound").set_active(true);
    tap("sfx_sound");
    EXPECT_TRUE(g.registry().vfx_sound);
    // A tap that is ignored must not lock the input either. If it did, the next tap on the
    // settings button would be lost.
    EXPECT_TRUE(g.registry().mouse_enabled);
    tap("setting_btn");
    EXPECT_TRUE(g.registry().menu_open);
}

// The same fixture on the web player, where links become page scripts and saves show up as page
// calls.
class CoreWebMenu : public CoreMenu {
  protected:
    CoreWebMenu() : CoreMenu(PlatformKind::WebPlayer) {}
    // Counts the SyncFiles calls recorded so far. The list only grows during a test, so tests
    // compare against an earlier count.
    int syncs() {
        const auto& calls = g.app().page_calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), "SyncFiles"));
    }
};

TEST_F(CoreWebMenu, WalkthroughOpensThePageWithoutAnAdvertisement) {
    open_menu();
    tap("Walkthrough");
    ASSERT_EQ(g.app().page_scripts.size(), 1u);
    EXPECT_EQ(g.app().page_scripts[0],
              R"(window.open("https://walkthrough.example/fernwick?from=menu", "_blank");)");
    EXPECT_FALSE(g.log().contains("play_web_ad"));
    EXPECT_FALSE(g.log().contains("ShowRewardedAds"));
}

TEST_F(CoreWebMenu, EveryHandledTapSavesOnce) {
    // Start-up may sync as well, so the count is taken as a baseline after the game has started.
    const int at_start = syncs();
    open_menu();
    EXPECT_EQ(syncs(), at_start + 1);
    tap("sfx_sound");
    tap("bg_sound"); // inside the gate: not handled
    // Two handled taps make two syncs, one for opening the menu and one for the effects switch.
    // The music tap comes in the same gate and adds none.
    EXPECT_EQ(syncs(), at_start + 2);
}

TEST_F(CoreWebMenu, AnAddressCannotBreakOutOfTheScript) {
    g.global().walkthrough = "https://x.example/\"); alert(1); //\\\n</script>";
    open_menu();
    tap("Walkthrough");
    ASSERT_EQ(g.app().page_scripts.size(), 1u);
    EXPECT_EQ(
        g.app().page_scripts[0],
        R"(window.open("https://x.example/\"); alert(1); //\\\u000a\u003c/script\u003e", "_blank");)");
}

} // namespace
} // namespace core::test
