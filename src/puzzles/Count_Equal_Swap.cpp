/*
 * Judges a 3 x 3 board by writing each piece's number into the cell it stands on and summing the
 * six lines. The number in pro belongs to the piece, while val tells its current cell.
 */
#include "puzzles/Count_Equal_Swap.hpp"

#include "puzzles/frame/Pieces.hpp"
#include "puzzles/frame/Property.hpp"

namespace puzzles {

namespace {

// The rows and the columns of the grid, as cell triples.
constexpr std::array<std::array<int, 3>, 6> kLines{{
    {1, 2, 3},
    {4, 5, 6},
    {7, 8, 9},
    {1, 4, 7},
    {2, 5, 8},
    {3, 6, 9},
}};

} // namespace

const NeighbourTable& Count_Equal_Swap::main_arr() {
    // Indexed by cell number, so entry 0 is only a filler; cell 5, the centre, has four
    // neighbours.
    static const NeighbourTable table{
        {0},          {2, 4},    {3, 5, 1}, {2, 6},    {1, 7, 5},
        {2, 4, 6, 8}, {3, 5, 9}, {4, 8},    {7, 5, 9}, {8, 6},
    };
    return table;
}

void Count_Equal_Swap::prepare_piece(Property& piece, int k) {
    piece.pro = k; // the number printed on the piece
}

bool Count_Equal_Swap::board_solved() {
    cnt_arr.assign(10, 0);
    for (int k = 1; k <= total_objects; ++k) {
        const Property* p = property_of(piece(k));
        if (p && p->val >= 1 && p->val <= total_objects)
            cnt_arr[static_cast<std::size_t>(p->val)] = p->pro;
    }
    for (const auto& line : kLines) {
        int sum = 0;
        for (int cell : line)
            sum += cnt_arr[static_cast<std::size_t>(cell)];
        // A line of 2, 7 and 6 passes with 15, while 1, 2 and 3 make 6 and fail.
        if (sum != kLineSum)
            return false;
    }
    return true;
}

} // namespace puzzles
