/*
 * Plays items from the bar onto targets in the room and checks what each use does to the registry,
 * the save, the sounds and the scene. A test fills the bar with play_holding, drags with drop_on
 * or drag_item, checks the immediate effects, then runs the harness up to and past the delayed
 * ones. An item ends up in one of three ways: back at rest in its slot, removed from inv_arr, or
 * parked far away while still held. Container items open an inner view on the press instead, and
 * the last tests cover that view's closing and its failure cases.
 */
#include "InteractionGame.hpp"
#include "engine/Collider.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "interaction/Click_fun.hpp"
#include "interaction/HitScript.hpp"
#include "interaction/Inventory_Script.hpp"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace interaction::test {
namespace {

using Items = std::vector<int>;
// Local position of an item picture lying in its slot. A refused item must return to exactly this.
constexpr engine::Vec3 kAtRest{0, 0, 0};
// Where a picture waits out of sight while its item stays in inv_arr, as the key does between its
// turns and the last item does during the ending.
constexpr engine::Vec3 kParked{5000, 5000, 1000};

// Asks the list and not the scene, so a parked item still counts as held.
bool held(InteractionGame& g, int item) {
    const auto& items = g.registry().inv_arr;
    return std::find(items.begin(), items.end(), item) != items.end();
}

TEST(ItemUseTest, TheRightItemOnASingleTargetOpensItAndIsUsedUp) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7});
    // Nothing is run between the drop and the checks up to the save, so all of these effects
    // belong to the release itself.
    g.drop_on(3, "Bg1/board1");
    core::Registry& r = g.registry();
    EXPECT_TRUE(g.flag(r.hit_arr, 3));
    EXPECT_TRUE(g.flag(r.seen_arr, 30)) << "Saw_Another_Hint";
    EXPECT_TRUE(g.node("Bg1/board1/panel/3").sprite()->enabled);
    EXPECT_FALSE(g.node("Bg1/board1").collider()->enabled);
    EXPECT_EQ(g.plays("Dooropen_snd"), 1);
    EXPECT_EQ(g.node("Custom/hit_eff").particles()->play_count, 1);
    EXPECT_FALSE(g.shown("Bg1/board1/hide_me"));
    EXPECT_TRUE(g.shown("Bg1/board1/show_me"));
    EXPECT_EQ(r.inv_arr, (Items{0, 0, 0, 0, 7}));
    // Reads the save and not the live registry, which shows that the use is stored before the
    // delayed part of the opening has played.
    EXPECT_TRUE(g.saved().hit_arr[3]);

    // The opened look must not appear at once; it replaces the panel only after the delay.
    EXPECT_FALSE(g.shown("Bg1/board1/object"));
    g.harness().run(0.35f); // 0.3 s: the target has a slot picture for the item
    EXPECT_TRUE(g.shown("Bg1/board1/object"));
    EXPECT_TRUE(g.is_gone("Bg1/board1/panel"));
    EXPECT_FALSE(g.logged_errors()) << g.log_text();
}

struct Miss {
    const char* name;
    int item;
    const char* target; // null: released over empty space
};

class ItemUseTestMiss : public ::testing::TestWithParam<Miss> {};

TEST_P(ItemUseTestMiss, AnItemNotTakenGoesBackToItsSlotAndChangesNothing) {
    const Miss& c = GetParam();
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7, 4});
    // A copy, since registry() gives the live object and a reference would compare it with itself.
    const core::Registry before = g.registry();
    if (c.target)
        g.drop_on(c.item, c.target);
    else
        g.drag_item(c.item, {{-60, 20}});
    EXPECT_EQ(g.item(g.slot_of(c.item)).local_position(), kAtRest);
    EXPECT_EQ(g.registry().inv_arr, before.inv_arr);
    EXPECT_EQ(g.registry().hit_arr, before.hit_arr);
    // Play counts are added, so zero means that neither sound was heard.
    EXPECT_EQ(g.plays("Dooropen_snd") + g.plays("Objhit_snd"), 0);
}

