/*
 * Turns screen captures into a picture on a raw image, scaled so that its height matches the
 * container's, and publishes that scale through the registry. start has to run first: it looks up
 * the capture service and the shared Global, and without a service both capturing and saving do
 * nothing. Capture lets one request out at a time, and OnCaptureEndDelegate takes the answer and
 * opens the way for the next.
 */
#include "ads/MyScreenShot.hpp"

#include "core/Global.hpp"
#include "engine/Describe.hpp"
#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "platform/ScreenCapture.hpp"

namespace ads {

void MyScreenShot::describe(engine::Describe<MyScreenShot>& d) {
    d.field("m_Texture", &MyScreenShot::m_Texture)
        .field("m_ImageContainer", &MyScreenShot::m_ImageContainer)
        .operation("Capture", &MyScreenShot::Capture)
        .operation("OnSaveCallback", &MyScreenShot::OnSaveCallback)
        .operation("OnDiscardCallback", &MyScreenShot::OnDiscardCallback);
}

void MyScreenShot::start() {
    shared<MyScreenShotShared>().Global = core::Global::find(game());
    m_ScreenshotManager = game().services().screen_capture.get();
    if (!m_ScreenshotManager)
        log().warning("MyScreenShot on " + node().path() + ": this platform captures no screen");
}

// Asked every frame while a room shows; a capture still running answers this frame's ask too.
void MyScreenShot::Capture() {
    if (!m_ScreenshotManager || waiting_)
        return;
    // Set before the request, so that an answer delivered from inside capture() would still leave
    // the flag cleared.
    waiting_ = true;
    // A capture may finish after this component is gone; its answer then finds nothing.
    m_ScreenshotManager->capture(
        [self = engine::Handle<MyScreenShot>(this)](const platform::CapturedFrame& frame) {
            if (self)
                self->OnCaptureEndDelegate(frame);
        });
}

void MyScreenShot::OnCaptureEndDelegate(const platform::CapturedFrame& frame) {
    // Cleared ahead of the checks below, since a rejected frame must not block later captures.
    waiting_ = false;
    engine::RawImage* texture = m_Texture ? m_Texture->raw_image() : nullptr;
    if (!texture) {
        log().error("MyScreenShot on " + node().path() + ": m_Texture has no raw image");
        return;
    }
    if (frame.height <= 0) {
        log().error("MyScreenShot: the capture \"" + frame.picture + "\" has no height; ignored");
        return;
    }
    texture->picture = frame.picture;
    // A container 540 high and a frame 1080 high give 0.5.
    const float f = container_height() / static_cast<float>(frame.height);
    m_Texture->set_local_scale({f, f, f});
    if (core::Global* global = shared<MyScreenShotShared>().Global.get())
        global->registry().ss_scale = f;
}

void MyScreenShot::OnSaveCallback() {
    if (m_ScreenshotManager)
        m_ScreenshotManager->export_all();
}

void MyScreenShot::OnDiscardCallback() {}

// The container's rectangle is the size of whichever picture part it carries.
float MyScreenShot::container_height() const {
    if (!m_ImageContainer)
        return 0;
    engine::Vec2 size{0, 0};
    if (const auto* image = m_ImageContainer->image())
        size = image->size;
    else if (const auto* raw = m_ImageContainer->raw_image())
        size = raw->size;
    else if (const auto* sprite = m_ImageContainer->sprite())
        size = sprite->size;
    // Only the container's own scale counts, not its parents': a size of 600 at scale 1.5 gives
    // 900.
    return size.y * m_ImageContainer->local_scale().y;
}

} // namespace ads
