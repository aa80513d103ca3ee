#pragma once

// Picture sizes read from the files of a game folder: a PNG's header, or an SVG's width and
// height (its viewBox when they are missing). Pictures are named by their path in the folder.

#include "PictureSizes.hpp"

#include <filesystem>
#include <string_view>

namespace platform {

class FilePictureSizes : public PictureSizes {
  public:
    // The folder the pictures' names start from; until one is given no size is known.
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }

    [[nodiscard]] std::optional<PixelSize> pixel_size(const std::string& picture) override;

    // The size held by an encoded PNG or SVG picture (told apart by the PNG signature);
    // nothing when the bytes hold neither, or a size of zero.
    [[nodiscard]] static std::optional<PixelSize> size_of_encoded(std::string_view bytes);

  private:
    std::filesystem::path folder_;
};

} // namespace platform