// Each target takes other items than the one dropped: board1 takes 3, board2 takes 4 and 5, and
// the key hole takes 6.
INSTANTIATE_TEST_SUITE_P(Drops, ItemUseTestMiss,
                         ::testing::Values(Miss{"wrong_item_on_single_target", 7, "Bg1/board1"},
                                           Miss{"item_outside_a_multi_range", 3,
                                                "Bg1/board2/panel/4"},
                                           Miss{"other_item_on_a_key_hole", 7, "Bg1/key_hit1"},
                                           Miss{"empty_space", 3, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Items take no drag while input is locked: not during a collectable's flight (a drop then
// used to break the bar's column), and not after an earlier drag either.
TEST(ItemUseTest, AnItemTakesNoDragWhileInputIsLocked) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7});
    // A drag that ends over nothing comes first, so the lock is tested on an item that has been
    // picked up and put back before.
    g.drag_item(3, {{-60, 20}});
    g.harness().tap("Bg1/obj5");
    engine::NodeRef item = g.item(g.slot_of(3));
    // Press, move and release are separate here because the item's position has to be read in the
    // middle of the drag.
    g.harness().press_at(item.world_position().xy());
    g.harness().move_at(g.world_of("Bg1/board1"));
    EXPECT_EQ(item.local_position(), kAtRest) << "it does not follow the pointer";
    g.harness().release_at(g.world_of("Bg1/board1"));
    EXPECT_FALSE(g.flag(g.registry().hit_arr, 3));

    // Lets the collectable's flight end, then closes the input by hand, so the second refusal can
    // only come from mouse_enabled.
    g.harness().run(1.1f);
    g.registry().mouse_enabled = false;
    g.drop_on(3, "Bg1/board1");
    EXPECT_FALSE(g.flag(g.registry().hit_arr, 3));
    g.registry().mouse_enabled = true;
    g.drop_on(3, "Bg1/board1");
    EXPECT_TRUE(g.flag(g.registry().hit_arr, 3)) << "open input takes the drag again";
    // Item 5 has arrived from the flight and item 3 is used up, so neither refused drag disturbed
    // the list.
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 7, 5}));
}

TEST(ItemUseTest, AUsedTargetTakesNoSecondItem) {
    InteractionGame g;
    // Marks the target as used before the game is entered, as a save from a later point would.
    g.registry().hit_arr[3] = true;
    g.play_holding({0, 0, 0, 0, 3});
    g.drop_on(3, "Bg1/board1");
    EXPECT_TRUE(held(g, 3));
    EXPECT_EQ(g.item(g.slot_of(3)).local_position(), kAtRest);
}

TEST(ItemUseTest, WhileTheMenuIsOpenAnItemCannotBeDragged) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3});
    g.registry().menu_open = true;
    g.drop_on(3, "Bg1/board1");
    EXPECT_TRUE(held(g, 3));
    EXPECT_FALSE(g.flag(g.registry().hit_arr, 3));
    EXPECT_EQ(g.item(g.slot_of(3)).local_position(), kAtRest);
}

TEST(ItemUseTest, OverTwoTargetsTheLastOneEnteredDecides) {
    for (const bool board1_last : {true, false}) {
        SCOPED_TRACE(board1_last ? "board1 entered last" : "board12 entered last");
        InteractionGame g;
        g.node("Bg1/board12").set_local_position({-17, -10, 0}); // overlaps board1 at x -19..-18
        g.play_holding({0, 0, 0, 0, 3});
        // Where the drag first touches decides the order. At x -15.5 only board12 is under the
        // pointer and at -21 only board1, so moving on to -18.5, where both lie, enters the other
        // one last.
        const engine::Vec2 first = board1_last ? engine::Vec2{-15.5f, -10} : engine::Vec2{-21, -10};
        g.drag_item(3, {first, {-18.5f, -10}});
        EXPECT_EQ(g.flag(g.registry().hit_arr, 3), board1_last);
        // Board12 takes item 12 and not 3. When it is entered last, item 3 is refused although
        // board1 lies under the pointer too.
        EXPECT_EQ(held(g, 3), !board1_last);
    }
}

