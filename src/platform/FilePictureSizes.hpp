#pragma once

// Picture sizes read from the files of a game folder: a PNG's header, or an SVG's width and
// height (its viewBox when they are missing). Pictures are named by their path in the folder.

#include "PictureSizes.hpp"

#include <filesystem>

namespace platform {

class FilePictureSizes : public PictureSizes {
  public:
    // The folder the pictures' names start from; until one is given no size is known.
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }

    [[nodiscard]] std::optional<PixelSize> pixel_size(const std::string& picture) override;

  private:
    std::filesystem::path folder_;
};

} // namespace platform
