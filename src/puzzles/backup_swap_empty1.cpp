#include "puzzles/backup_swap_empty1.hpp"

#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

namespace puzzles {

const NeighbourTable& backup_swap_empty1::main_arr() {
    // Eighteen cells; with four pieces only cells 1 to 4 are ever reached.
    static const NeighbourTable table{
        {0},         {2, 3, 4}, {1, 3, 4},   {2, 1, 4},   {1, 2, 3},    {7},      {16, 10},
        {5, 8},      {14, 7},   {10},        {9, 6},      {4, 12},      {11, 18}, {18, 14},
        {13, 15, 8}, {14, 16},  {15, 17, 6}, {1, 16, 18}, {12, 13, 17},
    };
    return table;
}

void backup_swap_empty1::prepare_piece(Property& piece, int k) {
    if (k <= kTokens)
        piece.pro = 1;
}

void backup_swap_empty1::complete_move() {
    // The token stays selected and raised, so it can move on at once.
    exchange_vals();
    lower(mclip2.get());
    mclip2 = nullptr;
}

bool backup_swap_empty1::board_solved() {
    // The two pebbles look alike, and so do the two empty spots.
    const auto same_role = [this](int j, int k) {
        const Property* a = property_of(piece(j));
        const Property* b = property_of(piece(k));
        return a && b && a->pro == b->pro;
    };
    return count_on_answer(ans_arr, total_objects, "ans...", same_role) >= total_objects;
}

} // namespace puzzles
