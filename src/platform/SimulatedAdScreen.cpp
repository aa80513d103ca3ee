/*
 * Runs the life of one ad panel: `open` puts it up, `advance` counts it down, and `close` or the
 * countdown ends it through `finish`, which reports the outcome.
 */
#include "platform/SimulatedAdScreen.hpp"

#include <algorithm>

namespace platform {

int SimulatedAdScreen::open(Panel panel, AdNetworkBehaviour::Watch watch, Closed closed,
                            const void* owner) {
    if (panel_)
        return 0;
    owner_ = owner;
    panel.id = next_id_++;
    length_ = panel.countdown;
    shown_for_ = 0;
    watch_ = watch;
    closed_ = std::move(closed);
    panel_ = std::move(panel);
    return panel_->id;
}

void SimulatedAdScreen::close() {
    if (panel_)
        finish(panel_->countdown <= 0);
}

void SimulatedAdScreen::cancel(int id) {
    if (panel_ && panel_->id == id) {
        panel_.reset();
        closed_ = nullptr;
    }
}

void SimulatedAdScreen::advance(double seconds, const void* owner) {
    // Time passed by a network that does not own the panel is ignored, so it is not counted twice.
    if (!panel_ || owner != owner_)
        return;
    shown_for_ += seconds;
    panel_->countdown = std::max(0.0, length_ - shown_for_);
    if (!closes_itself_)
        return;
    const bool leaves_early = panel_->rewarded && watch_ == AdNetworkBehaviour::Watch::CloseEarly;
    // With a countdown of 10, the panel leaves unwatched from 5 on; a step from 4 straight to 11
    // ends the countdown and counts as watched.
    if (leaves_early && shown_for_ >= length_ / 2 && panel_->countdown > 0)
        finish(false);
    else if (panel_->countdown <= 0)
        finish(true);
}

void SimulatedAdScreen::finish(bool watched) {
    // The notification may open the next panel: clear this one first.
    Closed closed = std::move(closed_);
    closed_ = nullptr;
    panel_.reset();
    if (closed)
        closed(watched);
}

} // namespace platform
