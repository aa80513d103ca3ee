// Spots and their close-ups: opening, end conditions, the reveal after a solution, the ending
// from the last spot, the close-up backdrop, the inner lists, and spots the scene gets wrong.

#include "core/Custom_Script.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "support/RoomsGame.hpp"

#include <filesystem>

#include <gtest/gtest.h>

namespace navigation::test {
namespace {

using engine::LogLevel;

// Fetches the live component from the spot's node, so a test can change its fields before a tap or
// read them afterwards. n is the number in the node's name: 2 gives "Bg1/zoom2".
Zoom_Touch& spot(FixtureGame& g, int n) {
    return g.component<Zoom_Touch>("Bg1/zoom" + std::to_string(n));
}

TEST(NavigationZoom, OpeningACloseUpHidesTheRoomAndShowsTheView) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    // The backdrop starts at 1.5, so the later check for {100, 100, 100} proves that the tap
    // itself wrote the scale and that the 1.5 did not carry into it. On Android the same start
    // gives 150.
    g.node("zoom_container/bg").set_local_scale({1.5f, 1, 1});
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));

    const core::Registry& r = g.registry();
    EXPECT_TRUE(r.zoom);
    EXPECT_EQ(r.current_zoom, 1);
    // The shared field holds the node of the tapped spot, while the registry holds only its
    // number.
    EXPECT_EQ(g.game().shared<Zoom_TouchShared>().current_zoom_mc, g.node("Bg1/zoom1").get());
    EXPECT_TRUE(r.seen_arr[11]);
    EXPECT_TRUE(r.seen_arr[12]);
    EXPECT_TRUE(g.log().contains(LogLevel::Info, "zoom_num1"));
    for (const char* hidden : {"Menu", "Bg1", "inventory/left_arw", "inventory/right_arw"})
        EXPECT_FALSE(g.shown(hidden)) << hidden;
    for (const char* view :
         {"zoom_container/bg", "zoom_container/zoom_close", "zoom_container/zoom1"})
        EXPECT_TRUE(g.shown(view)) << view;
    EXPECT_TRUE(near(g.node("zoom_container/bg").local_scale(), {100, 100, 100}))
        << "only Android stretches the backdrop";
    // Moving onto a spot shows the magnifier, so the hand here means that opening the view has
    // replaced the spot's own picture.
    EXPECT_EQ(g.game().cursor().picture, "cursors/hand.png");
    EXPECT_FALSE(g.logged_errors()) << g.log_text();
}

TEST(NavigationZoom, CursorShowsTheSpotUnlessTheMenuIsOpen) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().move_to("Bg1/zoom1"));
    EXPECT_EQ(g.game().cursor().picture, "cursors/magnifier.png");
    EXPECT_EQ(g.game().cursor().mode, 1);
    // This point lies off the spot, so the hand comes back because the pointer has left.
    g.harness().move_at({0, -150});
    EXPECT_EQ(g.game().cursor().picture, "cursors/hand.png");

    // The pointer is away from the spot when the flag changes, so the next move enters the spot
    // afresh with the menu open. The picture then stays the hand instead of turning into the
    // magnifier.
    g.registry().menu_open = true;
    ASSERT_TRUE(g.harness().move_to("Bg1/zoom1"));
    EXPECT_EQ(g.game().cursor().picture, "cursors/hand.png");
}

