// Rooms and the buttons between them: arrows set up on every entry, clues and the banner on
// the first one, the room change with its gate, and room nodes the scene gets wrong.

#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "navigation/Bgmove.hpp"
#include "platform/SimulatedScreenCapture.hpp"
#include "support/RoomsGame.hpp"

#include <gtest/gtest.h>

namespace navigation::test {
namespace {

using engine::LogLevel;

// Room 1 has no left neighbour: left_bg_num is 0 and the left arrow is hidden. The test itself
// saves nothing, so whatever survives the restart was saved by entering the room.
TEST(NavigationRooms, EnteringRoomOneSetsUpItsArrowsAndRecordsAGameInProgress) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);

    EXPECT_FALSE(g.shown("inventory/left_arw"));
    EXPECT_TRUE(g.shown("inventory/right_arw"));
    EXPECT_EQ(g.registry().left_bg_num, 0);
    EXPECT_EQ(g.registry().right_bg_num, 2);
    EXPECT_TRUE(g.registry().resume);
    EXPECT_TRUE(g.registry().Bg_Entered);
    EXPECT_TRUE(g.registry().seen_arr[7]);
    EXPECT_TRUE(g.registry().seen_arr[8]);
    EXPECT_FALSE(g.logged_errors()) << g.log_text();

    g.restart();
    EXPECT_TRUE(g.registry().resume) << "the entry saved the game in progress";
    EXPECT_TRUE(g.registry().seen_arr[7]) << "the clues were saved";
    EXPECT_TRUE(g.registry().seen_arr[8]);
}

// The testing flag has to be set before play_rooms, because the first entry of room 1 happens
// inside it and that is when the overlay is filled. The text is the label followed by the room's
// clue list, "7,8".
TEST(NavigationRooms, InTestModeTheRoomShowsItsCluesOnTheOverlay) {
    FixtureGame g("navigation", "rooms.json");
    g.global().testing = true;
    play_rooms(g);
    EXPECT_TRUE(g.shown("testing_mc"));
    EXPECT_EQ(g.node("testing_mc/clue").text()->text, "Hint Showing-7,8");
    EXPECT_FALSE(g.shown("testing_mc/view"));
}

// Walks 1, 2, 3, 2, 1, so the middle room is entered from both sides and each end is reached once.
// The rotation given for room 3 is a filler, since its right arrow is hidden and the check is
// skipped.
TEST(NavigationRooms, ArrowsFollowTheRoomShown) {
    struct Step {
        const char* arrow;
        int room;
        bool left_shown;
        bool right_shown;
        float right_rotation;
    };
    const Step walk[] = {
        {"inventory/right_arw", 2, true, true, 90},
        {"inventory/right_arw", 3, true, false, 0},
        {"inventory/left_arw", 2, true, true, 90},
        {"inventory/left_arw", 1, false, true, 0},
    };
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    int from = 1;
    for (const Step& step : walk) {
        SCOPED_TRACE(std::string(step.arrow) + " to room " + std::to_string(step.room));
        ASSERT_TRUE(g.harness().tap(step.arrow));
        // Waits out the gate of this change; without it the next tap of the walk would be refused.
        // It also gives the tapped arrow time to grow back to full size before its scale is
        // checked.
        g.harness().run(kGateTime);
        EXPECT_EQ(g.registry().current_bg, step.room);
        EXPECT_TRUE(g.shown("Bg" + std::to_string(step.room)));
        EXPECT_FALSE(g.shown("Bg" + std::to_string(from)));
        EXPECT_EQ(g.shown("inventory/left_arw"), step.left_shown);
        EXPECT_EQ(g.shown("inventory/right_arw"), step.right_shown);
        if (step.left_shown) {
            EXPECT_FLOAT_EQ(g.node("inventory/left_arw").local_euler().z, 180);
        }
        if (step.right_shown) {
            EXPECT_FLOAT_EQ(g.node("inventory/right_arw").local_euler().z, step.right_rotation);
        }
        EXPECT_TRUE(near(g.node(step.arrow).local_scale(), {1, 1, 1}));
        from = step.room;
    }
    EXPECT_TRUE(g.registry().seen_arr[21]) << "room 2's clue, marked at its first entry";
}

