// The HUD and scene buttons: press feedback, the shared double-tap guard, the dispatch on the
// button's name, closing the close-up and inner views, and the number lock's keys.

#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "interaction/Click_fun.hpp"
#include "puzzles/NumberLock.hpp"
#include "support/RoomsGame.hpp"

#include <filesystem>

#include <gtest/gtest.h>

namespace interaction::test {
namespace {

using engine::LogLevel;
using navigation::test::FixtureGame;
using navigation::test::kGateTime;
using navigation::test::near;
using navigation::test::play_rooms;

TEST(InteractionClickFun, SecondButtonIsRefusedUntilAFifthOfASecondAfterTheFirstRelease) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().tap("inventory/share"));
    EXPECT_EQ(g.plays("Clk_snd"), 1);
    EXPECT_FALSE(g.registry().mouse_enabled);

    // The harness reports the tap as delivered even though the button refuses it, so the refusal
    // has to be read from the audio state and not from the return value.
    ASSERT_TRUE(g.harness().tap("inventory/sound"));
    EXPECT_FALSE(g.game().audio_paused()) << "refused while the first tap's cycle runs";
    g.harness().run(0.1f);
    // Tried again partway through the wait: time has passed, but not enough, so the button still
    // does nothing.
    ASSERT_TRUE(g.harness().tap("inventory/sound"));
    EXPECT_FALSE(g.game().audio_paused());

    g.harness().run(kGateTime);
    EXPECT_TRUE(g.registry().mouse_enabled);
    // Two gates must both be open before the next button is taken: the registry's mouse flag and
    // this counter, which all buttons share and which is 1 while a press is held.
    EXPECT_EQ(g.game().shared<Click_funShared>().clk_enable, 0);
    ASSERT_TRUE(g.harness().tap("inventory/sound"));
    EXPECT_TRUE(g.game().audio_paused());
}

TEST(InteractionClickFun, AReleaseOffTheButtonActsOnNothingAndFreesTheGate) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    g.harness().run(kGateTime);
    // Noted before the press, because pressing shrinks the button and the end of the test wants
    // the original size back.
    const engine::Vec3 scale = g.node("inventory/sound").local_scale();
    ASSERT_TRUE(g.harness().press("inventory/sound"));
    g.harness().move_at({-1000, -1000});
    g.harness().release_at({-1000, -1000});
    EXPECT_FALSE(g.game().audio_paused());
    // Checked without letting any time pass. A release off the button skips the wait that follows
    // an accepted one, so both gates are open at once.
    EXPECT_TRUE(g.registry().mouse_enabled);
    EXPECT_EQ(g.game().shared<Click_funShared>().clk_enable, 0);
    // Leaves time for the scale to grow back after the abandoned press.
    g.harness().run(0.15f);
    EXPECT_TRUE(near(g.node("inventory/sound").local_scale(), scale));
    ASSERT_TRUE(g.harness().tap("inventory/share"));
    // One sound in the whole test: the abandoned press made none, and the tap on the other button
    // made this one.
    EXPECT_EQ(g.plays("Clk_snd"), 1) << "the next button is taken at once";
}

// Input locked between a press and its release (by another tap, say) drops the press: no
// action, and the buttons' shared gate opens again instead of staying shut all run.
TEST(InteractionClickFun, APressOverlappedByALockedGateDoesNotJamEveryButton) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    g.harness().run(kGateTime);
    ASSERT_TRUE(g.harness().press("inventory/sound"));
    // Set by hand in place of another tap, so that the release below arrives while input is
    // locked.
    g.registry().mouse_enabled = false;
    ASSERT_TRUE(g.harness().release("inventory/sound"));
    EXPECT_FALSE(g.game().audio_paused());
    EXPECT_EQ(g.game().shared<Click_funShared>().clk_enable, 0);

    // Lifts the lock again. The tap that follows would be refused if the dropped press had kept
    // the shared counter at 1.
    g.registry().mouse_enabled = true;
    ASSERT_TRUE(g.harness().tap("inventory/sound"));
    EXPECT_TRUE(g.game().audio_paused());
}

TEST(InteractionClickFun, AcceptedReleaseSavesAndOpensTheGatesLater) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    const std::filesystem::path save = g.global().save_file().path();
    // Writes out whatever is already waiting before the file is removed. A leftover save could
    // otherwise bring the file back later, and the test would pass without the tap having saved
    // anything.
    g.flush_saves();
    std::filesystem::remove(save);
    g.node("blur_mc").set_active(true);
    ASSERT_TRUE(g.harness().tap("inventory/share"));
    g.flush_saves();
    EXPECT_TRUE(std::filesystem::exists(save));
    // The blur is still up straight after the tap; it goes away together with the lock on input,
    // once the gate time has run.
    EXPECT_TRUE(g.shown("blur_mc"));
    g.harness().run(kGateTime);
    EXPECT_FALSE(g.shown("blur_mc"));
    EXPECT_TRUE(g.registry().mouse_enabled);
}

