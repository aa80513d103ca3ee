// Doors: their number, each way of opening, the taps they take, what a new game shows, and
// doors the scene gets wrong.

#include "engine/Collider.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "interaction/Door_script.hpp"
#include "support/RoomsGame.hpp"

#include <gtest/gtest.h>

namespace interaction::test {
namespace {

using engine::LogLevel;
using navigation::test::FixtureGame;
using navigation::test::near;
using navigation::test::takes_taps;

// Runs one frame after the start, so that the doors have taken up their starting state before a
// test looks at them or taps them.
void start_doors(FixtureGame& g) {
    g.start();
    g.harness().frame();
}

TEST(InteractionDoor, DoorNumberComesFromDoorValOrElseFromTheName) {
    struct Case {
        const char* door;
        int flag;
    };
    // The name of door5 says 5 but its flag is 3, so door_val wins where it is set; door12 shows
    // the number taken from the name. Each case gets its own game, so the first door's flag cannot
    // leak into the second check.
    for (const Case c : {Case{"Bg1/door12", 12}, Case{"Bg1/door5", 3}}) {
        SCOPED_TRACE(c.door);
        FixtureGame g("navigation", "doors.json");
        start_doors(g);
        ASSERT_TRUE(g.harness().tap(c.door));
        // Looks at every flag, not just the expected one. A door5 that set flag 5 as well as flag
        // 3 would fail here.
        for (int n = 0; n < core::kFlagCount; ++n)
            EXPECT_EQ(g.registry().door_arr[static_cast<std::size_t>(n)], n == c.flag) << n;
    }
}

// Uses press without a release, because the door reacts to the press itself. The flag, sound,
// particles and the loss of its collider come at once, which rules out a second opening during the
// delay. The visible change falls between 0.4 and 0.55 s and also switches the dust off and the
// light on.
TEST(InteractionDoor, PlainDoorShowsItsOpenedStateAfterItsDelay) {
    FixtureGame g("navigation", "doors.json");
    start_doors(g);
    ASSERT_TRUE(takes_taps(g.node("Bg1/door12"))) << "a collider fitted to the sprite was added";
    EXPECT_FLOAT_EQ(g.node("Bg1/door12").collider()->size.y, 120);
    ASSERT_TRUE(g.harness().press("Bg1/door12"));

    EXPECT_TRUE(g.registry().door_arr[12]);
    EXPECT_FALSE(takes_taps(g.node("Bg1/door12")));
    EXPECT_EQ(g.plays("Dooropen_snd"), 1);
    EXPECT_EQ(g.node("Custom/open_eff").particles()->play_count, 1);
    EXPECT_TRUE(g.shown("Bg1/door12/panel"));
    g.harness().run(0.4f);
    EXPECT_FALSE(g.shown("Bg1/door12/object"));
    g.harness().run(0.15f);
    EXPECT_TRUE(g.shown("Bg1/door12/object"));
    EXPECT_FALSE(g.shown("Bg1/door12/panel"));
    EXPECT_FALSE(g.shown("Bg1/dust"));
    EXPECT_TRUE(g.shown("Bg1/light"));
}

TEST(InteractionDoor, SlidingDoorMovesItsClipWithoutTheEffect) {
    FixtureGame g("navigation", "doors.json");
    start_doors(g);
    ASSERT_TRUE(g.harness().press("Bg1/door7"));
    EXPECT_TRUE(g.shown("Bg1/door7/slider"));
    // At 0.2 s the slider has to be strictly between its two ends, which proves that it moves and
    // does not jump. At 0.2 + 0.25 = 0.45 s it has arrived.
    g.harness().run(0.2f);
    const engine::Vec3 halfway = g.node("Bg1/door7/slider").local_position();
    EXPECT_GT(halfway.x, 0);
    EXPECT_LT(halfway.x, 50);
    g.harness().run(0.25f);
    EXPECT_TRUE(near(g.node("Bg1/door7/slider").local_position(), {50, -20, 0}));
    EXPECT_EQ(g.node("Custom/open_eff").particles()->play_count, 0);
    EXPECT_TRUE(g.shown("Bg1/door7/object"));
}

// The flip has two halves that follow each other: the panel shrinks to width 0 by 0.3 s, then the
// object grows to its full width of 3 by 0.6 s. Only x is animated to 0; the panel keeps its
// height of 2.
TEST(InteractionDoor, FlippingDoorSquashesThePanelAndGrowsTheObject) {
    FixtureGame g("navigation", "doors.json");
    start_doors(g);
    engine::NodeRef object = g.node("Bg1/door8/object");
    EXPECT_FLOAT_EQ(object.local_scale().x, 0) << "a closed flip door hides its object flat";
    ASSERT_TRUE(g.harness().press("Bg1/door8"));
    EXPECT_TRUE(object.active_self());
    g.harness().run(0.3f);
    EXPECT_TRUE(near(g.node("Bg1/door8/panel").local_scale(), {0, 2, 1}));
    g.harness().run(0.3f);
    EXPECT_TRUE(near(object.local_scale(), {3, 4, 1}));
    EXPECT_TRUE(g.registry().door_arr[8]);
    EXPECT_FALSE(g.shown("Bg1/light")) << "a flip does not apply the show list";
}

TEST(InteractionDoor, LoopDoorFlipsBackAndForthAndIsNeverRecorded) {
    FixtureGame g("navigation", "doors.json");
    start_doors(g);
    // Two items of number 5, one for each of the two presses below. After both, only the four
    // empty slots are left.
    g.registry().inv_arr = {0, 0, 0, 0, 5, 5};
    engine::NodeRef panel = g.node("Bg1/door9/panel");
    engine::NodeRef object = g.node("Bg1/door9/object");

    ASSERT_TRUE(g.harness().press("Bg1/door9"));
    g.harness().run(0.7f);
    EXPECT_TRUE(near(panel.local_scale(), {0, 2, 1}));
    EXPECT_TRUE(near(object.local_scale(), {3, 3, 1}));
    // Ends the first press, so that the next one counts as a new press. The 0.7 s before it let
    // the flip finish, and the second flip then starts from a fully open door.
    g.harness().release("Bg1/door9");

    ASSERT_TRUE(g.harness().press("Bg1/door9"));
    g.harness().run(0.7f);
    EXPECT_TRUE(near(object.local_scale(), {0, 3, 1}));
    EXPECT_TRUE(near(panel.local_scale(), {2, 2, 1}));
    g.harness().release("Bg1/door9");

    EXPECT_FALSE(g.registry().door_arr[9]);
    EXPECT_TRUE(takes_taps(g.node("Bg1/door9")));
    EXPECT_EQ(g.registry().inv_arr, (std::vector<int>{0, 0, 0, 0})) << "each tap used up an item";
    EXPECT_LE(g.game().tweens().count(g.node("Bg1/door9")), 1) << "only the last flip is kept";
}

TEST(InteractionDoor, DoorInACloseUpTakesTapsOnlyWhileACloseUpIsOpen) {
    FixtureGame g("navigation", "doors.json");
    start_doors(g);
    // The tap call reports true even when the door ignores it, so the assertion says nothing about
    // the door. Only the flags tell whether the tap was taken.
    ASSERT_TRUE(g.harness().tap("Bg1/door10"));
    EXPECT_FALSE(g.registry().door_arr[10]);
    EXPECT_FALSE(g.registry().seen_arr[40]) << "an ignored tap marks no clue";

    g.registry().zoom = true;
    ASSERT_TRUE(g.harness().tap("Bg1/door10"));
    EXPECT_TRUE(g.registry().door_arr[10]);
    EXPECT_TRUE(g.registry().seen_arr[40]);
    EXPECT_TRUE(g.node("Bg1/door10/panel").animation()->playing);
}

// Each gate is tried in a game of its own. Both are then opened and the same door is tapped again,
// which shows that a refused tap leaves the door usable.
TEST(InteractionDoor, ADoorTakesNoTapWhileTheMenuIsOpenOrInputIsLocked) {
    for (const bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu open" : "input locked");
        FixtureGame g("navigation", "doors.json");
        start_doors(g);
        core::Registry& r = g.registry();
        if (menu)
            r.menu_open = true;
        else
            r.mouse_enabled = false;
        ASSERT_TRUE(g.harness().tap("Bg1/door12"));
        EXPECT_FALSE(r.door_arr[12]);
        EXPECT_EQ(g.plays("Dooropen_snd"), 0);
        r.menu_open = false;
        r.mouse_enabled = true;
        ASSERT_TRUE(g.harness().tap("Bg1/door12"));
        EXPECT_TRUE(r.door_arr[12]);
    }
}

TEST(InteractionDoor, ItemAndClueOfADoorComeWithItsTap) {
    FixtureGame g("navigation", "doors.json");
    start_doors(g);
    g.registry().inv_arr = {0, 0, 0, 0, 6, 2};
    ASSERT_TRUE(g.harness().tap("Bg1/door11"));
    EXPECT_TRUE(g.registry().seen_arr[41]);
    // Item 6 is used up by the door and the unrelated item 2 moves forward into its place, so the
    // list holds no gap behind the four empty slots.
    EXPECT_EQ(g.registry().inv_arr, (std::vector<int>{0, 0, 0, 0, 2}));
    EXPECT_TRUE(g.registry().door_arr[11]);
}

TEST(InteractionDoor, OpenDoorsAreShownOpenInTheNextGame) {
    FixtureGame g("navigation", "doors.json");
    start_doors(g);
    for (const char* door : {"Bg1/door12", "Bg1/door7", "Bg1/door8", "Bg1/door9"})
        ASSERT_TRUE(g.harness().tap(door));
    // Lets every animation finish, so that the loop door is open when the game ends. Finding it
    // closed after the restart then shows that its state is not kept.
    g.harness().run(1);

    g.restart();
    g.harness().frame();
    EXPECT_TRUE(g.shown("Bg1/door12/object"));
    EXPECT_FALSE(g.shown("Bg1/door12/panel"));
    EXPECT_FALSE(takes_taps(g.node("Bg1/door12")));
    EXPECT_FALSE(g.shown("Bg1/dust"));
    EXPECT_TRUE(g.shown("Bg1/light"));

    EXPECT_TRUE(g.shown("Bg1/door7/slider"));
    EXPECT_TRUE(near(g.node("Bg1/door7/slider").local_position(), {50, -20, 0}))
        << "at its place from the first frame, without the slide";
    // No tween may exist on the slider: a restored door is put in place directly, since a slide on
    // every start would replay the opening.
    EXPECT_EQ(g.game().tweens().count(g.node("Bg1/door7/slider")), 0);

    EXPECT_TRUE(near(g.node("Bg1/door8/object").local_scale(), {3, 4, 1}));
    EXPECT_TRUE(g.shown("Bg1/door8/object"));

    EXPECT_FALSE(g.registry().door_arr[9]);
    EXPECT_FLOAT_EQ(g.node("Bg1/door9/object").local_scale().x, 0) << "a loop door starts closed";
    EXPECT_TRUE(g.shown("Bg1/door9/panel"));
    // This door was not tapped, so it must still take taps; restoring the others does not touch
    // it.
    EXPECT_TRUE(takes_taps(g.node("Bg1/door10")));
}

// Three ways to lack a usable number: no digits in the name, a number above 104, and a negative
// one. The -2 belongs to door4, whose name alone would give a valid 4, so a bad door_val is
// reported and does not fall back to the name.
TEST(InteractionDoor, DoorsWithoutAUsableNumberDoNothing) {
    FixtureGame g("navigation", "bad_names.json");
    g.start();
    g.harness().frame();
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "Canvas/Bg1/doorA"));
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "door number 300 is outside 0 to 104"));
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "door number -2 is outside 0 to 104"));
    for (const char* bad : {"Bg1/doorA", "Bg1/door300", "Bg1/door4"})
        ASSERT_TRUE(g.harness().tap(bad));
    // Checks the whole array, because a bad number that was clamped or wrapped would open some
    // other door's flag.
    for (bool open : g.registry().door_arr)
        EXPECT_FALSE(open);
    EXPECT_TRUE(g.shown("Bg1/doorA/panel"));
}

} // namespace
} // namespace interaction::test
