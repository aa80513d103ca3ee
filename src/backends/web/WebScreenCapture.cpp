/*
 * Requests for captures only queue up; `after_frame` does the work once per turn. It decides
 * through `copy_due` whether the canvas must be copied, writes the waiting files from that copy,
 * then answers the waiting callbacks with the kept frame.
 */
#include "backends/web/WebScreenCapture.hpp"

#include "engine/Log.hpp"

#include <array>
#include <emscripten/emscripten.h>
#include <utility>

// clang-format off
EM_JS(void, fw_copy_canvas, (const char* picture, int* size), {
    Module.fw.copyCanvas(UTF8ToString(picture), size);
});
EM_JS(int, fw_write_png, (const char* picture, const char* path), {
    return Module.fw.writePng(UTF8ToString(picture), UTF8ToString(path)) ? 1 : 0;
});
// clang-format on

namespace web {

WebScreenCapture::WebScreenCapture(std::filesystem::path folder, engine::Log& log)
    : folder_(std::move(folder)), log_(log) {}

void WebScreenCapture::capture(Done done) {
    waiting_.push_back(std::move(done));
}

void WebScreenCapture::capture_to_file(const std::string& file_name) {
    files_waiting_.push_back(file_name);
}

bool WebScreenCapture::copy_due(double now) const {
    // A waiting file forces a copy, whatever the interval or staleness.
    if (!files_waiting_.empty())
        return true;
    if (waiting_.empty())
        return false;
    // With a last copy at 10.0 s and a scene change at 10.1 s, a request at 10.1 s gets the kept
    // frame; one at 10.3 s gets a new copy.
    return kept_.picture.empty() || (stale_ && now - last_copy_ >= kMinCopyInterval);
}

void WebScreenCapture::after_frame(bool scene_changed, double now) {
    // Changes accumulate over turns without a copy, so one seen while nobody was asking still
    // counts later.
    stale_ = stale_ || scene_changed;
    if (copy_due(now)) {
        std::array<int, 2> size{};
        fw_copy_canvas(kPicture, size.data());
        kept_ = {kPicture, size[0], size[1]};
        stale_ = false;
        last_copy_ = now;
        for (const auto& name : files_waiting_)
            write_png(name);
        files_waiting_.clear();
    }
    if (kept_.picture.empty())
        return;
    // The list is taken out before the callbacks run: a callback that calls `capture` again queues
    // for the next turn instead of growing the vector being walked.
    std::vector<Done> answering = std::move(waiting_);
    waiting_.clear();
    for (auto& done : answering)
        if (done)
            done(kept_);
}

int WebScreenCapture::export_all() {
    if (kept_.picture.empty())
        return 0;
    // The number advances even when writing fails; the first export is capture_1.png.
    ++exported_;
    return write_png("capture_" + std::to_string(exported_) + ".png") ? 1 : 0;
}

bool WebScreenCapture::write_png(const std::string& file_name) {
    const std::filesystem::path file = folder_ / file_name;
    if (fw_write_png(kPicture, file.string().c_str()))
        return true;
    log_.warning("the capture could not be written to " + file.string());
    return false;
}

} // namespace web
