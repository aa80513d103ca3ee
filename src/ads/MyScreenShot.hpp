#pragma once

// Keeps capturing the screen while a room shows, shows the latest capture on a raw image
// and derives from it the screen-fit factor the close-up views use (`ss_scale`).

#include "engine/Component.hpp"
#include "engine/Describe.hpp"

#include <memory>

namespace core {
class Global;
}
namespace platform {
class ScreenCapture;
struct CapturedFrame;
} // namespace platform

namespace ads {

struct MyScreenShotShared {
    core::Global* Global = nullptr;
};

class MyScreenShot : public engine::Component {
  public:
    platform::ScreenCapture* m_ScreenshotManager = nullptr;
    engine::Node* m_Texture = nullptr;        // carries a raw image
    engine::Node* m_ImageContainer = nullptr; // the frame the capture is fitted to

    static void describe(engine::Describe<MyScreenShot>& d);

    void start() override;
    void Capture();
    void OnCaptureEndDelegate(const platform::CapturedFrame& frame);
    void OnSaveCallback();
    void OnDiscardCallback();

    [[nodiscard]] bool capture_in_flight() const { return waiting_; }

  private:
    [[nodiscard]] float container_height() const;

    bool waiting_ = false;
    // A capture may finish after this component is gone; its answer then finds nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

} // namespace ads
