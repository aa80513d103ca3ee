/*
 * Checks that the inventory bar's column of slots stays in step with registry().inv_arr through
 * loading, adding, removing, re-skinning and scrolling. Each test builds its own InteractionGame,
 * enters play, acts by a tap, a call on global() or a direct change to the scene, and where the
 * bar moves over time runs the harness before looking at it. expect_column ties the two sides
 * together by comparing slot count, spacing and pictures with the list. Many run times fall just
 * before or just after a timed step, so changing a duration in the game means changing them too.
 */
#include "InteractionGame.hpp"
#include "core/Custom_Script.hpp"
#include "engine/Collider.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace interaction::test {
namespace {

using Items = std::vector<int>;
constexpr float kPitch = box_add::kSlotPitch;

// Slot i of n sits 1.21 lower per newer slot above it.
void expect_column(InteractionGame& g) {
    const std::size_t n = g.slot_count();
    // A fatal assertion leaves only this helper, so the calling test goes on after a count
    // mismatch.
    ASSERT_EQ(n, g.registry().inv_arr.size());
    // With seven slots, slot 6 is expected at 0, slot 4 at -2.42 and slot 0 at -7.26. The
    // subtraction is unsigned but cannot wrap, since i stays below n.
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_NEAR(g.slot(i).local_position().y, -kPitch * float(n - 1 - i), 1e-4f) << i;
    // Spacing alone would not notice a slot with a wrong, missing or second picture; comparing the
    // active pictures in slot order does.
    EXPECT_EQ(g.shown_items(), g.registry().inv_arr);
}

TEST(InventoryBarTest, ANewGameShowsFourBlankSlots) {
    InteractionGame g;
    g.play();
    EXPECT_EQ(g.slot_count(), 4u);
    expect_column(g);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(g.slot(i).local_scale(), (engine::Vec3{1, 1, 1}));
}

TEST(InventoryBarTest, TheSavedListComesBackInOrderNewestOnTop) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7, 5});
    expect_column(g);
    // Index 6 is the end of the list and so the newest item, which has no offset from Boxes
    // itself.
    EXPECT_FLOAT_EQ(g.item(6).world_position().y, g.node("inventory/Boxes").world_position().y);
}

TEST(InventoryBarTest, ASavedItemWithoutAPictureKeepsAnEmptySlotInStep) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 300, 7});
    EXPECT_EQ(g.slot_count(), 6u) << "slot i stays the slot of inv_arr[i]";
    EXPECT_TRUE(g.logged(engine::LogLevel::Error, "no item picture \"300\"")) << g.log_text();
    EXPECT_EQ(g.shown_items(), (Items{0, 0, 0, 0, 7}));
    // Item 7 sits behind the item without a picture. Had 300 been given no slot, index 5 would
    // point past the column and the removal could not find its slot.
    g.global().iobj_remove_fun(7);
    g.harness().run(0.35f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 300}));
    EXPECT_EQ(g.slot_count(), 5u);
}

TEST(InventoryBarTest, AShownItemGetsAHalfUnitTriggerWhateverItsScale) {
    InteractionGame g;
    // The scale is uneven so that both axes are checked: the collider size is local, so 0.25 times
    // 2 and 0.125 times 4 both give half a unit.
    g.node("iBox/7").set_local_scale({2, 4, 1});
    g.play_holding({0, 0, 0, 0, 7});
    const engine::BoxCollider* c = g.item(4).collider();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->is_trigger);
    EXPECT_FLOAT_EQ(c->size.x * 2, 0.5f);
    EXPECT_FLOAT_EQ(c->size.y * 4, 0.5f);
}

TEST(InventoryBarTest, AddingPushesTheSlotsDownAndGrowsThePreviewFirst) {
    InteractionGame g;
    g.play();
    g.harness().tap("Bg1/obj3");
    EXPECT_TRUE(g.shown("Box"));
    // Stops short of the 0.7 s at which the slot is added. By now the old slots stand one pitch
    // lower, slot 3 at -1.21 and slot 0 at -4.84, which leaves the top place free.
    g.harness().run(0.65f);
    EXPECT_EQ(g.node("Box").local_scale(), (engine::Vec3{100, 100, 0}));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(g.slot(i).local_position().y, -kPitch * float(4 - i), 1e-4f) << i;
    EXPECT_EQ(g.slot_count(), 4u) << "the real slot comes 0.7 s after the press";

    // Brings the total to 0.75 s, past the moment when the preview gives way to the real slot.
    g.harness().run(0.1f);
    EXPECT_FALSE(g.shown("Box"));
    EXPECT_EQ(g.slot_count(), 5u);
    expect_column(g);
}