// The room number changes within the tap, while the two locks, mouse_enabled and the shared
// bgmove_enable, stay closed until the gate time has passed. bgmove_enable reads 2 during the
// switch and 0 once buttons may answer again.
TEST(NavigationRooms, RoomChangeSoundsLogsAndHoldsEveryGateForAFifthOfASecond) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().tap("inventory/right_arw"));

    EXPECT_EQ(g.registry().current_bg, 2);
    EXPECT_TRUE(g.log().contains(LogLevel::Info, "click_funTrue"));
    EXPECT_TRUE(g.log().contains(LogLevel::Info, "current_bg2"));
    EXPECT_EQ(g.plays("Bgmove_snd"), 1);
    EXPECT_FALSE(g.registry().mouse_enabled);
    EXPECT_EQ(g.game().shared<BgmoveShared>().bgmove_enable, 2);

    // A true result from the harness's tap does not mean the game accepted it: the same call is
    // asserted here, where the room stays at 2, and after the gate, where it leads back to 1.
    ASSERT_TRUE(g.harness().tap("inventory/left_arw"));
    EXPECT_EQ(g.registry().current_bg, 2) << "a second tap during the switch is refused";
    EXPECT_TRUE(g.log().contains(LogLevel::Info, "click_funFalse"));

    g.harness().run(kGateTime);
    EXPECT_TRUE(g.registry().mouse_enabled);
    EXPECT_EQ(g.game().shared<BgmoveShared>().bgmove_enable, 0);
    ASSERT_TRUE(g.harness().tap("inventory/left_arw"));
    EXPECT_EQ(g.registry().current_bg, 1);
}

// The scale is animated, so each half runs 0.1 s before it is read: 0.9 while held, then 1 again.
// The depth scale stays at 1 throughout.
TEST(NavigationRooms, PressShrinksTheButtonAndReleaseBringsItBack) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().press("Bg1/btn3"));
    g.harness().run(0.1f);
    EXPECT_TRUE(near(g.node("Bg1/btn3").local_scale(), {0.9f, 0.9f, 1}));
    ASSERT_TRUE(g.harness().release("Bg1/btn3"));
    g.harness().run(0.1f);
    EXPECT_TRUE(near(g.node("Bg1/btn3").local_scale(), {1, 1, 1}));
}

// The menu is open for the press and closed again before the release, so the release alone meets
// open gates. It must still do nothing, because the press it belongs to was refused.
TEST(NavigationRooms, ReleaseAfterARefusedPressChangesNothing) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    g.registry().menu_open = true;
    ASSERT_TRUE(g.harness().press("inventory/right_arw"));
    g.registry().menu_open = false;
    ASSERT_TRUE(g.harness().release("inventory/right_arw"));

    EXPECT_EQ(g.registry().current_bg, 1);
    EXPECT_TRUE(g.shown("Bg1"));
    EXPECT_TRUE(g.registry().mouse_enabled);
    EXPECT_FALSE(g.log().contains("current_bg"));
    // Differs from a press refused during a room change, which does log "click_funFalse".
    EXPECT_FALSE(g.log().contains("click_fun")) << "a press while the menu is open is not logged";
}

// Another tap (a second finger, say) can lock input between an arrow's press and its
// release; the arrow then drops its press and the room buttons keep working.
TEST(NavigationRooms, AnArrowPressOverlappedByALockedGateDoesNotJamTheRoomButtons) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    g.harness().run(0.3f);
    ASSERT_TRUE(g.harness().press("inventory/right_arw"));
    // Stands in for the other tap: the press was accepted with input open, and the lock falls
    // before the release.
    g.registry().mouse_enabled = false;
    ASSERT_TRUE(g.harness().release("inventory/right_arw"));
    EXPECT_EQ(g.registry().current_bg, 1);
    // The refused release must still undo the press, so the arrow is back at full size although no
    // room changed.
    g.harness().run(0.1f);
    EXPECT_TRUE(near(g.node("inventory/right_arw").local_scale(), {1, 1, 1}));

    g.registry().mouse_enabled = true;
    // Proves that the earlier press no longer counts as held; a leftover claim on the shared state
    // would refuse this tap too.
    ASSERT_TRUE(g.harness().tap("inventory/right_arw"));
    EXPECT_EQ(g.registry().current_bg, 2);
}