TEST(ItemUseTest, AnAnimatedPanelPlaysAndLeavesAfterItsAnimationTime) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 12});
    // Gives the target something to hide, so the test can see when its completed look is applied.
    g.node("Bg1/board12").get_component<HitScript>()->hide_arr = {g.node("Bg1/obj8")};
    g.drop_on(12, "Bg1/board12");
    EXPECT_TRUE(g.node("Bg1/board12/panel").animation()->playing);
    EXPECT_TRUE(g.shown("Bg1/obj8")) << "the completed look waits for the animation";
    // The checks at 0.9 s and 1.05 s enclose the change, which must come with the end of the
    // animation and not with the drop.
    g.harness().run(0.9f);
    EXPECT_FALSE(g.shown("Bg1/board12/object"));
    g.harness().run(0.15f);
    EXPECT_TRUE(g.shown("Bg1/board12/object"));
    EXPECT_TRUE(g.is_gone("Bg1/board12/panel"));
    EXPECT_FALSE(g.shown("Bg1/obj8"));
}

// --- multi-item targets ----------------------------------------------------------------

TEST(ItemUseTest, ByItemNumberEachItemFillsItsOwnSlotAndTheLastOneFinishes) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 4, 5});
    core::Registry& r = g.registry();
    g.drop_on(5, "Bg1/board2/panel/4"); // Hit_Type 2: item 5 goes to slot 5 wherever dropped
    EXPECT_TRUE(g.flag(r.hit_arr, 5));
    // The flag follows the item number here, so slot 4 stays open although the item was released
    // on it.
    EXPECT_FALSE(g.flag(r.hit_arr, 4));
    EXPECT_TRUE(g.node("Bg1/board2/panel/5").sprite()->enabled);
    EXPECT_FALSE(g.node("Bg1/board2/panel/5").collider()->enabled);
    EXPECT_FALSE(g.node("Bg1/board2/panel/4").sprite()->enabled);
    EXPECT_EQ(g.plays("Objhit_snd"), 1);
    EXPECT_EQ(g.plays("Dooropen_snd"), 0) << "the first placement does not finish the target";
    EXPECT_EQ(r.inv_arr, (Items{0, 0, 0, 0, 4})) << "but it uses the item up";
    // Longer than the 0.55 s that is enough for a finished target below, so a panel still standing
    // here is unfinished and not just late.
    g.harness().run(0.6f);
    EXPECT_TRUE(g.shown("Bg1/board2/panel"));
    EXPECT_FALSE(g.shown("Bg1/board2/object"));

    // Fills the last open slot, which brings the finishing sound and later swaps the panel for the
    // object.
    g.drop_on(4, "Bg1/board2/panel/4");
    EXPECT_TRUE(g.flag(r.hit_arr, 4));
    EXPECT_EQ(g.plays("Dooropen_snd"), 1);
    EXPECT_EQ(r.inv_arr, (Items{0, 0, 0, 0}));
    g.harness().run(0.55f);
    EXPECT_TRUE(g.shown("Bg1/board2/object"));
    EXPECT_TRUE(g.is_gone("Bg1/board2/panel"));
}

TEST(ItemUseTest, ThePlacedPieceSlidesInFromItsSideAndSettles) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 5});
    g.drop_on(5, "Bg1/board2/panel/5");
    // Hit_move_type Left: one sprite width (0.8) to the left of its place (x 1).
    EXPECT_FLOAT_EQ(g.game().shared<HitScriptShared>().hit_move_disX, 0.2f);
    // The piece should start near 1 - 0.8 = 0.2. The bound is loose because the slide may already
    // have begun.
    EXPECT_LT(g.node("Bg1/board2/panel/5").local_position().x, 0.5f);
    g.harness().run(0.6f);
    // The end position is compared exactly, so the slide must finish on its place and not merely
    // close to it.
    EXPECT_EQ(g.node("Bg1/board2/panel/5").local_position(), (engine::Vec3{1, 0, 0}));
    EXPECT_EQ(g.node("Bg1/board2/panel/5").local_scale(), (engine::Vec3{1, 1, 1}));
}

