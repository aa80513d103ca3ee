#pragma once

// Drives a game as a player would, each gesture played at once, on simulated services and
// the fixed 1/60 s step: tap, press, release and drag at a node path (below the scene root)
// or at a world point, press keys, run the clock, and read the log, the nodes and the
// components. Tests and benchmarks use it; the gestures are the Player's.

#include "backends/headless/Player.hpp"
#include "engine/Game.hpp"
#include "engine/NodeRef.hpp"
#include "platform/AdSimulation.hpp"
#include "platform/SimulatedAppServices.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class SimulatedAdScreen;
class SimulatedPrimaryAds;
class SimulatedVideoAds;
} // namespace platform

namespace headless {

class Harness {
  public:
    struct Options {
        // Empty: a fresh folder of the harness's own, removed with it.
        std::filesystem::path data_folder;
        platform::PlatformKind platform = platform::PlatformKind::Desktop;
        std::uint32_t seed = 1;
        // How the simulated ad networks of the mobile platforms behave.
        platform::AdSimulation ad_simulation{};
        // Makes the game's web requests; none: offline (every request a network error).
        std::function<std::unique_ptr<platform::WebRequests>()> web_requests = nullptr;
    };

    Harness(const engine::ClassRegistry& classes, Options options);
    explicit Harness(const engine::ClassRegistry& classes);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Loads a scene file into the game; false (and every problem in the log, as errors) when
    // the scene is refused.
    bool load(const std::filesystem::path& scene_file);
    bool load_text(std::string_view scene_json, std::string_view name = "scene");

    [[nodiscard]] engine::Game& game() { return *game_; }
    [[nodiscard]] Player& player() { return player_; }
    [[nodiscard]] platform::SimulatedAppServices& app() { return *app_; }
    [[nodiscard]] engine::Log& log() { return game_->log(); }
    [[nodiscard]] const std::filesystem::path& data_folder() const { return data_folder_; }
    // The simulated ad networks and their screen; null on platforms without advertising.
    [[nodiscard]] platform::SimulatedPrimaryAds* primary_ads() const;
    [[nodiscard]] platform::SimulatedVideoAds* video_ads() const;
    [[nodiscard]] platform::SimulatedAdScreen* ad_screen() const;

    // One fixed step of the game (the player's input is given by the gestures below), then
    // the after-frame callback when one is set.
    void frame();
    void set_after_frame(std::function<void()> after_frame) {
        after_frame_ = std::move(after_frame);
    }
    void frames(int count);
    // Runs whole frames until at least `seconds` of frame time have passed.
    void run(float seconds);

    // Pointer at a node: the centre of its collider (its position when it has none).
    // False, with an error in the log, when the path finds no node.
    bool tap(std::string_view path);
    bool press(std::string_view path);
    bool release(std::string_view path);
    bool move_to(std::string_view path);
    // Press on `from`, move in `steps` frames to `to`, release there.
    bool drag(std::string_view from, std::string_view to, int steps = 5);
    void tap_at(engine::Vec2 world);
    void press_at(engine::Vec2 world);
    void release_at(engine::Vec2 world);
    void move_at(engine::Vec2 world);
    void key(engine::Key key);

    [[nodiscard]] engine::NodeRef find(std::string_view path) const { return game_->find(path); }
    template <class T> [[nodiscard]] T* component(std::string_view path) const {
        const engine::NodeRef n = find(path);
        return n ? n.get_component<T>() : nullptr;
    }
    // Where a tap at the node lands, or nothing (logged as an error) when the path finds no
    // node.
    [[nodiscard]] std::optional<engine::Vec2> aim(std::string_view path);

  private:
    void play_gesture();

    std::filesystem::path data_folder_;
    bool own_folder_ = false;
    platform::SimulatedAppServices* app_ = nullptr; // owned by the game's services
    std::unique_ptr<engine::Game> game_;
    Player player_;
    std::function<void()> after_frame_;
};

} // namespace headless
