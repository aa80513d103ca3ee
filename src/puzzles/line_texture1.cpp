/*
 * Registers for line_texture1 the same designer fields as line_texture has.
 */
#include "puzzles/line_texture1.hpp"

#include "engine/Describe.hpp"

namespace puzzles {

void line_texture1::describe(engine::Describe<line_texture1>& d) {
    describe_fields(d);
}

} // namespace puzzles