TEST(ItemUseTest, BySlotAnyItemOfTheRangeFillsTheSlotItIsDroppedOn) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 10, 11});
    core::Registry& r = g.registry();
    g.drop_on(11, "Bg1/board3/panel/10");
    // The reverse of board2: the flag belongs to the slot under the pointer, so item 11 sets flag
    // 10, and item 10 sets flag 11 afterwards.
    EXPECT_TRUE(g.flag(r.hit_arr, 10));
    EXPECT_FALSE(g.flag(r.hit_arr, 11));
    g.drop_on(10, "Bg1/board3/panel/11");
    EXPECT_TRUE(g.flag(r.hit_arr, 11));
    g.harness().run(0.6f);
    EXPECT_TRUE(g.shown("Bg1/board3/object"));
    EXPECT_TRUE(g.shown("Bg1/board3/panel")) << "Panel_Active keeps the panel";
    EXPECT_TRUE(g.node("Bg1/board3/panel/10").sprite()->enabled);
    EXPECT_TRUE(g.node("Bg1/board3/panel/11").sprite()->enabled);
}

// --- the two key holes -----------------------------------------------------------------

struct KeyOrder {
    const char* name;
    const char* first;
    const char* second;
    // Seconds from the drop until the key lies in its slot again. It differs between the two
    // holes.
    float comes_back_after;
};

class ItemUseTestKeyHoles : public ::testing::TestWithParam<KeyOrder> {};

TEST_P(ItemUseTestKeyHoles, TheKeyComesBackAfterItsFirstTurnAndIsUsedUpByTheSecond) {
    const KeyOrder& c = GetParam();
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 6});
    g.drop_on(6, c.first);
    EXPECT_TRUE(held(g, 6));
    // The key is still in the list but out of reach, so it cannot be used on the other hole while
    // the first is turning.
    EXPECT_EQ(g.item(g.slot_of(6)).local_position(), kParked);
    EXPECT_TRUE(g.node(std::string(c.first) + "/panel").animation()->playing);
    EXPECT_FALSE(g.node(c.first).collider()->enabled);
    // Looks 0.1 s before the return and then 0.05 s after it; for 2.2 s that is at 2.1 and 2.25 s.
    g.harness().run(c.comes_back_after - 0.1f);
    EXPECT_EQ(g.item(g.slot_of(6)).local_position(), kParked);
    g.harness().run(0.15f);
    EXPECT_EQ(g.item(g.slot_of(6)).local_position(), kAtRest);
    EXPECT_TRUE(g.shown(std::string(c.first) + "/object"));
    EXPECT_TRUE(g.is_gone(std::string(c.first) + "/panel"));

    g.drop_on(6, c.second);
    // The second use removes the key directly, with no parking and no return.
    EXPECT_FALSE(held(g, 6));
    // Both flags must be set whichever hole came first.
    EXPECT_TRUE(g.flag(g.registry().hit_arr, 6));
    EXPECT_TRUE(g.flag(g.registry().hit_arr, 50));
}