TEST(InteractionClickFun, PressRefusedWhileTheMenuIsOpenStillShowsTheGlow) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    g.registry().popup_loaded = true;
    // The popup button appears in the frame after popup_loaded is set, so it cannot be pressed
    // before this.
    g.harness().frame();
    ASSERT_TRUE(g.shown("inventory/pop_up_btn"));
    g.registry().menu_open = true;

    ASSERT_TRUE(g.harness().press("inventory/pop_up_btn"));
    EXPECT_TRUE(g.shown("inventory/pop_up_btn/glow"));
    // A refused press shows the glow but does not take the shared gate, so there is nothing for
    // its release to give back. The release still has to clear the glow.
    EXPECT_EQ(g.game().shared<Click_funShared>().clk_enable, 0);
    ASSERT_TRUE(g.harness().release("inventory/pop_up_btn"));
    EXPECT_FALSE(g.shown("inventory/pop_up_btn/glow"));
    EXPECT_TRUE(g.registry().mouse_enabled);
    // The log is where an opened popup would show up; its absence proves that the release did not
    // act either.
    EXPECT_FALSE(g.log().contains("popup_open"));
}

TEST(InteractionClickFun, PressFeedbackByButton) {
    struct Case {
        const char* button;
        engine::Vec3 pressed;
        engine::Vec3 released;
    };
    // A press shrinks a button to nine tenths of its own scale, not to a fixed size: 2 goes to 1.8
    // and 1 to 0.9. The two panel arrows keep their size, so they expect 1 both times.
    const Case cases[] = {
        {"inventory/share", {1.8f, 1.8f, 1}, {2, 2, 1}},
        {"inventory/pop_up_btn", {0.9f, 0.9f, 1}, {1, 1, 1}},
        {"inventory/ipanel_up", {1, 1, 1}, {1, 1, 1}},
        {"inventory/ipanel_down", {1, 1, 1}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new game for every row, so that the gate closed by one button's release cannot refuse
        // the press of the next.
        FixtureGame g("navigation", "rooms.json");
        play_rooms(g);
        g.registry().popup_loaded = true;
        g.harness().frame();
        ASSERT_TRUE(g.harness().press(c.button));
        // Lets the change of scale play out before it is measured; the same wait follows the
        // release.
        g.harness().run(0.1f);
        EXPECT_TRUE(near(g.node(c.button).local_scale(), c.pressed));
        ASSERT_TRUE(g.harness().release(c.button));
        g.harness().run(0.1f);
        EXPECT_TRUE(near(g.node(c.button).local_scale(), c.released));
    }
}

TEST(InteractionClickFun, PopupButtonOpensTheGamesPopup) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    g.registry().popup_loaded = true;
    g.harness().frame();
    ASSERT_TRUE(g.harness().tap("inventory/pop_up_btn"));
    // Long enough for the popup to finish its slide and come to rest at 0.
    g.harness().run(0.6f);
    EXPECT_FLOAT_EQ(g.node("Game_Popup").local_position().y, 0) << "slid in over the room";
    EXPECT_FALSE(g.shown("Bg1"));
    EXPECT_EQ(g.plays("Clk_snd"), 1);
}