// Walks the full truth table of two conditions. Only taking object 3 and opening door 2 together
// stops the spot; either one alone still lets the close-up open.
TEST(NavigationZoom, EndConditionsStopTheSpotOnceTheyAllHold) {
    struct Case {
        bool object_3_taken;
        bool door_2_open;
        bool opens;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                         Case{true, true, false}}) {
        SCOPED_TRACE("obj3 " + std::to_string(c.object_3_taken) + ", door2 " +
                     std::to_string(c.door_2_open));
        FixtureGame g("navigation", "rooms.json");
        play_rooms(g);
        // The flags are written after the rooms have started and before the tap, because it is the
        // tap that weighs the conditions.
        g.registry().obj_arr[3] = c.object_3_taken;
        g.registry().door_arr[2] = c.door_2_open;
        // The tap lands in all four cases, even the last. It finds both conditions met there,
        // marks the spot solved and stops it taking taps, so every result below is read after it.
        ASSERT_TRUE(g.harness().tap("Bg1/zoom2"));

        EXPECT_EQ(g.registry().zoom, c.opens);
        EXPECT_EQ(g.shown("zoom_container/zoom2"), c.opens);
        EXPECT_EQ(spot(g, 2).solved_zoom, !c.opens);
        EXPECT_EQ(takes_taps(g.node("Bg1/zoom2")), c.opens);
        EXPECT_EQ(g.log().contains(LogLevel::Info, "disabledd"), !c.opens);
        // Both lines are expected in all four cases. The "true" in them is therefore not the
        // item's current state, and door 2 is still examined when object 3 has already failed.
        EXPECT_TRUE(g.log().contains(LogLevel::Info, "obj3...0...true...3"));
        EXPECT_TRUE(g.log().contains(LogLevel::Info, "door2...1...true...2"));
    }
}

// A close-up that opens means the conditions did not hold. In "obj3,lamp" object 3 is taken, but
// "lamp" cannot be read and counts as unmet, so the view opens and an error is logged.
TEST(NavigationZoom, ConditionTextsThatDoNotParseDoNotHold) {
    struct Case {
        const char* conditions;
        bool opens;
        const char* error; // fragment of the error line, or null for none
    };
    // The first row is the control: a readable, met condition keeps the view shut. "0" and the
    // empty text both mean no conditions, hence no error, while the trailing comma in "obj3,"
    // leaves an empty piece that is reported as "".
    const Case cases[] = {
        {"obj3", false, nullptr},
        {"0", true, nullptr},
        {"", true, nullptr},
        {"obj3,lamp", true, "\"lamp\""},
        {"obj3,seen", true, "\"seen\""},
        {"obj3,obj200", true, "\"obj200\""},
        {"obj3,obj3door4", true, "\"obj3door4\""},
        {"obj3,", true, "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        FixtureGame g("navigation", "rooms.json");
        play_rooms(g);
        // Object 3 and door 4 are both set, so "obj3door4" would hold if it were read loosely as
        // either one. The view can then open only because the text was refused.
        g.registry().obj_arr[3] = true;
        g.registry().door_arr[4] = true;
        // Replaces the scene's own conditions on spot 2. This has to come before the tap that
        // reads them.
        spot(g, 2).zoom_end_conditions = c.conditions;
        ASSERT_TRUE(g.harness().tap("Bg1/zoom2"));
        EXPECT_EQ(g.registry().zoom, c.opens);
        if (c.error) {
            EXPECT_TRUE(g.log().contains(LogLevel::Error, c.error)) << g.log_text();
            // The log must quote the whole condition text as well as the faulty piece, so the
            // spot's setting can be found in the scene.
            EXPECT_TRUE(g.log().contains(LogLevel::Error, c.conditions));
        } else {
            EXPECT_FALSE(g.logged_errors()) << g.log_text();
        }
    }
}

TEST(NavigationZoom, EveryTapOnASpotSavesUnlessTheMenuIsOpen) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    const std::filesystem::path save = g.global().save_file().path();
    // Setting the flag directly skips the normal solving steps, which would also stop the spot
    // taking taps. The spot is therefore solved and tappable at once.
    g.registry().code_arr[1] = true; // solved while the spot still takes taps

    // Pending saves are written out before the file is removed. Otherwise a late write from the
    // start of the game could recreate it and look like a save made by the tap.
    g.flush_saves();
    std::filesystem::remove(save);
    g.registry().menu_open = true;
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
    g.flush_saves();
    EXPECT_FALSE(std::filesystem::exists(save));

    g.registry().menu_open = false;
    // Same spot and same solved state as before, with only the menu flag changed, so the file that
    // appears is due to that flag. The save happens even though no view opens.
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
    g.flush_saves();
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_FALSE(g.registry().zoom) << "a solved close-up never opens again";
}