TEST(InventoryBarTest, RemovingAMiddleItemClosesTheGapFromBelow) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7, 5});
    const float newest_y = g.slot(6).local_position().y;
    g.global().iobj_remove_fun(7);
    // The list shrinks within the call itself, while the column gets 0.35 s to close up.
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 3, 5}));
    EXPECT_EQ(g.plays("iobj_remove_snd"), 1);
    g.harness().run(0.35f);
    expect_column(g);
    // The old slot 6 is slot 5 now and must not have moved. The older slots come up instead, slot
    // 4 from -2.42 to -1.21.
    EXPECT_FLOAT_EQ(g.slot(5).local_position().y, newest_y) << "newer slots stay";
    EXPECT_EQ(g.saved().inv_arr, (Items{0, 0, 0, 0, 3, 5}));
}

TEST(InventoryBarTest, TwoRemovalsInOneFrameEachTakeTheirOwnSlot) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7, 5});
    g.global().iobj_remove_fun(3);
    // The first removal has already shortened the list, so item 5 is now at index 5, not 6. A
    // removed slot that still counted as live would shift the lookup and take the wrong one.
    g.global().iobj_remove_fun(5);
    g.harness().run(0.35f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 7}));
    expect_column(g);
}

// obj7 uses up item 3 0.5 s after it is taken, while its own slot is still on its way in.
TEST(InventoryBarTest, ARemovalDuringAnAdditionLeavesAnEvenColumn) {
    InteractionGame g;
    g.registry().obj_arr[3] = true;
    g.play_holding({0, 0, 0, 0, 3});
    g.harness().tap("Bg1/obj7");
    // Long enough for both the removal at 0.5 s and the new slot at 0.7 s, so the column is judged
    // after the two have overlapped.
    g.harness().run(1.1f);
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 7}));
    expect_column(g);
}

TEST(InventoryBarTest, TheSkinIsOneOfSixAndSharedByPreviewAndSlots) {
    InteractionGame g;
    g.play();
    const std::string skin = g.node("iBox").sprite()->picture;
    EXPECT_EQ(skin.substr(0, 6), "slots/");
    EXPECT_NE(skin, "slots/plain.png");
    EXPECT_EQ(g.node("Box").sprite()->picture, skin);
    for (std::size_t i = 0; i < g.slot_count(); ++i)
        EXPECT_EQ(g.slot(i).sprite()->picture, skin);
}

TEST(InventoryBarTest, EverySkinIsDrawnOverManyRuns) {
    InteractionGame g;
    std::set<std::string> seen;
    // If the six skins are equally likely, 60 draws miss at least one of them about once in 9000
    // runs.
    for (int run = 0; run < 60; ++run) {
        g.global().box_change_fun();
        seen.insert(g.node("iBox").sprite()->picture);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(InventoryBarTest, EmptySkinsAreNeverDrawn) {
    InteractionGame g;
    auto& custom = g.component<core::Custom_Script>("Custom");
    // Leaves box_sprite2 as the only skin, so every draw below has a single permitted result.
    custom.box_sprite1 = custom.box_sprite3 = custom.box_sprite4 = custom.box_sprite5 = "";
    custom.box_sprite6 = "";
    for (int run = 0; run < 20; ++run) {
        g.global().box_change_fun();
        EXPECT_EQ(g.node("iBox").sprite()->picture, "slots/2.png");
    }
    custom.box_sprite2 = "";
    // The picture still shows 2.png from the loop. Setting another one first makes it visible that
    // a call with nothing to draw leaves the picture alone.
    g.node("iBox").sprite()->picture = "slots/plain.png";
    g.global().box_change_fun();
    EXPECT_EQ(g.node("iBox").sprite()->picture, "slots/plain.png");
}

// --- scrolling -------------------------------------------------------------------------

struct Scroll {
    // Becomes part of the generated test name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    bool down;          // which arrow
    float arrow_y;      // where that arrow stands
    float column_shift; // expected move of Boxes' local y (0: refused)
};

class InventoryBarTestScroll : public ::testing::TestWithParam<Scroll> {};

TEST_P(InventoryBarTestScroll, AnArrowMovesTheColumnOnePitchOnlyWhileThereIsMoreToSee) {
    const Scroll& c = GetParam();
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7, 5}); // slot 0 at world y -7.26, the newest at 0
    const char* arrow = c.down ? "inventory/i_btn/ipanel_down" : "inventory/i_btn/ipanel_up";
    // Moving the arrow instead of the column lets each case choose how the end slot lies to it,
    // with the column always starting from the same place.
    g.node(arrow).set_local_position({10, c.arrow_y, 0});
    const float y0 = g.boxes().local_position().y;
    if (c.down)
        g.global().down_arw_fun();
    else
        g.global().up_arw_fun();
    g.harness().run(0.55f);
    EXPECT_NEAR(g.boxes().local_position().y, y0 + c.column_shift, 1e-4f);
    g.harness().run(0.1f);
    // The flag is true when a step may start. It must be true again after a refused press as well,
    // or the arrows would stay dead.
    EXPECT_TRUE(g.registry().i_box_move);
}

