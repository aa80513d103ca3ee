#pragma once

// Measures fetched pictures with SDL_image from memory (PNG, SVG and the other formats it
// reads). Needs no window: the headless build keeps only the size, the desktop draws the
// bytes later.

#include "platform/WebRequests.hpp"

namespace pictures {

class SdlPictureDecoder : public platform::PictureDecoder {
  public:
    [[nodiscard]] bool measure(std::string_view bytes, int& width, int& height) override;
    // SDL keeps its error text per thread; a thread SDL did not start must free it itself.
    void thread_ending() override;
};

} // namespace pictures