TEST(NavigationZoom, ClosedInputGateKeepsTheCloseUpShut) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    // The tap still reaches the spot, as the ASSERT below shows. It is the closed gate that keeps
    // the view from opening and entry 11 from being marked as seen.
    g.registry().mouse_enabled = false;
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
    EXPECT_FALSE(g.registry().zoom);
    EXPECT_FALSE(g.registry().seen_arr[11]);
    EXPECT_TRUE(g.shown("Bg1"));
}

TEST(NavigationZoom, SolvingRevealsTheSpotAfterItsDelay) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
    // Needs a view that is already open, so it must follow the tap. The times below are counted
    // from its return.
    solve_open_view(g);

    EXPECT_TRUE(g.shown("Menu"));
    EXPECT_TRUE(g.shown("Bg1"));
    for (const char* hidden :
         {"zoom_container/bg", "zoom_container/zoom_close", "zoom_container/zoom1"})
        EXPECT_FALSE(g.shown(hidden)) << hidden;
    const engine::ParticleEmitter& effect = *g.node("Custom/open_eff").particles();
    EXPECT_EQ(effect.play_count, 1);
    // The effect is a single shared node under Custom, so it has to be at the solved spot's place
    // when it plays.
    EXPECT_TRUE(
        near(g.node("Custom/open_eff").world_position(), g.node("Bg1/zoom1").world_position()));
    EXPECT_FALSE(takes_taps(g.node("Bg1/zoom1")));
    EXPECT_FALSE(g.shown("Bg1/zoom1/panel")) << "a panel without an animation is hidden";
    EXPECT_FALSE(g.shown("Bg1/zoom1/object")) << "the object waits for hide_show_time";

    // Brackets the delay: the object is still hidden after 0.4 seconds and visible after 0.55, so
    // hide_show_time must end between the two.
    g.harness().run(0.4f);
    EXPECT_FALSE(g.shown("Bg1/zoom1/object"));
    g.harness().run(0.15f);
    EXPECT_TRUE(g.shown("Bg1/zoom1/object"));
    EXPECT_FALSE(g.shown("Bg1/lamp"));
    EXPECT_TRUE(g.shown("Bg1/key_shadow"));
}

// The room comes back as a room: the test overlay shows its clues, not the closed view's.
TEST(NavigationZoom, InTestModeTheRoomAfterASolvedCloseUpShowsItsOwnClues) {
    FixtureGame g("navigation", "rooms.json");
    // Test mode is switched on before the rooms start, so it is already in force when they are set
    // up.
    g.global().testing = true;
    play_rooms(g);
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
    solve_open_view(g);
    EXPECT_EQ(g.node("testing_mc/clue").text()->text, "Hint Showing-7,8");
    EXPECT_FALSE(g.shown("testing_mc/view"));
}

// Contrasts with spot 1, whose object waits and whose panel is hidden. No time is run between the
// solution and the checks, so the object of spot 3 must appear without a delay.
TEST(NavigationZoom, QuickObjectShowsAtOnceAndThePanelPlaysItsAnimation) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().tap("Bg1/zoom3"));
    solve_open_view(g);

    const engine::AnimationPlayer& panel = *g.node("Bg1/zoom3/panel").animation();
    EXPECT_TRUE(panel.playing);
    EXPECT_EQ(panel.current, 0);
    EXPECT_TRUE(g.shown("Bg1/zoom3/panel")) << "an animated panel plays instead of hiding";
    EXPECT_TRUE(g.shown("Bg1/zoom3/object"));
}