TEST(InteractionClickFun, LinksOpenByThePlatformsOwnWay) {
    struct Case {
        platform::PlatformKind platform;
        const char* button;
        const char* address;
        // In the web player the link is opened by a script run in the page; on the desktop it goes
        // to the system as an address. Each row checks that the other way was left unused.
        bool in_page;
    };
    const Case cases[] = {
        {platform::PlatformKind::Desktop, "inventory/Web_logo", "https://vellgames.example/",
         false},
        {platform::PlatformKind::WebPlayer, "inventory/Web_logo", "https://vellgames.example/",
         true},
        {platform::PlatformKind::Desktop, "inventory/Android_link",
         "https://store.example/fernwick", false},
        {platform::PlatformKind::WebPlayer, "inventory/Android_link",
         "https://store.example/fernwick", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on " + std::string(platform::to_string(c.platform)));
        FixtureGame g("navigation", "rooms.json", c.platform);
        play_rooms(g);
        ASSERT_TRUE(g.harness().tap(c.button));
        const auto& app = g.app();
        if (c.in_page) {
            ASSERT_EQ(app.page_scripts.size(), 1u);
            // Looks for the address and the call separately, so the rest of the script's wording
            // is free to change.
            EXPECT_NE(app.page_scripts[0].find(c.address), std::string::npos);
            EXPECT_NE(app.page_scripts[0].find("window.open("), std::string::npos);
            EXPECT_TRUE(app.opened_urls.empty());
        } else {
            EXPECT_EQ(app.opened_urls, (std::vector<std::string>{c.address}));
            EXPECT_TRUE(app.page_scripts.empty());
        }
    }
}

TEST(InteractionClickFun, WalkthroughFollowsThePlatform) {
    struct Case {
        platform::PlatformKind platform;
        std::string_view advertisement; // the hand-off Global logs, empty for none
        bool opens_page;
    };
    const Case cases[] = {
        {platform::PlatformKind::WebPlayer, "play_web_ad", true},
        {platform::PlatformKind::Android, "ShowRewardedAds", false},
        {platform::PlatformKind::Desktop, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::to_string(c.platform)));
        FixtureGame g("navigation", "rooms.json", c.platform);
        play_rooms(g);
        // Scripts may have run before the tap, so only a growth of this list counts as the
        // button's doing.
        const std::size_t scripts_before = g.app().page_scripts.size();
        ASSERT_TRUE(g.harness().tap("inventory/Walkthrough"));
        // Both names are checked on every platform: the expected one must be in the log and the
        // other must not. The desktop row is empty and matches neither, so there both must be
        // absent.
        for (const std::string_view advertisement : {"play_web_ad", "ShowRewardedAds"})
            EXPECT_EQ(g.log().contains(advertisement), advertisement == c.advertisement)
                << advertisement;
        const auto& scripts = g.app().page_scripts;
        // Only the last script is searched, so opening the page has to be the final thing the
        // button does in the web player.
        const bool opened =
            scripts.size() > scripts_before &&
            scripts.back().find("https://walkthrough.example/fernwick") != std::string::npos;
        EXPECT_EQ(opened, c.opens_page);
        EXPECT_TRUE(g.app().opened_urls.empty());
    }
}

TEST(InteractionClickFun, SoundButtonPausesAndResumesAllAudio) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().tap("inventory/sound"));
    EXPECT_TRUE(g.game().audio_paused());
    EXPECT_TRUE(g.shown("inventory/sound/off"));
    // Without this wait the second tap would fall into the first one's cycle and be refused, and
    // the sound would stay off.
    g.harness().run(kGateTime);
    ASSERT_TRUE(g.harness().tap("inventory/sound"));
    EXPECT_FALSE(g.game().audio_paused());
    EXPECT_FALSE(g.shown("inventory/sound/off"));
}

TEST(InteractionClickFun, CloseButtonLeavesTheCloseUpForTheRoom) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
    g.harness().run(kGateTime);
    ASSERT_TRUE(g.harness().tap("zoom_container/zoom_close"));

    // No frame is run between the tap and these checks: the close-up has to be left by the time
    // the tap returns.
    EXPECT_FALSE(g.registry().zoom);
    EXPECT_TRUE(g.shown("Menu"));
    EXPECT_TRUE(g.shown("Bg1"));
    EXPECT_TRUE(g.shown("inventory/right_arw")) << "the room set its arrows up again";
    for (const char* hidden : {"zoom_container/bg", "zoom_container/zoom_close",
                               "zoom_container/zoom1", "zoom_container/ibg"})
        EXPECT_FALSE(g.shown(hidden)) << hidden;
    EXPECT_EQ(g.plays("Clk_snd"), 1);
}

// An inner view opened as the inventory does it: over the close-up or over the room.
void open_inner_view(FixtureGame& g, engine::NodeRef item_slot) {
    core::Registry& r = g.registry();
    r.inner_open = true;
    r.current_inner_num = 1;
    // Closing the view switches this slot on again, so it has to point at the very slot that is
    // switched off in the next line.
    r.current_inner_box = item_slot.get();
    item_slot.set_active(false);
    // Over a close-up, that close-up is hidden as well; without one, the caller has to hide the
    // room itself.
    if (r.zoom)
        g.node("zoom_container/zoom" + std::to_string(r.current_zoom)).set_active(false);
    g.node("zoom_container/ibg").set_active(true);
    g.node("zoom_container/inner1").set_active(true);
    // The close button is brought up by a frame's update, and the tests need it on screen before
    // they can tap it.
    g.harness().frame();
}

