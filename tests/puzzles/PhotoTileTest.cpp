/*
 * Plays the two photo boards, where tiles of one picture are scrambled over numbered slots and two
 * tapped tiles exchange places. change_arr holds the slot of each tile, and the Property of tile s
 * records the position of slot s, so a tile is home when its slot equals its own number. The tests
 * read the board after a short run, exchange tiles through BoardPlayer and compare slots,
 * positions, drawing order and the solved flag. They also check what leaving the view keeps, the
 * places, and what it drops, the selection and a running exchange.
 */
#include "PuzzleGame.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "puzzles/Photo_5_3.hpp"
#include "puzzles/Photo_5_4.hpp"
#include "support/BoardPlayer.hpp"

#include <algorithm>
#include <numeric>

namespace puzzles::test {
namespace {

struct PhotoView {
    int view;
    int tiles;
};
// View 33 has 15 tiles and view 34 has 20; the same checks run on both through PhotoBoard.
const std::vector<PhotoView> kPhotos{{33, 15}, {34, 20}};

class PhotoTileTest : public ::testing::Test {
  protected:
    PuzzleGame game{"grid_boards.json"};
    // Declared after game because members are built in declaration order and the player is
    // constructed from the game.
    test_support::BoardPlayer board{game, 33};
    PhotoBoard& puzzle() { return game.component<PhotoBoard>("zoom_container/zoom33"); }
    std::string tile(int i) { return "b" + std::to_string(i); }
    // At rest a mask's front order is its tile's own number; a selected tile is raised to 101.
    int mask_order(int i) { return board.node(tile(i)).sprite_mask()->front_order; }
};

TEST_F(PhotoTileTest, BothBoardsScrambleOnceAndAreSolvedByExchangesHome) {
    for (const PhotoView& photo : kPhotos) {
        PuzzleGame fresh{"grid_boards.json"};
        test_support::BoardPlayer on{fresh, photo.view};
        fresh.open_view(photo.view);
        fresh.harness().run(0.05f);
        auto& p = fresh.component<PhotoBoard>("zoom_container/zoom" + std::to_string(photo.view));
        ASSERT_EQ(p.total_objects, photo.tiles);
        // Sorting a copy shows that each slot from 1 to N is used exactly once, while the unsorted
        // array must differ from 1..N.
        std::vector<int> sorted = p.change_arr;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> one_to_n(static_cast<std::size_t>(photo.tiles));
        std::iota(one_to_n.begin(), one_to_n.end(), 1);
        EXPECT_EQ(sorted, one_to_n) << "the slots are a permutation";
        EXPECT_NE(p.change_arr, one_to_n) << "scrambled";
        for (int i = 1; i <= photo.tiles; ++i) {
            // Tiles and slots count from 1 but the array from 0. If change_arr[0] is 4, b1 has to
            // stand at the position recorded for b4.
            const int slot = p.change_arr[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(on.cell(i), slot);
            EXPECT_EQ(on.node("b" + std::to_string(i)).local_position(),
                      on.property("b" + std::to_string(slot)).position);
            EXPECT_EQ(on.node("b" + std::to_string(i) + "/bg").sprite()->picture,
                      "photos/harbour.png");
            EXPECT_EQ(on.property("b" + std::to_string(i)).pos, i) << "the mask's own order";
        }
        int exchanges = 0;
        // Goes up the slots and exchanges the tile found there with the one that belongs there.
        // Lower slots are already right and are not touched again, so one pass brings every tile
        // home, and the board must stay unsolved until the last exchange.
        for (int slot = 1; slot <= photo.tiles; ++slot) {
            const int there = on.piece_on(slot, photo.tiles);
            if (there == slot)
                continue;
            EXPECT_FALSE(fresh.solved(photo.view));
            on.pair(slot, there, 0.35f);
            ++exchanges;
        }
        // Guards against a board that was already in order, on which the loop would prove nothing.
        EXPECT_GT(exchanges, 0);
        EXPECT_TRUE(fresh.solved(photo.view)) << photo.view;
        EXPECT_TRUE(fresh.saved().code_arr[static_cast<std::size_t>(photo.view)]);
        fresh.harness().run(1.4f);
        EXPECT_TRUE(fresh.registry().zoom) << "the view closes 1.5 s after the solve";
        fresh.harness().run(0.2f);
        EXPECT_FALSE(fresh.registry().zoom);
    }
}

TEST_F(PhotoTileTest, ASecondTapKeepsTheTilePulsingOnTop) {
    game.open_view(33);
    board.tap_piece(1);
    board.run(0.2f);
    board.tap_piece(1);
    board.run(0.2f);
    EXPECT_EQ(puzzle().mclip1, board.node("b1").get());
    EXPECT_NE(board.node("b1").local_scale(), board.property("b1").scale);
    EXPECT_EQ(mask_order(1), 101);
    // The mask spans 100 to 101 and its picture is raised to 101 with it, so both move above the
    // resting tiles, whose front orders end at 15.
    EXPECT_EQ(board.node("b1").sprite_mask()->back_order, 100);
    EXPECT_EQ(board.node("b1/bg").sprite()->sorting_order, 101);
    EXPECT_TRUE(puzzle().move);
}

TEST_F(PhotoTileTest, ExchangingTwiceRestoresTheBoardExactly) {
    game.open_view(33);
    game.harness().run(0.05f);
    // Taken after the short run, once the scramble is in place, so these are the slots to return
    // to.
    const int slot1 = board.cell(1), slot2 = board.cell(2);
    const auto at1 = board.node("b1").local_position(), at2 = board.node("b2").local_position();
    board.pair(1, 2, 0.35f);
    EXPECT_EQ(board.cell(1), slot2);
    EXPECT_EQ(board.node("b1").local_position().xy(), at2.xy());
    // The order belongs to the tile and not to the slot: b1 gets 1 back although it now lies in
    // the former slot of b2.
    EXPECT_EQ(mask_order(1), 1);
    EXPECT_EQ(mask_order(2), 2);
    board.pair(2, 1, 0.35f);
    EXPECT_EQ(board.cell(1), slot1);
    EXPECT_EQ(board.cell(2), slot2);
    EXPECT_EQ(board.node("b1").local_position().xy(), at1.xy());
    EXPECT_EQ(board.node("b2").local_position().xy(), at2.xy());
}

TEST_F(PhotoTileTest, LeavingDuringAnExchangeKeepsEveryTileOnItsSlot) {
    game.open_view(33);
    game.harness().run(0.05f);
    const int slot1 = board.cell(1), slot2 = board.cell(2);
    board.tap_piece(1);
    board.tap_piece(2);
    board.run(0.1f); // halfway through the exchange
    game.leave_view(33);
    game.open_view(33);
    // Runs on after reopening, so an exchange that had survived the leave would finish here and
    // move the tiles.
    board.run(0.5f);
    EXPECT_EQ(board.cell(1), slot1);
    EXPECT_EQ(board.cell(2), slot2);
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(board.node(tile(i)).local_position(),
                  board.property(tile(board.cell(i))).position)
            << "tile " << i << " is drawn in its slot";
    // Input was closed for the exchange, and cutting it short must open it again.
    EXPECT_TRUE(puzzle().move);
}

TEST_F(PhotoTileTest, TilesThatLookAlikeMayTakeEachOthersSlots) {
    game.open_view(33);
    game.harness().run(0.05f);
    board.property(tile(1)).id = "sky";
    board.property(tile(2)).id = "sky";
    // Tile 1 into slot 2 and tile 2 into slot 1, then every other tile home.
    const auto bring = [&](int t, int slot) {
        // Exchanges tile t with whatever lies on the slot, and does nothing if t is already there.
        // bring(2, 1) cannot undo bring(1, 2), since tile 1 has left slot 1 by then.
        const int there = board.piece_on(slot, 15);
        if (there != t)
            board.pair(t, there, 0.35f);
    };
    bring(1, 2);
    bring(2, 1);
    for (int slot = 3; slot <= 15; ++slot)
        bring(slot, slot);
    // Confirms that the two tiles really lie crossed, so the solve below rests on their equal id
    // and not on home slots.
    ASSERT_EQ(board.cell(1), 2);
    EXPECT_TRUE(game.solved(33));
}

TEST_F(PhotoTileTest, LeavingUndoesTheSelectionButKeepsThePlaces) {
    game.open_view(33);
    board.pair(3, 4, 0.35f);
    const int slot3 = board.cell(3);
    // Tile 5 is left selected and pulsing when the view closes; its scale, mask order and mclip1
    // must all return to rest.
    board.tap_piece(5);
    board.run(0.2f);
    game.leave_view(33);
    game.open_view(33);
    EXPECT_EQ(board.cell(3), slot3) << "the tiles keep their places";
    EXPECT_EQ(board.node("b5").local_scale(), board.property("b5").scale);
    EXPECT_EQ(mask_order(5), 5);
    EXPECT_EQ(puzzle().mclip1, nullptr);
}

TEST_F(PhotoTileTest, SkipComesAfterTenSecondsWithoutTheNotice) {
    // With the inventory bar shown the notice could slide in, so its absence is the puzzle's own
    // doing.
    game.watch_skip_notice();
    game.open_view(33);
    game.harness().run(10.1f);
    ASSERT_TRUE(game.shown("zoom_container/skip"));
    EXPECT_FALSE(game.skip_notice_shown());
    ASSERT_TRUE(game.harness().tap("zoom_container/skip"));
    game.harness().run(0.2f);
    EXPECT_TRUE(game.solved(33));
}

} // namespace
} // namespace puzzles::test