TEST(NavigationZoom, LastSpotShowsTheCompletionScreenFiveSecondsAfterTheSolution) {
    struct Case {
        platform::PlatformKind platform;
        // The completion screen this platform must show; the next field names the one that must
        // stay hidden.
        const char* screen;
        const char* other;
    };
    for (const Case c :
         {Case{platform::PlatformKind::Desktop, "GameComplete", "AndroidComplete"},
          Case{platform::PlatformKind::Android, "AndroidComplete", "GameComplete"}}) {
        SCOPED_TRACE(c.screen);
        FixtureGame g("navigation", "rooms.json", c.platform);
        play_rooms(g);
        ASSERT_TRUE(g.harness().tap("Bg1/zoom3"));
        solve_open_view(g);
        // Closed by hand so that the last check means something: the ending itself must open the
        // gate again.
        g.registry().mouse_enabled = false;

        // Timeline after the solution: nothing at 2.9 seconds, the "complete" node and its sound
        // at 3.1, the movement finished at 4.1 and the final screen at 5.1. The steps add up, so
        // changing one shifts all later checks.
        g.harness().run(2.9f);
        EXPECT_FALSE(g.shown("complete"));
        EXPECT_EQ(g.plays("Gameover_snd"), 0);
        g.harness().run(0.2f);
        EXPECT_TRUE(g.shown("complete"));
        EXPECT_TRUE(g.shown("Bg1/zoom3/char"));
        EXPECT_EQ(g.plays("Gameover_snd"), 1);

        // At 4.1 seconds the position and both scales must have reached their end values, while
        // the final screen is still hidden.
        g.harness().run(1.0f);
        EXPECT_TRUE(near(g.node("complete").local_position(), {0, 200, 0}));
        EXPECT_TRUE(near(g.node("complete").local_scale(), {100, 100, 100}));
        EXPECT_TRUE(near(g.node("Bg1/zoom3/char").local_scale(), {2, 2, 2}));
        EXPECT_FALSE(g.shown(c.screen));

        g.harness().run(1.0f);
        EXPECT_TRUE(g.shown(c.screen));
        EXPECT_FALSE(g.shown(c.other));
        for (const char* hidden : {"Box", "complete", "inventory", "Bg1"})
            EXPECT_FALSE(g.shown(hidden)) << hidden;
        EXPECT_TRUE(g.registry().mouse_enabled);
    }
}

TEST(NavigationZoom, OnAndroidTheBackdropKeepsTheStretchOfTheFirstCloseUp) {
    FixtureGame g("navigation", "rooms.json", platform::PlatformKind::Android);
    play_rooms(g);
    engine::NodeRef backdrop = g.node("zoom_container/bg");
    backdrop.set_local_scale({1.5f, 1, 1});
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
    // The first opening stores the backdrop's x scale times 100, so 1.5 becomes 150. Only x keeps
    // this stretch; y and z become 100.
    EXPECT_FLOAT_EQ(g.game().shared<Zoom_TouchShared>().zoombg_scaleX, 150);
    EXPECT_TRUE(near(backdrop.local_scale(), {150, 100, 100}));
    EXPECT_TRUE(g.log().contains(LogLevel::Info, "zoombg_scaleX"));

    ASSERT_TRUE(g.harness().tap("zoom_container/zoom_close"));
    g.harness().run(kGateTime);
    // A new scale of 3 would give 300 if it were measured again. The second opening uses the
    // stored 150 instead and multiplies by ss_scale: 150 * 0.5 = 75 for x and 100 * 0.5 = 50 for y
    // and z.
    backdrop.set_local_scale({3, 1, 1});
    g.registry().ss_scale = 0.5f;
    ASSERT_TRUE(g.harness().tap("Bg1/zoom3"));
    EXPECT_TRUE(near(backdrop.local_scale(), {75, 50, 50}));
}

