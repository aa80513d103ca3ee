#include "puzzles/backup_Swap_Puzzle1.hpp"

namespace puzzles {

const NeighbourTable& backup_Swap_Puzzle1::main_arr() {
    // Not symmetric: cell 1 reaches only cell 2, while cells 7 and 9 reach cell 1.
    static const NeighbourTable table{
        {0},           {2},     {1},    {9, 4, 7}, {3, 5, 11}, {4, 6, 7, 12}, {5, 10, 8},
        {1, 3, 5, 10}, {12, 6}, {1, 3}, {2, 6, 7}, {4, 12},    {8, 5, 11},
    };
    return table;
}

bool backup_Swap_Puzzle1::board_solved() {
    return count_on_answer(ans_arr, total_objects, "") >= total_objects;
}

} // namespace puzzles
