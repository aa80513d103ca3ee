/*
 * Checks the targets on which inventory items are dropped: how they look when a game starts from
 * given progress, what a drop changes, how a placed piece moves, and what happens when the scene
 * data is wrong. Boards derive their look from hit_arr as the game starts, so tests write those
 * flags before resume or play_holding. A single target takes drops on the board itself, while a
 * board with several slots takes them on each free slot under its panel. The "Finish" tag marks a
 * place that accepts items.
 */
#include "InteractionGame.hpp"
#include "engine/Collider.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "interaction/HitScript.hpp"

#include <string>

#include <gtest/gtest.h>

namespace interaction::test {
namespace {

using Items = std::vector<int>;

// Reads only the sprite's own switch, not whether the node or its parents are active. A slot can
// thus be active with its picture off, and a filled slot counts as shown even below a hidden
// panel. The node must have a sprite.
bool sprite_shown(InteractionGame& g, std::string_view path) {
    return g.node(path).sprite()->enabled;
}

// A node without a collider counts the same as one whose collider is switched off, so callers need
// not know which of the two a filled slot has.
bool takes_touches(InteractionGame& g, std::string_view path) {
    const engine::BoxCollider* c = g.node(path).collider();
    return c && c->enabled;
}

TEST(HitTargetTest, AnOpenSingleTargetIsAFinishTriggerWithItsPanelShown) {
    InteractionGame g;
    g.resume();
    engine::NodeRef board = g.node("Bg1/board1");
    EXPECT_EQ(board.tag(), "Finish");
    EXPECT_TRUE(board.collider()->is_trigger);
    EXPECT_TRUE(board.collider()->enabled);
    EXPECT_TRUE(g.shown("Bg1/board1/panel"));
    EXPECT_FALSE(g.shown("Bg1/board1/object"));
    EXPECT_FALSE(sprite_shown(g, "Bg1/board1/panel/3")) << "the slot picture waits for its item";
}

TEST(HitTargetTest, ASingleTargetUsedBeforeShowsItsContentAndTakesNoDrops) {
    InteractionGame g;
    // Set before the game starts, because the board chooses between panel and object at that
    // moment. The held item 7 has nothing to do with this board.
    g.registry().hit_arr[3] = true;
    g.play_holding({0, 0, 0, 0, 7});
    EXPECT_TRUE(g.shown("Bg1/board1/object"));
    EXPECT_FALSE(g.shown("Bg1/board1/panel"));
    EXPECT_FALSE(g.node("Bg1/board1").collider()->enabled);
    EXPECT_FALSE(g.shown("Bg1/board1/hide_me"));
    EXPECT_TRUE(g.shown("Bg1/board1/show_me"));
}

TEST(HitTargetTest, AHalfFilledMultiTargetShowsItsPiecesAndTakesOnlyTheFreeSlots) {
    InteractionGame g;
    g.registry().hit_arr[4] = true;
    g.play_holding({0, 0, 0, 0, 4, 5});
    // The board's own collider is off, since the drops belong to the single slots. Slot 4 is
    // filled and gives up both touches and tag; slot 5 stays open.
    EXPECT_FALSE(g.node("Bg1/board2").collider()->enabled);
    EXPECT_TRUE(sprite_shown(g, "Bg1/board2/panel/4"));
    EXPECT_FALSE(takes_touches(g, "Bg1/board2/panel/4"));
    EXPECT_NE(g.node("Bg1/board2/panel/4").tag(), "Finish");
    engine::NodeRef free_slot = g.node("Bg1/board2/panel/5");
    EXPECT_FALSE(free_slot.sprite()->enabled);
    EXPECT_EQ(free_slot.tag(), "Finish");
    ASSERT_NE(free_slot.collider(), nullptr);
    EXPECT_TRUE(free_slot.collider()->is_trigger);
    // Much smaller than the slot's sprite of 0.8 × 0.6, so a drop has to land close to the middle
    // of the slot.
    EXPECT_EQ(free_slot.collider()->size, (engine::Vec2{0.05f, 0.05f}));
    EXPECT_TRUE(g.shown("Bg1/board2/panel"));
    EXPECT_FALSE(g.shown("Bg1/board2/object"));

    // Item 4 must neither fill the free slot 5 nor be used up, although it belongs to the same
    // board. Item 5 on the same slot is accepted, so the slot tells items apart by number.
    g.drop_on(4, "Bg1/board2/panel/5");
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 4, 5})) << "slot 4 is taken already";
    g.drop_on(5, "Bg1/board2/panel/5");
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 4}));
    EXPECT_TRUE(g.flag(g.registry().hit_arr, 5));
}

