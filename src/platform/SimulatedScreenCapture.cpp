/*
 * Plays screen capture without a screen: capture() gathers callbacks and finish() hands them all
 * the same frame_. Requests made while one is in flight join it, so three capture() calls and one
 * finish() give three requests but one capture started.
 */
#include "SimulatedScreenCapture.hpp"

#include <utility>

namespace platform {

SimulatedScreenCapture::SimulatedScreenCapture(int width, int height)
    : frame_{kPicture, width, height} {}

void SimulatedScreenCapture::capture(Done done) {
    ++requests_;
    if (waiting_.empty())
        ++started_;
    waiting_.push_back(std::move(done));
}

int SimulatedScreenCapture::export_all() {
    ++exports_;
    return finished_;
}

bool SimulatedScreenCapture::finish() {
    if (waiting_.empty())
        return false;
    ++finished_;
    // Answers may ask for the next capture; that one waits for the next finish.
    std::vector<Done> answering = std::move(waiting_);
    // A moved-from vector has no guaranteed content; in_flight() and capture() need it empty
    // before the answers run.
    waiting_.clear();
    for (auto& done : answering)
        if (done)
            done(frame_);
    return true;
}

void SimulatedScreenCapture::set_size(int width, int height) {
    frame_.width = width;
    frame_.height = height;
}

} // namespace platform
