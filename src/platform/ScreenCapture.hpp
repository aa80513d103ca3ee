#pragma once

#include <functional>
#include <string>

namespace platform {

// One finished capture: the picture name a raw image shows it by, and its size in pixels.
struct CapturedFrame {
    std::string picture;
    int width = 0;
    int height = 0;
};

// Captures of the screen as the player sees it. At most one capture is in flight: requests
// made while one runs join it and are answered with the same frame.
class ScreenCapture {
  public:
    using Done = std::function<void(const CapturedFrame&)>;

    virtual ~ScreenCapture() = default;

    // Asks for a capture; `done` runs once, on the game's thread, when it is ready.
    virtual void capture(Done done) = 0;
    // Writes every capture kept so far to files; returns the files written.
    virtual int export_all() = 0;
    // Writes the next frame as a PNG file of this name in the data folder.
    virtual void capture_to_file(const std::string& file_name) = 0;
};

} // namespace platform
