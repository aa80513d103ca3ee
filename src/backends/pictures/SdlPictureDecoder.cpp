/*
 * Decodes a picture from memory only to read its size, then frees the surface.
 */
#include "backends/pictures/SdlPictureDecoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace pictures {

bool SdlPictureDecoder::measure(std::string_view bytes, int& width, int& height) {
    if (bytes.empty())
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return false;
    // The 1 makes SDL_image close the stream, even when decoding fails, so no path here closes it.
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface)
        return false;
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    return width > 0 && height > 0;
}

void SdlPictureDecoder::thread_ending() {
    SDL_TLSCleanup();
}

} // namespace pictures
