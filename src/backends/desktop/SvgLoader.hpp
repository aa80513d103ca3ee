#pragma once

// SVG pictures drawn by a complete renderer: gradients in either unit system, clip paths,
// masks, patterns and text come out as a browser draws them.

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace desktop {

class SvgLoader {
  public:
    // The picture at its own size (its width and height, else its view box) as straight-alpha
    // RGBA pixels the caller frees; null, with the reason in `error`, when the file is missing,
    // is not SVG or has no size.
    [[nodiscard]] static SDL_Surface* load(const std::filesystem::path& file, std::string& error);
};

} // namespace desktop
