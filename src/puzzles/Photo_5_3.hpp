#pragma once

// The photo tile puzzle with 15 tiles, five wide and 3 high.

#include "puzzles/swap/PhotoBoard.hpp"

namespace puzzles {

class Photo_5_3 : public PhotoBoard {
  public:
    Photo_5_3() : PhotoBoard(15) {}
    static void describe(engine::Describe<Photo_5_3>& d) { describe_board(d); }
};

} // namespace puzzles
