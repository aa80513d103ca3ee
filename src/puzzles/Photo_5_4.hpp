#pragma once

// The photo tile puzzle with 20 tiles, five wide and 4 high.

#include "puzzles/swap/PhotoBoard.hpp"

namespace puzzles {

class Photo_5_4 : public PhotoBoard {
  public:
    Photo_5_4() : PhotoBoard(20) {}
    static void describe(engine::Describe<Photo_5_4>& d) { describe_board(d); }
};

} // namespace puzzles