// The two level cases fix the edge: an end slot exactly at the arrow's height still allows a step.
INSTANTIATE_TEST_SUITE_P(Arrows, InventoryBarTestScroll,
                         ::testing::Values(Scroll{"down_with_oldest_under_it", true, -6, kPitch},
                                           Scroll{"down_level_with_oldest", true, -7.26f, kPitch},
                                           Scroll{"down_with_oldest_above_it", true, -8, 0},
                                           Scroll{"up_with_newest_over_it", false, -0.5f, -kPitch},
                                           Scroll{"up_level_with_newest", false, 0, -kPitch},
                                           Scroll{"up_with_newest_below_it", false, 1.5f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InventoryBarTest, AnArrowPressedDuringAStepDoesNothing) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7, 5});
    const float y0 = g.boxes().local_position().y;
    g.global().down_arw_fun();
    g.harness().run(0.3f);
    EXPECT_FALSE(g.registry().i_box_move);
    g.global().down_arw_fun();
    g.harness().run(0.35f);
    EXPECT_NEAR(g.boxes().local_position().y, y0 + kPitch, 1e-4f);
    // After one step slot 0 is at -6.05, still under the down arrow at -6, so this press is
    // accepted and shows that the ignored one left no lock behind.
    g.global().down_arw_fun();
    g.harness().run(0.6f);
    EXPECT_NEAR(g.boxes().local_position().y, y0 + 2 * kPitch, 1e-4f);
}

struct Homing {
    const char* name;
    float boxes_world_y;
    bool returns;
};

class InventoryBarTestHoming : public ::testing::TestWithParam<Homing> {};

TEST_P(InventoryBarTestHoming, TakingAnObjectBringsAScrolledColumnHome) {
    const Homing& c = GetParam();
    InteractionGame g;
    g.play();
    // Home is local y 0, and x stays at 10, the column's usual place.
    g.boxes().set_local_position({10, c.boxes_world_y, 0});
    g.harness().tap("Bg1/obj3");
    g.harness().run(0.75f);
    EXPECT_FLOAT_EQ(g.boxes().local_position().y, c.returns ? 0 : c.boxes_world_y);
}

// The limit of 1 is included: one scrolled pitch of 1.21 brings the column home, while 0.99 leaves
// it where it is.
INSTANTIATE_TEST_SUITE_P(Column, InventoryBarTestHoming,
                         ::testing::Values(Homing{"scrolled_up", 1.21f, true},
                                           Homing{"at_the_threshold", 1.0f, true},
                                           Homing{"just_below", 0.99f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the visible window ----------------------------------------------------------------

TEST(InventoryBarTest, OnlyItemsInsideTheWindowCanBeTouched) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 7, 5, 8, 4, 12});
    // The colliders are switched during a frame, so one must pass after each move before they are
    // read.
    g.harness().frame();
    // Window: down arrow y -6 (included) to up arrow y 1.5 (excluded); slot pitch 1.21.
    const auto enabled = [&](std::size_t i) { return g.item(i).collider()->enabled; };
    // With ten slots, slot i stands at -1.21 times (9 - i), which puts slot 5 at -4.84 and slot 9
    // at 0.
    EXPECT_FALSE(enabled(0)) << "the blank item never takes a touch";
    EXPECT_FALSE(enabled(4)) << "y -6.05 is under the window";
    EXPECT_TRUE(enabled(5));
    EXPECT_TRUE(enabled(9));

    g.boxes().set_local_position({10, 2, 0}); // newest at y 2, slot 4 at -4.05
    g.harness().frame();
    EXPECT_TRUE(enabled(4));
    EXPECT_FALSE(enabled(9));

    g.boxes().set_local_position({12, 2, 0}); // two units right of the arrows: always inside
    g.harness().frame();
    EXPECT_TRUE(enabled(9));
    EXPECT_FALSE(enabled(0));
}

} // namespace
} // namespace interaction::test
