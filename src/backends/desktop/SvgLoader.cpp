/*
 * Reads an SVG file with librsvg and draws it through Cairo straight into the pixels of a new SDL
 * surface. load opens the file, own_size settles the size, render draws the picture to fill that
 * size, and unpremultiply converts the pixels in place. A step that fails leaves its reason in the
 * error string and the result is null.
 */
#include "backends/desktop/SvgLoader.hpp"

#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <librsvg/rsvg.h>
#include <string>

#include <SDL.h>

namespace desktop {

namespace {

// A picture larger than this is refused rather than allocated: no art of ours comes near it.
constexpr double kLargestSide = 8192;

// The size the picture asks for, in pixels; false when it gives none.
bool own_size(RsvgHandle* handle, double& width, double& height) {
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height))
        return width > 0 && height > 0;
    // A size in percentages has no pixel value of its own, so the view box's width and height are
    // taken as pixels instead.
    gboolean has_width = false, has_height = false, has_box = false;
    RsvgLength w, h;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &w, &has_height, &h, &has_box, &box);
    if (!has_box)
        return false;
    width = box.width;
    height = box.height;
    return width > 0 && height > 0;
}

// Cairo keeps premultiplied alpha; SDL's blending wants it straight.
void unpremultiply(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                     y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Opaque pixels are the same in both forms, and a clear one would divide by zero.
            if (a == 0 || a == 255)
                continue;
            // Adding a / 2 rounds to nearest: with a = 128, a stored 64 gives (16320 + 64) / 128 =
            // 128. A premultiplied colour is at most its alpha, so the result stays within 255.
            const auto straight = [a](std::uint32_t c) { return (c * 255 + a / 2) / a; };
            row[x] = (a << 24) | (straight((p >> 16) & 0xff) << 16) |
                     (straight((p >> 8) & 0xff) << 8) | straight(p & 0xff);
        }
    }
}

SDL_Surface* render(RsvgHandle* handle, int width, int height, std::string& error) {
    // Cairo's ARGB32 is a native-endian 32-bit word per pixel, which is SDL's ARGB8888.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    // The picture is blended over what is already there, so the pixels must start transparent.
    SDL_FillRect(surface, nullptr, 0);
    // Cairo borrows the surface's pixels and row pitch, so its target has to go before the surface
    // is freed.
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                            CAIRO_FORMAT_ARGB32, width, height, surface->pitch);
    cairo_t* cr = cairo_create(target);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* failure = nullptr;
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure);
    cairo_destroy(cr);
    // Pending drawing must reach the pixels before unpremultiply reads them directly.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    if (!drawn) {
        error = failure ? failure->message : "the picture could not be drawn";
        if (failure)
            g_error_free(failure);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    unpremultiply(surface);
    return surface;
}

} // namespace

SDL_Surface* SvgLoader::load(const std::filesystem::path& file, std::string& error) {
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.string().c_str(), &failure);
    if (!handle) {
        error = failure ? failure->message : "not an SVG picture";
        if (failure)
            g_error_free(failure);
        return nullptr;
    }
    // Both checks come before any pixels are allocated. The size is then rounded up, so a side of
    // 0.4 becomes one pixel, not zero.
    double width = 0, height = 0;
    SDL_Surface* surface = nullptr;
    if (!own_size(handle, width, height))
        error = "the picture gives no size";
    else if (width > kLargestSide || height > kLargestSide)
        error = "the picture is larger than " + std::to_string(static_cast<int>(kLargestSide)) +
                " pixels a side";
    else
        surface = render(handle, static_cast<int>(std::ceil(width)),
                         static_cast<int>(std::ceil(height)), error);
    g_object_unref(handle);
    return surface;
}

} // namespace desktop