TEST(InteractionClickFun, ClosingAnInnerViewReturnsToTheViewUnderIt) {
    struct Case {
        bool over_close_up;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.over_close_up ? "over the close-up" : "over the room");
        FixtureGame g("navigation", "rooms.json");
        play_rooms(g);
        if (c.over_close_up) {
            ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
            g.harness().run(kGateTime);
        } else {
            // With no close-up open, the view covers the room, so the menu and the room are hidden
            // and the container's background is put up by hand.
            g.global().hide("Menu");
            g.global().hide("Bg1");
            g.node("zoom_container/bg").set_active(true);
        }
        engine::NodeRef slot = g.game().create_node("slot5", g.node("inventory/Boxes"));
        open_inner_view(g, slot);
        ASSERT_TRUE(g.shown("zoom_container/zoom_close"));
        ASSERT_TRUE(g.harness().tap("zoom_container/zoom_close"));

        EXPECT_FALSE(g.registry().inner_open);
        EXPECT_FALSE(g.shown("zoom_container/inner1"));
        EXPECT_FALSE(g.shown("zoom_container/ibg"));
        EXPECT_TRUE(slot.active_self()) << "the item is back in the bar";
        // The zoom flag decides what comes back. If it is set, the close-up and its background
        // return and the room stays hidden; if not, the room and the menu return and the
        // background goes.
        EXPECT_EQ(g.registry().zoom, c.over_close_up);
        EXPECT_EQ(g.shown("zoom_container/zoom1"), c.over_close_up);
        EXPECT_EQ(g.shown("Bg1"), !c.over_close_up);
        EXPECT_EQ(g.shown("Menu"), !c.over_close_up);
        EXPECT_EQ(g.shown("zoom_container/bg"), c.over_close_up);
        // The close button's visibility is settled in the next frame: it stays for the close-up
        // that is still open and goes when the room is back.
        g.harness().frame();
        EXPECT_EQ(g.shown("zoom_container/zoom_close"), c.over_close_up);
    }
}

// Opens close-up 4 (the number lock) as its spot would.
void open_lock_view(FixtureGame& g) {
    g.registry().current_zoom = 4;
    g.registry().zoom = true;
    g.registry().seen_arr[4] = true;
    g.node("zoom_container/zoom4").set_active(true);
    g.node("zoom_container/skip").set_active(true);
    g.harness().frames(2); // the lock's start, then its keys'
}

TEST(InteractionClickFun, NumberLockKeysGoToTheLockWithoutShrinking) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    open_lock_view(g);
    engine::NodeRef key = g.node("zoom_container/zoom4/b1");
    // The keys get their button component when the lock starts, which is why the view was given
    // two frames before this line.
    ASSERT_NE(key.get_component<Click_fun>(), nullptr) << "the lock gives its keys the button";

    ASSERT_TRUE(g.harness().press("zoom_container/zoom4/b1"));
    // A key holds the shared gate like any other button, although it shows no press by its size.
    EXPECT_EQ(g.game().shared<Click_funShared>().clk_enable, 1);
    g.harness().run(0.1f);
    EXPECT_TRUE(near(key.local_scale(), {1, 1, 1}));
    ASSERT_TRUE(g.harness().release("zoom_container/zoom4/b1"));
    g.harness().run(0.1f);
    EXPECT_TRUE(near(key.local_scale(), {1, 1, 1}));
    // The wheel has a child for each of these digits and shows the current one: a tap from 0 hides
    // that child and shows the next.
    EXPECT_TRUE(g.shown("zoom_container/zoom4/b1/1")) << "the wheel turned to 1";
    EXPECT_FALSE(g.shown("zoom_container/zoom4/b1/0"));
}

TEST(InteractionClickFun, SkipOfANumberLockSkipsAtThePress) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    open_lock_view(g);
    auto& lock = g.component<puzzles::NumberLock>("zoom_container/zoom4");
    ASSERT_TRUE(g.harness().press("zoom_container/skip"));
    // There is no release in this test. The skip of a lock acts on the press, unlike the sound
    // button, which waits for its release.
    EXPECT_TRUE(lock.skip_val);
    EXPECT_TRUE(near(g.node("zoom_container/skip").local_scale(), {1, 1, 1}))
        << "the skip of a lock does not shrink";
}

TEST(InteractionClickFun, ButtonHiddenWhileHeldDoesNotLockEveryButton) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().press("inventory/share"));
    g.harness().run(0.1f);
    // A hidden button gets no release of its own, so hiding it has to give the shared gate back;
    // otherwise the counter would stay at 1 and every other button would refuse.
    g.node("inventory/share").set_active(false);
    g.harness().frame();
    EXPECT_EQ(g.game().shared<Click_funShared>().clk_enable, 0);
    // The scale is put back too. Left at the pressed 1.8, the button would be too small when shown
    // again.
    EXPECT_TRUE(near(g.node("inventory/share").local_scale(), {2, 2, 1}));

    // The harness still has the pointer down from the first press. It is let go away from the
    // button before the next tap begins.
    g.harness().release_at({0, -200});
    ASSERT_TRUE(g.harness().tap("inventory/sound"));
    EXPECT_TRUE(g.game().audio_paused()) << "another button still answers";
}

} // namespace
} // namespace interaction::test