// The key's return after its first turn is for that use only: used next on an ordinary slot
// it is consumed there, not parked out of sight.
TEST(ItemUseTest, AfterTheKeysFirstTurnAnOrdinaryUseConsumesIt) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 6});
    // Widens board3's range to include the key's number 6, which makes it an ordinary slot target
    // for the key.
    g.component<HitScript>("Bg1/board3").hit_arr = {6, 7, 8, 9, 10, 11};
    g.drop_on(6, "Bg1/key_hit1");
    // Outlasts the 2.2 s that this hole keeps the key.
    g.harness().run(2.3f);
    // Fatal, because a key that is still parked could not be pressed in its slot and the rest
    // would prove nothing.
    ASSERT_EQ(g.item(g.slot_of(6)).local_position(), kAtRest);
    g.drop_on(6, "Bg1/board3/panel/10");
    EXPECT_TRUE(g.flag(g.registry().hit_arr, 10));
    EXPECT_FALSE(held(g, 6));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ItemUseTestKeyHoles,
    ::testing::Values(KeyOrder{"first_hole_first", "Bg1/key_hit1", "Bg1/key_hit2", 2.2f},
                      KeyOrder{"second_hole_first", "Bg1/key_hit2", "Bg1/key_hit1", 2.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the final target ------------------------------------------------------------------

TEST(ItemUseTest, TheFinalTargetParksTheItemLocksInputAndPlaysTheEnding) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 9});
    // Makes sure the music was playing, so that its silence after the drop is the work of the
    // ending.
    ASSERT_TRUE(g.node("AudioManager/Bg_snd").audio()->playing);
    g.drop_on(9, "Bg1/board9");
    core::Registry& r = g.registry();
    // Input closes with the drop and opens again only when the completion screen is up, as checked
    // at the end.
    EXPECT_FALSE(r.mouse_enabled);
    EXPECT_FALSE(g.node("AudioManager/Bg_snd").audio()->playing);
    EXPECT_TRUE(held(g, 9));
    EXPECT_EQ(g.item(g.slot_of(9)).local_position(), kParked);
    EXPECT_TRUE(g.game().shared<Inventory_ScriptShared>().game_end);
    EXPECT_FLOAT_EQ(g.game().shared<Inventory_ScriptShared>().char_scale, 2);

    // The ending runs in stages: the banner and the character appear between 1.9 and 2.05 s, are
    // fully grown by 3.1 s, and give way to the completion screen by 5.1 s.
    g.harness().run(1.9f);
    EXPECT_FALSE(g.shown("complete"));
    g.harness().run(0.15f);
    EXPECT_EQ(g.plays("Gameover_snd"), 1);
    EXPECT_TRUE(g.shown("complete"));
    EXPECT_TRUE(g.shown("Bg1/board9/char"));
    g.harness().run(1.05f);
    EXPECT_EQ(g.node("complete").local_scale(), (engine::Vec3{100, 100, 100}));
    // The character grows to the char_scale read above, the same 2 on each axis.
    EXPECT_EQ(g.node("Bg1/board9/char").local_scale(), (engine::Vec3{2, 2, 2}));
    g.harness().run(2);
    EXPECT_TRUE(g.shown("GameComplete"));
    EXPECT_FALSE(g.shown("AndroidComplete"));
    for (const char* hidden : {"complete", "inventory", "Box", "Bg1"})
        EXPECT_FALSE(g.shown(hidden)) << hidden;
    EXPECT_TRUE(r.mouse_enabled);
    EXPECT_FALSE(g.logged_errors()) << g.log_text();
}

// The final target inside a close-up: the completion screen closes the view under it, so no
// close button is left to bring the room back.
TEST(ItemUseTest, TheEndingInsideACloseUpLeavesNoCloseButtonOverTheScreen) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 10});
    core::Registry& r = g.registry();
    // Builds the state of an open close-up by hand: the two registry values, the hidden room and
    // the visible zoom1 must agree.
    r.zoom = true;
    r.current_zoom = 1;
    for (const char* room_part : {"Bg1", "Menu"})
        g.node(room_part).set_active(false);
    g.node("zoom_container/zoom1").set_active(true);
    // The close button follows the registry during a frame. The check after it makes sure that
    // there is a button for the ending to remove.
    g.harness().frame();
    ASSERT_TRUE(g.shown("zoom_container/zoom_close"));
    g.drop_on(10, "zoom_container/zoom1/board10");
    // The whole ending in one run, the sum of the stages 1.9, 0.15, 1.05 and 2 s used above.
    g.harness().run(5.1f);
    ASSERT_TRUE(g.shown("GameComplete"));
    EXPECT_FALSE(g.shown("zoom_container/zoom_close"));
    EXPECT_FALSE(g.shown("zoom_container/zoom1"));
    // Taps where the button was. The result is ignored on purpose; what counts is that the room
    // does not come back over the completion screen.
    g.harness().tap("zoom_container/zoom_close");
    g.harness().run(0.3f);
    EXPECT_FALSE(g.shown("Bg1"));
    EXPECT_FALSE(g.shown("Menu"));
    EXPECT_TRUE(g.shown("GameComplete"));
}

