#pragma once

// A game on a fixture scene (tests/fixtures/<area>/<file>), played through the harness with a
// data folder of its own per test, or on any scene with a data folder the test owns.
// `restart()` starts a new game from the same folder, as the next launch of the app would:
// fresh class-wide state, the save file kept.

#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "engine/ClassInfo.hpp"
#include "engine/Log.hpp"
#include "engine/NodeRef.hpp"
#include "engine/RenderParts.hpp"
#include "game/GameClasses.hpp"
#include "support/TestFolder.hpp"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace testing_support {

// A scene file and the data folder its game saves in.
struct GamePlace {
    std::filesystem::path scene;
    std::filesystem::path data_folder;
};

class FixtureGame {
  public:
    // Loads the scene; the game has not run a frame yet, so a test may still change Global's
    // designer fields or the registry's settings before start-up.
    // `ads`: how the simulated ad networks of the mobile platforms behave.
    FixtureGame(std::string_view area, std::string_view file,
                platform::PlatformKind platform = platform::PlatformKind::Desktop,
                platform::AdSimulation ads = {})
        : FixtureGame(GamePlace{std::filesystem::path(FW_FIXTURES) / area / file,
                                testing_support::fresh_test_folder("fw_fixture")},
                      platform, ads) {}
    explicit FixtureGame(GamePlace place,
                         platform::PlatformKind platform = platform::PlatformKind::Desktop,
                         platform::AdSimulation ads = {})
        : scene_(std::move(place.scene)), platform_(platform), ads_(ads),
          data_folder_(std::move(place.data_folder)) {
        load();
    }

    // A new game on the same scene and data folder; runs its first frame.
    void restart() {
        load();
        harness_->frame();
    }
    // The first frame: Global's start-up (the save file is read) and the title.
    FixtureGame& start() {
        harness_->frame();
        return *this;
    }

    // Runs the named operation of the node's component of class `class_name` now.
    void call(std::string_view path, std::string_view class_name, std::string_view operation) {
        for (const auto& c : node(path).components())
            if (c->class_info().name == class_name) {
                c->call(operation);
                return;
            }
        throw std::runtime_error("no " + std::string(class_name) + " on " + std::string(path));
    }
    // The title's Play (fresh progress) or Resume, then one frame (room 1's first frame).
    void play() {
        call("Title", "Title", "play_fun");
        harness_->frame();
    }
    void resume() {
        call("Title", "Title", "resume_fun");
        harness_->frame();
    }

    [[nodiscard]] headless::Harness& harness() { return *harness_; }
    [[nodiscard]] engine::Game& game() { return harness_->game(); }
    [[nodiscard]] engine::Log& log() { return harness_->log(); }
    [[nodiscard]] platform::SimulatedAppServices& app() { return harness_->app(); }
    [[nodiscard]] core::Registry& registry() { return core::Global::registry(game()); }
    [[nodiscard]] core::Global& global() {
        return *engine::NodeRef(game().root()).get_component<core::Global>();
    }
    [[nodiscard]] const std::filesystem::path& data_folder() const { return data_folder_; }
    // Saves are written behind the frame: this waits for them, so the file on the disk is what
    // the game saved last.
    void flush_saves() { global().flush_saves(); }
    [[nodiscard]] core::SaveData saved() {
        flush_saves();
        return global().save_file().read();
    }

    // Never null.
    [[nodiscard]] engine::NodeRef node(std::string_view path) {
        const engine::NodeRef found = harness_->find(path);
        if (!found)
            throw std::runtime_error("the fixture has no node " + std::string(path));
        return found;
    }
    // Shown by its own flag (a hidden parent may still hide it on screen).
    [[nodiscard]] bool shown(std::string_view path) { return node(path).active_self(); }
    template <class T> [[nodiscard]] T& component(std::string_view path) {
        T* found = node(path).get_component<T>();
        if (!found)
            throw std::runtime_error("no component of the asked class on " + std::string(path));
        return *found;
    }
    // How many times the AudioManager's record `name` (a child node of that name) has played.
    [[nodiscard]] int plays(std::string_view sound) {
        const engine::AudioSource* source = node("AudioManager/" + std::string(sound)).audio();
        return source ? source->play_count : 0;
    }

    [[nodiscard]] bool logged(engine::LogLevel level, std::string_view fragment) {
        return log().contains(level, fragment);
    }
    [[nodiscard]] bool logged_errors() {
        for (const auto& line : log().lines())
            if (line.level == engine::LogLevel::Error)
                return true;
        return false;
    }
    [[nodiscard]] std::string log_text() {
        std::string out;
        for (const auto& line : log().lines())
            out += "\n  [" + std::string(engine::to_string(line.level)) + "] " + line.text;
        return out;
    }

  private:
    void load() {
        headless::Harness::Options options;
        options.data_folder = data_folder_;
        options.platform = platform_;
        options.ad_simulation = ads_;
        harness_ = std::make_unique<headless::Harness>(game::game_classes(), options);
        harness_->log().keep_every_line();
        if (!harness_->load(scene_))
            throw std::runtime_error("the fixture " + scene_.string() +
                                     " was refused:" + log_text());
    }

    std::filesystem::path scene_;
    platform::PlatformKind platform_;
    platform::AdSimulation ads_;
    std::filesystem::path data_folder_;
    std::unique_ptr<headless::Harness> harness_;
};

} // namespace testing_support
