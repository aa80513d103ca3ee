#pragma once

// A picture file for the tests of live editing: a red SVG `width` pixels wide and 10 high,
// written anew (or over the old one) at `file`.

#include <filesystem>
#include <fstream>

namespace desktop {

inline void write_solid_svg(const std::filesystem::path& file, int width) {
    std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width
                        << "' height='10'><rect width='" << width
                        << "' height='10' fill='red'/></svg>";
}

} // namespace desktop
