/*
 * Ties class names, as text, to the C++ component types behind them in a single pass over the
 * engine's class registry. The list mixes the puzzle components with Property, the record that
 * puzzle code attaches to pieces, cells and buttons.
 */
#include "puzzles/PuzzleClasses.hpp"

#include "puzzles/Count_Equal_Swap.hpp"
#include "puzzles/FindSame.hpp"
#include "puzzles/Find_The_Difference.hpp"
#include "puzzles/Move_Row_Col.hpp"
#include "puzzles/NumberLock.hpp"
#include "puzzles/Pattern_Lock2.hpp"
#include "puzzles/Photo_5_3.hpp"
#include "puzzles/Photo_5_4.hpp"
#include "puzzles/Sukoban_Auto1.hpp"
#include "puzzles/Swap_All_in_One.hpp"
#include "puzzles/Swap_Move.hpp"
#include "puzzles/Symbol_Arrange1.hpp"
#include "puzzles/backup_Swap_Puzzle1.hpp"
#include "puzzles/backup_swap_empty1.hpp"
#include "puzzles/click_lock_pz.hpp"
#include "puzzles/count_puzzle.hpp"
#include "puzzles/frame/Property.hpp"
#include "puzzles/line_texture.hpp"
#include "puzzles/line_texture1.hpp"
#include "puzzles/move_puzzle1.hpp"
#include "puzzles/rot_puzzle.hpp"

namespace puzzles {

// The string is the name scenes use and repeats the type's name exactly, case included, so
// renaming a type must not change its string while scenes still hold it. A new class needs both
// its header above and a line here.
void add_puzzles_classes(engine::ClassRegistry& classes) {
    classes.add<Property>("Property");
    classes.add<NumberLock>("NumberLock");
    classes.add<Pattern_Lock2>("Pattern_Lock2");
    classes.add<line_texture>("line_texture");
    classes.add<line_texture1>("line_texture1");
    classes.add<rot_puzzle>("rot_puzzle");
    classes.add<click_lock_pz>("click_lock_pz");
    classes.add<Symbol_Arrange1>("Symbol_Arrange1");
    classes.add<Find_The_Difference>("Find_The_Difference");
    classes.add<FindSame>("FindSame");
    classes.add<count_puzzle>("count_puzzle");
    classes.add<backup_Swap_Puzzle1>("backup_Swap_Puzzle1");
    classes.add<Count_Equal_Swap>("Count_Equal_Swap");
    classes.add<backup_swap_empty1>("backup_swap_empty1");
    classes.add<Swap_All_in_One>("Swap_All_in_One");
    classes.add<Swap_Move>("Swap_Move");
    classes.add<Move_Row_Col>("Move_Row_Col");
    classes.add<Sukoban_Auto1>("Sukoban_Auto1");
    classes.add<move_puzzle1>("move_puzzle1");
    // These two differ in the tile count they hand to PhotoBoard: 15 and 20.
    classes.add<Photo_5_3>("Photo_5_3");
    classes.add<Photo_5_4>("Photo_5_4");
}

} // namespace puzzles
