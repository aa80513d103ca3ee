/*
 * Works out the size a window opens at and keeps the player's chosen size in a small JSON file. A
 * size that was read is only checked for sensible numbers; whether it fits the display is decided
 * when opening, which otherwise falls back to the largest size of the wanted shape.
 */
#include "backends/desktop/WindowSize.hpp"

#include "engine/Log.hpp"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace desktop {

namespace {

// Beyond this a kept size is nonsense rather than a large screen.
constexpr int kLargestSide = 16384;

bool sensible(int side) {
    return side > 0 && side <= kLargestSide;
}

} // namespace

// For a 16:9 aspect on a 1366x768 display, 768*16 = 12288 is at most 1366*9 = 12294, so the height
// rules and the result is 1365x768. The products are widened to avoid overflow, and no side falls
// below 1.
PixelSize WindowSize::fit(PixelSize aspect, PixelSize display) {
    if (aspect.width <= 0 || aspect.height <= 0)
        return {std::max(display.width, 1), std::max(display.height, 1)};
    // Wide displays are bounded by their height, tall ones by their width.
    const long long by_height = static_cast<long long>(display.height) * aspect.width;
    const long long by_width = static_cast<long long>(display.width) * aspect.height;
    PixelSize size;
    if (by_height <= by_width)
        size = {static_cast<int>(by_height / aspect.height), display.height};
    else
        size = {display.width, static_cast<int>(by_width / aspect.width)};
    return {std::max(size.width, 1), std::max(size.height, 1)};
}

PixelSize WindowSize::opening(std::optional<PixelSize> chosen, PixelSize aspect,
                              PixelSize display) {
    // Both sides must fit; a size too large in one direction is dropped whole, not shrunk.
    if (chosen && chosen->width <= display.width && chosen->height <= display.height)
        return *chosen;
    return fit(aspect, display);
}

std::optional<PixelSize> WindowSize::read(const std::filesystem::path& file, engine::Log& log) {
    std::ifstream in(file);
    // A file that cannot be opened, as on a first start, is no error and logs nothing.
    if (!in)
        return std::nullopt;
    // Parsing without exceptions gives a discarded value for broken text; it is no object, so both
    // sides become 0 and are refused below.
    const nlohmann::json kept = nlohmann::json::parse(in, nullptr, false);
    const auto side = [&kept](const char* name) {
        const auto found = kept.is_object() ? kept.find(name) : kept.end();
        return found != kept.end() && found->is_number_integer() ? found->get<int>() : 0;
    };
    const PixelSize size{side("width"), side("height")};
    if (!sensible(size.width) || !sensible(size.height)) {
        log.warning("window settings " + file.string() +
                    " do not hold a width and a height in pixels; the window opens at its "
                    "default size");
        return std::nullopt;
    }
    return size;
}

void WindowSize::write(const std::filesystem::path& file, PixelSize size, engine::Log& log) {
    std::ofstream out(file, std::ios::trunc);
    out << nlohmann::json{{"width", size.width}, {"height", size.height}}.dump() << "\n";
    if (!out)
        log.warning("the window's size could not be kept in " + file.string());
}

} // namespace desktop
