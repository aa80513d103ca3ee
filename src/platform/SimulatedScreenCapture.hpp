#pragma once

#include "ScreenCapture.hpp"

#include <string>
#include <vector>

namespace platform {

// Captures for tests and headless runs: a frame of a chosen size, finished when the test says.
class SimulatedScreenCapture : public ScreenCapture {
  public:
    static constexpr const char* kPicture = "capture:simulated";

    explicit SimulatedScreenCapture(int width = 1920, int height = 1080);

    void capture(Done done) override;
    int export_all() override;
    void capture_to_file(const std::string& file_name) override { files.push_back(file_name); }

    // Finishes the capture in flight: every waiting request is answered. False when none is.
    bool finish();
    void set_size(int width, int height);

    [[nodiscard]] bool in_flight() const { return !waiting_.empty(); }
    [[nodiscard]] int requests() const { return requests_; }
    [[nodiscard]] int captures_started() const { return started_; }
    [[nodiscard]] int exports() const { return exports_; }

    std::vector<std::string> files; // capture_to_file names, in order

  private:
    CapturedFrame frame_;
    std::vector<Done> waiting_;
    int requests_ = 0;
    int started_ = 0;
    int finished_ = 0;
    int exports_ = 0;
};

} // namespace platform
