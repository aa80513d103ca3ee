/*
 * Builds a game on simulated services and plays gestures on it synchronously. A node path is first
 * aimed to a world point, the Player queues the inputs for that point, and play_gesture then feeds
 * one input ahead of each frame until the queue is empty. When a gesture call returns, the game
 * has already stepped over all of it. Game time moves only through frame(), which the gestures,
 * frames() and run() share.
 */
#include "backends/headless/Harness.hpp"

#include "backends/headless/SimulatedServices.hpp"
#include "engine/Log.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "platform/SimulatedAdNetworks.hpp"

#include <cmath>

namespace headless {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

std::unique_ptr<engine::Game> make_game(const engine::ClassRegistry& classes,
                                        const Harness::Options& options,
                                        const std::filesystem::path& data_folder) {
    platform::Services services =
        simulated_services(options.platform, data_folder, options.ad_simulation);
    // Replaces the web service before the services are moved into the game, which owns them from
    // then on.
    if (options.web_requests)
        services.web = options.web_requests();
    return std::make_unique<engine::Game>(classes, std::move(services), options.seed);
}

} // namespace

Harness::Harness(const engine::ClassRegistry& classes) : Harness(classes, Options{}) {}

// Members are initialised in their declared order, not the order written here: the folder exists
// before the game is made on it, and the game before the player that refers to it.
Harness::Harness(const engine::ClassRegistry& classes, Options options)
    : data_folder_(options.data_folder.empty() ? fresh_data_folder("fernwick-harness")
                                               : options.data_folder),
      own_folder_(options.data_folder.empty()), game_(make_game(classes, options, data_folder_)),
      player_(*game_) {
    // The cast is unchecked and relies on simulated_services always filling the app slot with this
    // type.
    app_ = static_cast<platform::SimulatedAppServices*>(&game_->app());
}

Harness::~Harness() {
    // The game goes first, so its teardown still finds the data folder. A folder the caller passed
    // in is left in place.
    game_.reset();
    if (own_folder_) {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(data_folder_, ec);
    }
}

platform::SimulatedPrimaryAds* Harness::primary_ads() const {
    return platform::simulated_primary_ads(game_->services());
}

platform::SimulatedVideoAds* Harness::video_ads() const {
    return platform::simulated_video_ads(game_->services());
}

platform::SimulatedAdScreen* Harness::ad_screen() const {
    return platform::simulated_ad_screen(game_->services());
}

bool Harness::load(const std::filesystem::path& scene_file) {
    // Set before the load, since the scene's picture names are relative to this folder.
    read_pictures_beside(*game_, scene_file);
    return engine::log_problems(*game_, engine::load_scene(*game_, scene_file));
}

bool Harness::load_text(std::string_view scene_json, std::string_view name) {
    return engine::log_problems(*game_,
                                engine::load_scene_text(*game_, scene_json, std::string(name)));
}

void Harness::frame() {
    game_->step(kFrameSeconds);
    if (after_frame_)
        after_frame_();
}

void Harness::frames(int count) {
    for (int i = 0; i < count; ++i)
        frame();
}

void Harness::run(float seconds) {
    // A whole number of frames; the small slack keeps 0.1 s at 60 fps from becoming 7 frames.
    const int count = static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-3f));
    // Negative seconds run no frame; 0.11 s is 6.6 frames and runs 7.
    frames(count < 0 ? 0 : count);
}

std::optional<engine::Vec2> Harness::aim(std::string_view path) {
    const auto at = player_.aim(path);
    if (!at)
        log().error("harness: no node at \"" + std::string(path) + "\"");
    return at;
}

// Harness gestures aim when they are queued, so giving their input cannot fail.
void Harness::play_gesture() {
    std::string unused;
    // Inputs already waiting in the player are played too, ahead of the new gesture.
    while (!player_.idle()) {
        player_.give_input(unused);
        frame();
    }
}

void Harness::press_at(engine::Vec2 world) {
    player_.press_at(world);
    play_gesture();
}

void Harness::release_at(engine::Vec2 world) {
    player_.release_at(world);
    play_gesture();
}

void Harness::move_at(engine::Vec2 world) {
    player_.move_at(world);
    play_gesture();
}

void Harness::tap_at(engine::Vec2 world) {
    player_.tap_at(world);
    play_gesture();
}

void Harness::key(engine::Key k) {
    player_.key(k);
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

// Both ends are aimed before anything is queued, so a missing node leaves the game without a
// half-made drag, and each missing end logs its own error. The points are fixed at that moment: a
// node that moves during the drag is not followed.
bool Harness::drag(std::string_view from, std::string_view to, int steps) {
    const auto a = aim(from);
    const auto b = aim(to);
    if (!a || !b)
        return false;
    player_.drag_between(*a, *b, steps);
    play_gesture();
    return true;
}

} // namespace headless