// Both numbers serve twice: as indexes into hit_arr and as the names of the slot nodes under the
// panel.
struct Completed {
    const char* name;
    const char* board;
    int first, second;
    bool panel_stays;
};

class HitTargetTestCompleted : public ::testing::TestWithParam<Completed> {};

TEST_P(HitTargetTestCompleted, ACompleteTargetShowsItsContentAndKeepsThePanelOnlyWhenAsked) {
    const Completed& c = GetParam();
    InteractionGame g;
    g.registry().hit_arr[static_cast<std::size_t>(c.first)] = true;
    g.registry().hit_arr[static_cast<std::size_t>(c.second)] = true;
    g.resume();
    const std::string board = c.board;
    EXPECT_TRUE(g.shown(board + "/object"));
    EXPECT_EQ(g.shown(board + "/panel"), c.panel_stays);
    EXPECT_FALSE(g.node(board).collider()->enabled);
    // The slot pictures are switched on in both cases. For board2 this passes although its panel
    // is hidden, because sprite_shown ignores parents.
    for (const int slot : {c.first, c.second})
        EXPECT_TRUE(sprite_shown(g, board + "/panel/" + std::to_string(slot))) << slot;
}

INSTANTIATE_TEST_SUITE_P(Panels, HitTargetTestCompleted,
                         ::testing::Values(Completed{"panel_active", "Bg1/board3", 10, 11, true},
                                           Completed{"panel_leaves", "Bg1/board2", 4, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitTargetTest, ARelaunchShowsTheSameTargetsAsBefore) {
    InteractionGame g;
    g.play_holding({0, 0, 0, 0, 3, 5, 6});
    g.drop_on(3, "Bg1/board1");
    g.drop_on(5, "Bg1/board2/panel/5");
    g.drop_on(6, "Bg1/key_hit1");
    // Gives the three drops time to finish. Items 3 and 5 are then used up, but 6 stays because it
    // serves two targets, key_hit1 and key_hit2, and only the first has been turned.
    g.harness().run(2.5f);
    ASSERT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 6}));

    g.relaunch();
    EXPECT_EQ(g.shown_items(), (Items{0, 0, 0, 0, 6}));
    EXPECT_TRUE(g.shown("Bg1/board1/object"));
    EXPECT_FALSE(g.shown("Bg1/board1/panel"));
    EXPECT_TRUE(g.shown("Bg1/board1/show_me"));
    EXPECT_TRUE(sprite_shown(g, "Bg1/board2/panel/5"));
    EXPECT_FALSE(sprite_shown(g, "Bg1/board2/panel/4"));
    EXPECT_EQ(g.node("Bg1/board2/panel/4").tag(), "Finish");
    EXPECT_TRUE(g.shown("Bg1/board2/panel"));
    EXPECT_TRUE(g.shown("Bg1/key_hit1/object"));
    EXPECT_FALSE(g.node("Bg1/key_hit1").collider()->enabled);
    EXPECT_EQ(g.node("Bg1/key_hit2").tag(), "Finish");

    // The use of key_hit1 must survive the relaunch: with that turn remembered, this second one is
    // the last and removes the item.
    g.drop_on(6, "Bg1/key_hit2");
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0})) << "the second turn still uses the key";
}

// The start is the expected local position of the piece right after its jump. It is the resting
// place (1, 0) moved by one sprite width for left and right, or one sprite height for top and
// bottom.
struct Placement {
    const char* name;
    HitScript::MyEnum type;
    engine::Vec3 start;
    float board_scale = 1; // the offset is the sprite's size in the world
};

class HitTargetTestPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(HitTargetTestPlacement, APieceStartsOneWorldSpriteSizeAwayOnItsSide) {
    const Placement& c = GetParam();
    InteractionGame g;
    g.resume();
    // Scaled before the animation starts, because the offset follows the sprite's size in the
    // world at that time.
    g.node("Bg1/board2").set_local_scale({c.board_scale, c.board_scale, 1});
    engine::NodeRef piece = g.node("Bg1/board2/panel/5"); // at (1, 0), sprite 0.8 × 0.6
    g.component<HitScript>("Bg1/board2").hit_obj_anim(piece, c.type);
    g.harness().frame(); // the jump, and one frame of the way back
    // The tolerance absorbs the one frame of travel back. It is smaller than the shortest offset,
    // 0.6, so a piece that never jumped would still fail.
    EXPECT_NEAR(piece.local_position().x, c.start.x, 0.25f);
    EXPECT_NEAR(piece.local_position().y, c.start.y, 0.25f);
    // Shortly after 0.35 s the piece is in its pulse and larger than normal. By 0.55 s place and
    // size must equal the resting values exactly, with no remainder left by the animation.
    g.harness().run(0.35f);
    EXPECT_GT(piece.local_scale().x, 1.0f) << "it pulses once it is in place";
    g.harness().run(0.2f);
    EXPECT_EQ(piece.local_position(), (engine::Vec3{1, 0, 0}));
    EXPECT_EQ(piece.local_scale(), (engine::Vec3{1, 1, 1}));
}