// A held button that is hidden or destroyed gets no ordinary release, so it has to give up its
// claim on the shared bgmove_enable as it goes. Otherwise the value would stay set and the arrow
// tapped at the end would not answer.
TEST(NavigationRooms, ARoomButtonHiddenOrDestroyedWhileHeldLocksNoOtherButton) {
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "hidden");
        FixtureGame g("navigation", "rooms.json");
        play_rooms(g);
        ASSERT_TRUE(g.harness().press("Bg1/btn3"));
        engine::NodeRef held = g.node("Bg1/btn3");
        if (destroyed)
            g.game().destroy(held);
        else
            held.set_active(false);
        g.harness().frame();
        EXPECT_EQ(g.game().shared<BgmoveShared>().bgmove_enable, 0);
        // The pointer is lifted at a point, not on a named node, because in the second round the
        // node is gone.
        g.harness().release_at({0, -200});
        EXPECT_EQ(g.registry().current_bg, 1) << "a cancelled press changes no room";
        ASSERT_TRUE(g.harness().tap("inventory/right_arw"));
        EXPECT_EQ(g.registry().current_bg, 2) << "another room button still answers";
    }
}

// btn3 goes straight from room 1 to room 3, so the target comes from the button and not from the
// neighbours of the current room. The arrows are then those of room 3: 2 on the left, none on the
// right.
TEST(NavigationRooms, RoomButtonsLeadToTheRoomTheirNameCarries) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().tap("Bg1/btn3"));
    EXPECT_EQ(g.registry().current_bg, 3);
    EXPECT_TRUE(g.shown("Bg3"));
    EXPECT_FALSE(g.shown("Bg1"));
    EXPECT_EQ(g.registry().left_bg_num, 2);
    EXPECT_FALSE(g.shown("inventory/right_arw"));
}

// Room 9 does not exist. The current room must stay shown and current, and the locks taken by the
// press must open again after the gate time, or one bad button would end all movement.
TEST(NavigationRooms, ButtonToAMissingRoomLeavesThePlayerWhereTheyAre) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().tap("Bg1/btn9"));
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "no room \"Bg9\""));
    EXPECT_EQ(g.registry().current_bg, 1);
    EXPECT_TRUE(g.shown("Bg1"));

    g.harness().run(kGateTime);
    EXPECT_TRUE(g.registry().mouse_enabled);
    ASSERT_TRUE(g.harness().tap("inventory/right_arw"));
    EXPECT_EQ(g.registry().current_bg, 2) << "the gates opened again";
}

// The tween count is read right after press and release, before a frame can move anything, so an
// animation that merely starts is caught. The scale check after 0.1 s confirms that nothing shrank
// the button.
TEST(NavigationRooms, ButtonOfANumberLockChangesTheRoomWithoutThePressAnimation) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    // Shows the close-up directly instead of tapping its spot, then gives it one frame before the
    // press.
    g.node("zoom_container/zoom4").set_active(true);
    g.harness().frame();
    engine::NodeRef button = g.node("zoom_container/zoom4/btn2");

    ASSERT_TRUE(g.harness().press("zoom_container/zoom4/btn2"));
    EXPECT_EQ(g.game().tweens().count(button), 0);
    g.harness().run(0.1f);
    EXPECT_TRUE(near(button.local_scale(), {1, 1, 1}));
    ASSERT_TRUE(g.harness().release("zoom_container/zoom4/btn2"));
    EXPECT_EQ(g.game().tweens().count(button), 0);
    EXPECT_EQ(g.registry().current_bg, 2);
}

// The left arrow is hidden in room 1, so its order is checked after the move to room 2. The frame
// in between lets the newly shown arrow run before its sprite is read.
TEST(NavigationRooms, ArrowsAreDrawnAboveTheRoom) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    EXPECT_EQ(g.node("inventory/right_arw").sprite()->sorting_order, 10);
    ASSERT_TRUE(g.harness().tap("inventory/right_arw"));
    g.harness().frame();
    EXPECT_EQ(g.node("inventory/left_arw").sprite()->sorting_order, 10)
        << "an arrow first shown in room 2";
}

