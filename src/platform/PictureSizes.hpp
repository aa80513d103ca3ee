#pragma once

// The size in pixels of the pictures a scene names, as their files hold them: what a texture
// measures before anything scales it for display.

#include <optional>
#include <string>

namespace platform {

struct PixelSize {
    int width = 0;
    int height = 0;
};

class PictureSizes {
  public:
    virtual ~PictureSizes() = default;

    // The picture's own size; nothing when it cannot be found or its size cannot be read.
    [[nodiscard]] virtual std::optional<PixelSize> pixel_size(const std::string& picture) = 0;
};

} // namespace platform
