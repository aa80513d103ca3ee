#pragma once

// How large the window opens: the size the player last chose when it still fits the display,
// else the largest size of the game's aspect that does. The choice is kept in a small settings
// file in the data folder; a missing file is a first run, a bad one is warned about and ignored.

#include <filesystem>
#include <optional>

namespace engine {
class Log;
}

namespace desktop {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

class WindowSize {
  public:
    // The largest size of `aspect`'s shape within `display` (at least 1 by 1).
    [[nodiscard]] static PixelSize fit(PixelSize aspect, PixelSize display);
    // `chosen` when it fits `display`, else the fit of `aspect`.
    [[nodiscard]] static PixelSize opening(std::optional<PixelSize> chosen, PixelSize aspect,
                                           PixelSize display);

    // The size kept in `file`; nothing when there is none, or (with a warning) when the file
    // cannot be read as one.
    [[nodiscard]] static std::optional<PixelSize> read(const std::filesystem::path& file,
                                                       engine::Log& log);
    // Keeps `size` in `file`; a failure is a warning, the window works on without it.
    static void write(const std::filesystem::path& file, PixelSize size, engine::Log& log);
};

} // namespace desktop
