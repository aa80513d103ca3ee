#include "puzzles/PuzzleClasses.hpp"

#include "puzzles/FindSame.hpp"
#include "puzzles/Find_The_Difference.hpp"
#include "puzzles/NumberLock.hpp"
#include "puzzles/Pattern_Lock2.hpp"
#include "puzzles/Symbol_Arrange1.hpp"
#include "puzzles/click_lock_pz.hpp"
#include "puzzles/count_puzzle.hpp"
#include "puzzles/frame/Property.hpp"
#include "puzzles/line_texture.hpp"
#include "puzzles/line_texture1.hpp"
#include "puzzles/rot_puzzle.hpp"

namespace puzzles {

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
}

} // namespace puzzles