TEST(NavigationZoom, SolvedSpotIsShownSolvedInTheNextGame) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
    solve_open_view(g);
    // Saved after the solution, so the next game can only know of it through the file.
    g.global().SaveGame();
    g.harness().run(1);

    g.restart();
    g.resume();
    // No time is run after resuming, so a spot restored as solved shows its object without waiting
    // for the delay that follows a fresh solution.
    EXPECT_TRUE(g.shown("Bg1/zoom1/object"));
    EXPECT_FALSE(g.shown("Bg1/zoom1/panel"));
    EXPECT_FALSE(takes_taps(g.node("Bg1/zoom1")));
    EXPECT_FALSE(g.shown("Bg1/lamp"));
    EXPECT_TRUE(g.shown("Bg1/key_shadow"));
    EXPECT_TRUE(g.shown("Bg1/zoom2/panel")) << "an unsolved spot shows its panel";
    EXPECT_FALSE(g.shown("Bg1/zoom2/object"));
    EXPECT_TRUE(takes_taps(g.node("Bg1/zoom2")));

    // The harness still reports a hit on a spot that no longer takes taps. What counts is that no
    // view opens.
    ASSERT_TRUE(g.harness().tap("Bg1/zoom1"));
    EXPECT_FALSE(g.registry().zoom);
}

TEST(NavigationZoom, ClosingWithoutAnOpenedCloseUpIsLogged) {
    FixtureGame g("navigation", "rooms.json");
    play_rooms(g);
    // Called directly with no tap before it, so there is no current close-up to put away. The call
    // must log this and leave the room visible.
    spot(g, 2).hide_show_fun();
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "no close-up has been opened"));
    EXPECT_TRUE(g.shown("Bg1"));
}

TEST(NavigationZoom, SpotsWithoutAUsableNumberDoNothing) {
    FixtureGame g("navigation", "bad_names.json");
    g.start();
    g.harness().frame();
    // A name without a number is reported by its node path, and a number out of range by its value
    // and the permitted limits.
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "Canvas/Bg1/zoomX"));
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "zoom number 200 is outside 0 to 104"));
    const std::filesystem::path save = g.global().save_file().path();
    // Clears away whatever starting the game has saved, so a file found at the end could only come
    // from the taps on the bad spots.
    g.flush_saves();
    std::filesystem::remove(save);
    for (const char* bad : {"Bg1/zoomX", "Bg1/zoom200"}) {
        // Tap and move both reach the nodes, so the missing view, save and cursor picture show
        // that the spots ignore the events, not that the events missed them.
        ASSERT_TRUE(g.harness().tap(bad));
        ASSERT_TRUE(g.harness().move_to(bad));
    }
    EXPECT_FALSE(g.registry().zoom);
    g.flush_saves();
    EXPECT_FALSE(std::filesystem::exists(save));
    EXPECT_TRUE(g.shown("Bg1"));
    EXPECT_EQ(g.game().cursor().picture, "") << "the cursor was never set";
}

TEST(NavigationZoom, ContainerFillsTheInnerListsOnItsFirstFrame) {
    FixtureGame g("navigation", "rooms.json");
    g.start();
    const auto& lists = g.registry().inner_arr;
    // The entries are text, not numbers, and they keep their order.
    EXPECT_EQ(lists[1], (std::vector<std::string>{"5", "31", "32"}));
    EXPECT_EQ(lists[3], (std::vector<std::string>{"9"}));
    for (const int empty : {2, 4, 5, 6, 7, 8, 9, 10})
        EXPECT_TRUE(lists[static_cast<std::size_t>(empty)].empty()) << empty;
}

TEST(NavigationZoom, ContainerRefusesListPiecesThatAreNotNumbers) {
    FixtureGame g("navigation", "bad_names.json");
    g.start();
    const auto& lists = g.registry().inner_arr;
    // The first piece of a list is its item number. In "x,3" that piece cannot be read, so the
    // whole list is dropped, including the readable 3.
    EXPECT_TRUE(lists[1].empty()) << "without its item number the list means nothing";
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "inner1 \"x,3\""));
    EXPECT_EQ(lists[2], (std::vector<std::string>{"5", "6"}));
    EXPECT_TRUE(g.log().contains(LogLevel::Error, "\"y\""));
    // The piece " 8" passes as a number but is stored with its leading space, so comparing it with
    // "8" would fail.
    EXPECT_EQ(lists[4], (std::vector<std::string>{"7", " 8"})) << "pieces are kept untrimmed";
}

} // namespace
} // namespace navigation::test
