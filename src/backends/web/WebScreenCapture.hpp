#pragma once

// Screen captures of the canvas as the player sees it (at the canvas's own pixel size, as
// the desktop reads its window). A capture copies the frame just drawn, but only when the
// scene looked different since the last copy, and at most a few times a second; otherwise it
// is answered with the frame kept from the last copy. Raw images show the kept frame by the
// picture name kPicture; files are written as PNG into the data folder (kept in the browser
// with the saves).

#include "platform/ScreenCapture.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Log;
}

namespace web {

class WebScreenCapture : public platform::ScreenCapture {
  public:
    static constexpr const char* kPicture = "capture:frame";
    static constexpr double kMinCopyInterval = 0.2; // seconds between two copies

    WebScreenCapture(std::filesystem::path folder, engine::Log& log);

    void capture(Done done) override;
    int export_all() override;
    void capture_to_file(const std::string& file_name) override;

    // After the loop's turn at `now` seconds: copies the canvas when a capture is due, then
    // answers the waiting requests. `scene_changed`: the scene looks different since the
    // turn before.
    void after_frame(bool scene_changed, double now);

  private:
    [[nodiscard]] bool copy_due(double now) const;
    bool write_png(const std::string& file_name);

    std::filesystem::path folder_;
    engine::Log& log_;
    std::vector<Done> waiting_;
    std::vector<std::string> files_waiting_;
    platform::CapturedFrame kept_; // no picture until the first copy
    bool stale_ = true;
    double last_copy_ = -1e9;
    int exported_ = 0;
};

} // namespace web
