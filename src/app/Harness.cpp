/*
 * Drives a game on simulated services frame by frame, with calls that act as a player. A call by
 * path first asks the player object where to aim, then queues the gesture at that point and plays
 * frames until the player is idle, so the gesture is over when the call returns. Every frame goes
 * through frame(), and with it the after-frame hook.
 */
#include "app/Harness.hpp"

#include "app/GameRun.hpp"
#include "backends/headless/SimulatedServices.hpp"

#include <cmath>

namespace app {

Harness::Harness(const engine::ClassRegistry& classes) : Harness(classes, Options{}) {}

Harness::Harness(const engine::ClassRegistry& classes, Options options)
    : data_folder_(options.data_folder), own_folder_(options.data_folder.empty()) {
    if (own_folder_)
        data_folder_ = fresh_data_folder("fernwick-harness");
    platform::Services services = headless::simulated_services(options.platform, data_folder_);
    // Taken before the services move into the run. The move passes on ownership but leaves the
    // object in place, so this pointer holds as long as running_ does.
    app_ = static_cast<platform::SimulatedAppServices*>(services.app.get());
    running_ = std::make_unique<RunningGame>(classes, std::move(services),
                                             RunningGame::Options{options.seed, nullptr});
}

Harness::~Harness() {
    // The game must end before its folder is deleted, since it may still use files there. A folder
    // given by the caller is left alone.
    running_.reset();
    if (own_folder_) {
        std::error_code ec;
        std::filesystem::remove_all(data_folder_, ec);
    }
}

void Harness::frame() {
    running_->frame();
    if (after_frame_)
        after_frame_();
}

void Harness::frames(int count) {
    for (int i = 0; i < count; ++i)
        frame();
}

void Harness::run(float seconds) {
    // A whole number of frames; the small slack keeps 0.1 s at 60 fps from becoming 7 frames.
    const float step = static_cast<float>(FixedStepClock::kStep);
    // Rounds up to whole frames: 0.11 s is 6.6 steps and plays 7. A negative time plays none.
    const int count = static_cast<int>(std::ceil(seconds / step - 1e-3f));
    frames(count < 0 ? 0 : count);
}

std::optional<engine::Vec2> Harness::aim(std::string_view path) {
    const auto at = running_->player().aim(path);
    if (!at)
        log().error("harness: no node at \"" + std::string(path) + "\"");
    return at;
}

void Harness::play_gesture() {
    while (!running_->player().idle())
        frame();
}

void Harness::press_at(engine::Vec2 world) {
    running_->player().press_at(world);
    play_gesture();
}

void Harness::release_at(engine::Vec2 world) {
    running_->player().release_at(world);
    play_gesture();
}

void Harness::move_at(engine::Vec2 world) {
    running_->player().move_at(world);
    play_gesture();
}

void Harness::tap_at(engine::Vec2 world) {
    running_->player().tap_at(world);
    play_gesture();
}

void Harness::key(engine::Key k) {
    running_->player().key(k);
    play_gesture();
}

bool Harness::tap(std::string_view path) {
    const auto at = aim(path);
    if (at)
        tap_at(*at);
    return at.has_value();
}

bool Harness::press(std::string_view path) {
    const auto at = aim(path);
    if (at)
        press_at(*at);
    return at.has_value();
}

bool Harness::release(std::string_view path) {
    const auto at = aim(path);
    if (at)
        release_at(*at);
    return at.has_value();
}

bool Harness::move_to(std::string_view path) {
    const auto at = aim(path);
    if (at)
        move_at(*at);
    return at.has_value();
}

// Both ends are looked up before the gesture starts, so a missing one leaves no half-done drag.
// The target is the point where `to` stood at that moment; it is not followed if it moves.
bool Harness::drag(std::string_view from, std::string_view to, int steps) {
    const auto a = aim(from);
    const auto b = aim(to);
    if (!a || !b)
        return false;
    running_->player().drag_between(*a, *b, steps);
    play_gesture();
    return true;
}

} // namespace app