TEST(NavigationRooms, ReturningFromACloseUpRunsTheEntryAgainButNotTheClueMarking) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    // Clears a clue that the first entry had marked, as a probe: if returning from the close-up
    // marked clues again, it would be true at the end.
    g.registry().seen_arr[7] = false;
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
    ASSERT_FALSE(g.shown("inventory/right_arw"));
    // Cleared while the close-up is open, so the true value found later must come from the entry
    // on the way back.
    g.registry().resume = false;

    ASSERT_TRUE(g.harness().tap("zoom_container/zoom_close"));
    g.harness().frame();
    EXPECT_TRUE(g.shown("Bg1"));
    EXPECT_TRUE(g.shown("inventory/right_arw")) << "the entry set the arrows up again";
    EXPECT_TRUE(g.registry().resume);
    EXPECT_FALSE(g.registry().seen_arr[7]) << "clues are marked at the first entry only";
}

// Enters rooms 1, 2 and 1 again, three entries in one run, yet Android logs a single request. The
// other two platforms take the same walk and must log none.
TEST(NavigationRooms, BannerIsAskedForAtTheFirstEntryOfARunOnAndroidOnly) {
    struct Case {
        platform::PlatformKind platform;
        int requests;
    };
    for (const Case c :
         {Case{platform::PlatformKind::Android, 1}, Case{platform::PlatformKind::Desktop, 0},
          Case{platform::PlatformKind::WebPlayer, 0}}) {
        SCOPED_TRACE(std::string(platform::to_string(c.platform)));
        FixtureGame g("navigation", "rooms.json", c.platform);
        play_rooms(g);
        ASSERT_TRUE(g.harness().tap("inventory/right_arw"));
        g.harness().run(kGateTime);
        ASSERT_TRUE(g.harness().tap("inventory/left_arw"));
        g.harness().run(kGateTime);
        EXPECT_EQ(g.log().count("ShowBannerAds"), c.requests);
    }
}

TEST(NavigationRooms, ShownRoomAsksForAScreenCaptureEveryFrame) {
    FixtureGame g("navigation", "rooms.json");
    g.start();
    // The cast to a reference throws std::bad_cast if the game was given another kind of screen
    // capture, so the test stops here and does not count on the wrong object.
    auto& capture =
        dynamic_cast<platform::SimulatedScreenCapture&>(*g.game().services().screen_capture);
    g.harness().frames(3);
    EXPECT_EQ(capture.requests(), 0) << "no room shows on the title";

    g.play();
    g.harness().frames(3);
    // Three frames ask three times, but the first capture is still unfinished and answers them
    // all. Once finish() completes it, the next frame's ask starts the second.
    EXPECT_EQ(capture.requests(), 1) << "one capture in flight answers every ask";
    ASSERT_TRUE(capture.finish());
    g.harness().frame();
    EXPECT_EQ(capture.requests(), 2);
}

// Room 1 is already active when the scene loads, so its entry can run during start-up. If that
// entry saved before the stored game was read back, door 4 and object 9 would be overwritten with
// unset flags.
TEST(NavigationRooms, RoomActiveInTheSceneFileDoesNotOverwriteTheSavedGame) {
    FixtureGame g("navigation", "active_room.json");
    g.start();
    g.registry().door_arr[4] = true;
    g.registry().obj_arr[9] = true;
    g.global().SaveGame();

    g.restart();
    EXPECT_TRUE(g.registry().door_arr[4]);
    EXPECT_TRUE(g.registry().obj_arr[9]);
    EXPECT_TRUE(g.registry().resume);
}

// The missing number is reported by node path at start. The tap still reaches the node, but it
// must not log a click, close the input gate or claim the shared state, as no room change would
// follow to open them again.
TEST(NavigationRooms, RoomButtonWithoutARoomNumberDoesNothing) {
    FixtureGame g("navigation", "bad_names.json");
    g.start();
    g.harness().frame();
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "Canvas/Bg1/btnX"));
    ASSERT_TRUE(g.harness().tap("Bg1/btnX"));
    EXPECT_FALSE(g.log().contains("click_fun"));
    EXPECT_TRUE(g.registry().mouse_enabled);
    EXPECT_EQ(g.game().shared<BgmoveShared>().bgmove_enable, 0);
    EXPECT_TRUE(g.shown("Bg1"));
}

} // namespace
} // namespace navigation::test