TEST(ItemUseTest, OnAndroidTheEndingShowsTheAndroidScreen) {
    // Only the platform differs from the desktop ending, and it decides which of the two screens
    // is shown.
    InteractionGame g("room.json", platform::PlatformKind::Android);
    g.play_holding({0, 0, 0, 0, 9});
    g.drop_on(9, "Bg1/board9");
    g.harness().run(5.1f);
    EXPECT_TRUE(g.shown("AndroidComplete"));
    EXPECT_FALSE(g.shown("GameComplete"));
}

// --- container items -------------------------------------------------------------------

TEST(ItemUseTest, PressingAContainerItemOpensItsInnerViewAndSavesItsClues) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 8});
    core::Registry& r = g.registry();
    // The first entry is the number of the container item, and the following ones are the clues
    // marked as seen when it opens.
    r.inner_arr[1] = {"8", "20", "21"};
    // With a close-up recorded as current, the opening must hide zoom1 as well as the room.
    r.current_zoom = 1;
    engine::NodeRef item = g.item(g.slot_of(8));
    // There is no release: the view opens on the press, and the item must not be left dragging.
    g.harness().press_at(item.world_position().xy());
    EXPECT_TRUE(r.inner_open);
    EXPECT_EQ(r.current_inner_num, 1);
    // The registry keeps a plain pointer to the picture's node, which is why the later tests check
    // that it is cleared when the node goes.
    EXPECT_EQ(r.current_inner_box, item.get());
    EXPECT_FALSE(item.active_self());
    EXPECT_FALSE(item.get_component<Inventory_Script>()->dragging);
    EXPECT_TRUE(g.flag(r.seen_arr, 20));
    EXPECT_TRUE(g.flag(r.seen_arr, 21));
    const core::SaveData saved = g.saved();
    EXPECT_TRUE(saved.seen_arr[20] && saved.seen_arr[21]) << "the clues outlive leaving now";
    for (const char* shown :
         {"zoom_container/zoom_close", "zoom_container/ibg", "zoom_container/inner1"})
        EXPECT_TRUE(g.shown(shown)) << shown;
    for (const char* hidden :
         {"Menu", "Bg1", "inventory/left_arw", "inventory/right_arw", "zoom_container/zoom1"})
        EXPECT_FALSE(g.shown(hidden)) << hidden;
}

// Holding container item 8 and tapping it, which opens inner1 over the room.
void open_container_item(InteractionGame& g) {
    g.play_holding({0, 0, 0, 0, 8});
    g.registry().inner_arr[1] = {"8", "20"};
    g.harness().press_at(g.item(g.slot_of(8)).world_position().xy());
    // Ends the press, so the pointer is up before a test taps the close button.
    g.harness().release_at({0, 0});
    // These checks return from this helper only; a calling test would still go on.
    ASSERT_TRUE(g.registry().inner_open);
    ASSERT_NE(g.registry().current_inner_box, nullptr);
}

TEST(ItemUseTest, AContainerItemRemovedWhileItsInnerViewIsOpenLeavesTheViewClosable) {
    InteractionGame g;
    open_container_item(g);
    core::Registry& r = g.registry();
    g.global().iobj_remove_fun(8);
    // Gives the removed slot time to be destroyed, after which the registry must not point to its
    // picture.
    g.harness().run(1);
    EXPECT_EQ(r.current_inner_box, nullptr) << "the item's node is gone";

    // Closing has no item picture to bring back now, and must still restore the room.
    ASSERT_TRUE(g.harness().tap("zoom_container/zoom_close"));
    EXPECT_FALSE(r.inner_open);
    EXPECT_FALSE(g.shown("zoom_container/inner1"));
    EXPECT_TRUE(g.shown("Bg1"));
}

