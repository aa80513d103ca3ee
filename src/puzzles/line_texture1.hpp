#pragma once

// The line texture animation of line_texture, without its log line.

#include "puzzles/line_texture.hpp"

namespace puzzles {

class line_texture1 : public line_texture {
  public:
    line_texture1() : line_texture(false) {}
    static void describe(engine::Describe<line_texture1>& d);
};

} // namespace puzzles
