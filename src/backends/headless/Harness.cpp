#include "backends/headless/Harness.hpp"

#include "engine/scene/SceneLoader.hpp"
#include "platform/ScriptedDialogs.hpp"
#include "platform/SimulatedPushNotifications.hpp"
#include "platform/SimulatedScreenCapture.hpp"

#include <cmath>
#include <thread>

namespace headless {

Harness::Harness(const engine::ClassRegistry& classes) : Harness(classes, Options{}) {}

Harness::Harness(const engine::ClassRegistry& classes, Options options)
    : options_(std::move(options)) {
    auto app =
        std::make_unique<platform::SimulatedAppServices>(options_.platform, options_.data_folder);
    app_ = app.get();
    platform::Services services;
    services.app = std::move(app);
    services.dialogs = std::make_unique<platform::ScriptedDialogs>();
    services.screen_capture = std::make_unique<platform::SimulatedScreenCapture>();
    services.push_notifications = std::make_unique<platform::SimulatedPushNotifications>();
    if (options_.web_requests)
        services.web = options_.web_requests();
    game_ = std::make_unique<engine::Game>(classes, std::move(services), options_.seed);
}

namespace {
bool report(engine::Log& log, const engine::SceneLoadResult& result) {
    for (const auto& p : result.problems) {
        if (p.severity == engine::SceneProblemSeverity::Error)
            log.error(engine::to_string(p));
        else
            log.warning(engine::to_string(p));
    }
    return result.loaded;
}
} // namespace

bool Harness::load(const std::filesystem::path& scene_file) {
    return report(game_->log(), engine::load_scene(*game_, scene_file));
}

bool Harness::load_text(std::string_view scene_json, std::string_view name) {
    return report(game_->log(), engine::load_scene_text(*game_, scene_json, std::string(name)));
}

void Harness::frame() {
    if (options_.real_time_while_fetching && game_->web().pending() > 0)
        std::this_thread::sleep_until(last_frame_ +
                                      std::chrono::duration<float>(options_.frame_time));
    last_frame_ = std::chrono::steady_clock::now();
    game_->step(options_.frame_time);
    if (after_frame_)
        after_frame_();
}

void Harness::frames(int count) {
    for (int i = 0; i < count; ++i)
        frame();
}

void Harness::run(float seconds) {
    // A whole number of frames; the small slack keeps 0.1 s at 60 fps from becoming 7 frames.
    const int count = static_cast<int>(std::ceil(seconds / options_.frame_time - 1e-3f));
    frames(count < 0 ? 0 : count);
}

std::optional<engine::Vec2> Harness::aim(std::string_view path) {
    engine::Node* n = find(path);
    if (!n) {
        game_->log().error("harness: no node at \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    engine::Vec3 local{};
    if (const auto* c = n->collider())
        local = {c->offset.x, c->offset.y, 0};
    return n->local_to_world().apply(local).xy();
}

namespace {
engine::Vec2 to_screen(engine::Game& g, engine::Vec2 world) {
    return g.canvas().world_to_screen({world.x, world.y, 0});
}
} // namespace

void Harness::press_at(engine::Vec2 world) {
    game_->input().push_pointer_move(to_screen(*game_, world));
    game_->input().push_pointer_down(to_screen(*game_, world));
    frame();
}

void Harness::release_at(engine::Vec2 world) {
    game_->input().push_pointer_move(to_screen(*game_, world));
    game_->input().push_pointer_up(to_screen(*game_, world));
    frame();
}

void Harness::move_at(engine::Vec2 world) {
    game_->input().push_pointer_move(to_screen(*game_, world));
    frame();
}

void Harness::tap_at(engine::Vec2 world) {
    press_at(world);
    release_at(world);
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

bool Harness::drag(std::string_view from, std::string_view to, int steps) {
    const auto a = aim(from);
    const auto b = aim(to);
    if (!a || !b)
        return false;
    press_at(*a);
    const int n = steps < 1 ? 1 : steps;
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        move_at({engine::lerp(a->x, b->x, t), engine::lerp(a->y, b->y, t)});
    }
    release_at(*b);
    return true;
}

void Harness::key(engine::Key k) {
    game_->input().push_key_down(k);
    frame();
    game_->input().push_key_up(k);
    frame();
}

} // namespace headless
