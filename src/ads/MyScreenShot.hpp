#pragma once

// Keeps capturing the screen while a room shows, shows the latest capture on a raw image
// and derives from it the screen-fit factor the close-up views use (`ss_scale`).

#include "engine/Component.hpp"
#include "engine/Fwd.hpp"
#include "engine/Handle.hpp"

namespace core {
class Global;
}
namespace platform {
class ScreenCapture;
struct CapturedFrame;
} // namespace platform

namespace ads {

struct MyScreenShotShared {
    engine::Handle<core::Global> Global;
};

class MyScreenShot : public engine::Component {
  public:
    platform::ScreenCapture* m_ScreenshotManager = nullptr;
    engine::Handle<engine::Node> m_Texture;        // carries a raw image
    engine::Handle<engine::Node> m_ImageContainer; // the frame the capture is fitted to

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
};

} // namespace ads