TEST(ItemUseTest, ASceneLoadedAgainKeepsNoReferenceIntoTheOldOne) {
    InteractionGame g;
    open_container_item(g);
    core::Registry& r = g.registry();
    // Loads the same room into the running harness, which destroys the nodes that the registry and
    // the shared state pointed to.
    ASSERT_TRUE(g.harness().load(std::filesystem::path(FW_FIXTURES) / "interaction/room.json"));
    EXPECT_EQ(r.current_inner_box, nullptr);
    EXPECT_EQ(g.game().shared<Click_funShared>().Global, nullptr);
    g.harness().frame();
    // The flag says that a view is open while the new scene has just been loaded, so the close
    // button is switched on by hand to leave that state.
    ASSERT_TRUE(r.inner_open) << "the registry outlives the scene";
    g.node("zoom_container/zoom_close").set_active(true);
    g.harness().run(1);
    ASSERT_TRUE(g.harness().tap("zoom_container/zoom_close"));
    EXPECT_FALSE(r.inner_open);
}

TEST(ItemUseTest, WithAnInnerViewOpenAContainerItemIsDraggedInstead) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 8});
    core::Registry& r = g.registry();
    r.inner_arr[1] = {"8", "20"};
    // Set by hand without opening a view, so the press finds the one condition under which item 8
    // acts as an ordinary item.
    r.inner_open = true;
    engine::NodeRef item = g.item(g.slot_of(8));
    g.harness().press_at(item.world_position().xy());
    g.harness().move_at({-40, 20});
    EXPECT_TRUE(item.active_self());
    EXPECT_FLOAT_EQ(item.world_position().x, -40);
    // An unset clue shows that the press did not open the view on its way to becoming a drag.
    EXPECT_FALSE(g.flag(r.seen_arr, 20));
    g.harness().release_at({-40, 20});
    EXPECT_EQ(item.local_position(), kAtRest);
}

// An inner view the scene cannot show (no zoom container, or no close button to leave it)
// does not open: the room stays and the item is an ordinary one.
TEST(ItemUseTest, AnInnerViewTheSceneCannotShowDoesNotHideTheRoom) {
    // The false pass takes away the zoom container and the true pass keeps it but destroys the
    // close button, each in a fresh game.
    for (const bool container : {false, true}) {
        SCOPED_TRACE(container ? "no close button" : "no zoom container");
        InteractionGame g;
        if (container)
            g.game().destroy(g.node("zoom_container/zoom_close"));
        else
            g.global().zoom_container = nullptr;
        g.play_holding({0, 0, 0, 0, 8});
        core::Registry& r = g.registry();
        r.inner_arr[1] = {"8", "20"};
        // The press would normally open the view. Here it must become a plain drag, which ends
        // over nothing and returns the item.
        g.drag_item(8, {{-60, 20}});
        EXPECT_FALSE(r.inner_open);
        for (const char* shown : {"Bg1", "Menu", "inventory/left_arw"})
            EXPECT_TRUE(g.shown(shown)) << shown;
        EXPECT_TRUE(g.item(g.slot_of(8)).active_self());
        // A view that fails to open must not leave the input closed behind it.
        EXPECT_TRUE(r.mouse_enabled);
        EXPECT_TRUE(g.logged(engine::LogLevel::Error, "inner1 does not open")) << g.log_text();
    }
}

TEST(ItemUseTest, AnItemPictureWithoutANumberIsNamedInTheLogAndNeverDrags) {
    InteractionGame g("bad_names.json");
    g.harness().press("Bg1/x");
    g.harness().move_at({-20, -10});
    g.harness().release_at({-20, -10});
    // The log must give the full node path, so that the badly named picture can be found in the
    // scene.
    EXPECT_TRUE(g.logged(engine::LogLevel::Error, "Canvas/Bg1/x")) << g.log_text();
    EXPECT_FALSE(g.component<Inventory_Script>("Bg1/x").dragging);
    // The picture still has its position from the scene, so neither the move nor the release
    // touched it.
    EXPECT_EQ(g.node("Bg1/x").local_position(), (engine::Vec3{30, 10, 0}));
}

} // namespace
} // namespace interaction::test