// On the normal board left gives 1 - 0.8 = 0.2. On a board of scale 2 the sprite is 1.6 wide in
// the world, and that full amount is taken off the local position: 1 - 1.6 = -0.6. In the same way
// top goes from 0.6 to 1.2.
INSTANTIATE_TEST_SUITE_P(
    Sides, HitTargetTestPlacement,
    ::testing::Values(
        Placement{"top", HitScript::MyEnum::Top, {1, 0.6f, 0}},
        Placement{"bottom", HitScript::MyEnum::Bottom, {1, -0.6f, 0}},
        Placement{"left", HitScript::MyEnum::Left, {0.2f, 0, 0}},
        Placement{"right", HitScript::MyEnum::Right, {1.8f, 0, 0}},
        Placement{"left_on_a_board_twice_as_big", HitScript::MyEnum::Left, {-0.6f, 0, 0}, 2},
        Placement{"top_on_a_board_twice_as_big", HitScript::MyEnum::Top, {1, 1.2f, 0}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// None must start no tween at all, so the pulse is left out together with the move.
TEST(HitTargetTest, NoPlacementAnimationLeavesThePieceAlone) {
    InteractionGame g;
    g.resume();
    engine::NodeRef piece = g.node("Bg1/board2/panel/5");
    g.component<HitScript>("Bg1/board2").hit_obj_anim(piece, HitScript::MyEnum::None);
    EXPECT_EQ(g.game().tweens().count(piece), 0);
}

// --- scene data that breaks the contract -----------------------------------------------

class HitTargetTestBadData : public ::testing::Test {
  protected:
    // gtest creates a new fixture object for each test, so every test gets a fresh game and
    // changes to tags or inventory do not carry over.
    InteractionGame g{"bad_names.json"};
};

TEST_F(HitTargetTestBadData, ABoardWithoutItsNumberIsNamedInTheLogAndTakesNoDrops) {
    g.harness().frame();
    EXPECT_TRUE(g.logged(engine::LogLevel::Error, "Canvas/Bg1/boardX")) << g.log_text();
    EXPECT_NE(g.node("Bg1/boardX").tag(), "Finish");
}

TEST_F(HitTargetTestBadData, AListOutsideTheFlagArraysIsNamedInTheLog) {
    g.harness().frame();
    EXPECT_TRUE(g.logged(engine::LogLevel::Error, "Canvas/Bg1/board4: hit_arr")) << g.log_text();
    EXPECT_NE(g.node("Bg1/board4").tag(), "Finish");
}

// Problems are handled slot by slot: board5 lacks slot 6 and reports it, yet its slot 7 is still
// set up to take drops.
TEST_F(HitTargetTestBadData, MissingSlotsAndPanelsAreReported) {
    g.harness().frame();
    EXPECT_TRUE(g.logged(engine::LogLevel::Error, "Board5..hit_object..6...missing"))
        << g.log_text();
    EXPECT_TRUE(g.logged(engine::LogLevel::Error, "Board7..Panel...Missing..")) << g.log_text();
    EXPECT_EQ(g.node("Bg1/board5/panel/7").tag(), "Finish") << "the slot that is there still works";
}

TEST_F(HitTargetTestBadData, AnItemDroppedOnABrokenBoardGoesBack) {
    // This fixture does not go through play_holding, so the item is put in the list and the
    // inventory node is switched on by hand. The frame that follows lets the bar build the item
    // before it is dragged.
    g.registry().inv_arr = {0, 0, 0, 0, 3};
    g.node("inventory").set_active(true);
    g.harness().frame();
    g.node("Bg1/boardX").set_tag("Finish"); // a designer's own tag: the board is still broken
    g.drop_on(3, "Bg1/boardX");
    EXPECT_EQ(g.registry().inv_arr, (Items{0, 0, 0, 0, 3}));
    EXPECT_FALSE(g.flag(g.registry().hit_arr, 3));
    // Index 4 is the first slot behind the four empty ones and so holds item 3. A local position
    // of zero means that it is back in its slot.
    EXPECT_EQ(g.item(4).local_position(), (engine::Vec3{0, 0, 0}));
}

} // namespace
} // namespace interaction::test
