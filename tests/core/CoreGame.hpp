#pragma once

// A game on the core fixture scene, started as a player would start it, with the shortcuts
// the core tests share: the registry, Global, the save file, the dialogs and node visibility.

#include "SaveTestFiles.hpp"
#include "app/GameClasses.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "core/SaveFile.hpp"
#include "platform/ScriptedDialogs.hpp"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace core::test {

inline std::filesystem::path core_fixture(std::string_view name = "core.json") {
    return std::filesystem::path(FW_FIXTURES) / "core" / name;
}

class CoreGame {
  public:
    // Loads the scene; the game has not run a frame yet, so a test may still change Global's
    // designer fields or the registry's settings before start-up.
    explicit CoreGame(const std::filesystem::path& data_folder,
                      platform::PlatformKind platform = platform::PlatformKind::Desktop,
                      const std::filesystem::path& scene = core_fixture()) {
        headless::Harness::Options options;
        options.data_folder = data_folder;
        options.platform = platform;
        harness_ = std::make_unique<headless::Harness>(app::game_classes(), options);
        if (!harness_->load(scene))
            throw std::runtime_error("the scene " + scene.string() +
                                     " was refused: " + all_log_lines());
    }

    // Runs the first frame: Global's start-up, then the title's.
    CoreGame& start() {
        harness_->frame();
        return *this;
    }

    [[nodiscard]] headless::Harness& harness() { return *harness_; }
    [[nodiscard]] engine::Game& game() { return harness_->game(); }
    [[nodiscard]] engine::Log& log() { return harness_->log(); }
    [[nodiscard]] platform::SimulatedAppServices& app() { return harness_->app(); }
    [[nodiscard]] Global& global() { return *game().root()->get_component<Global>(); }
    [[nodiscard]] Registry& registry() { return Global::registry(game()); }
    [[nodiscard]] SaveFile save_file() { return global().save_file(); }
    [[nodiscard]] platform::ScriptedDialogs& dialogs() {
        return dynamic_cast<platform::ScriptedDialogs&>(*game().services().dialogs);
    }

    [[nodiscard]] engine::Node& node(std::string_view path) {
        engine::Node* found = harness_->find(path);
        if (!found)
            throw std::runtime_error("the fixture has no node " + std::string(path));
        return *found;
    }
    // Shown by its own flag (a hidden parent may still hide it on screen).
    [[nodiscard]] bool shown(std::string_view path) { return node(path).active_self(); }
    template <class T> [[nodiscard]] T& component(std::string_view path) {
        T* found = node(path).get_component<T>();
        if (!found)
            throw std::runtime_error("no such component on " + std::string(path));
        return *found;
    }

    [[nodiscard]] std::string all_log_lines() {
        std::string out;
        for (const auto& line : log().lines())
            out += "\n  [" + std::string(engine::to_string(line.level)) + "] " + line.text;
        return out;
    }
    [[nodiscard]] bool logged_errors() {
        for (const auto& line : log().lines())
            if (line.level == engine::LogLevel::Error)
                return true;
        return false;
    }

  private:
    std::unique_ptr<headless::Harness> harness_;
};

// A save record as a game in progress would write it.
inline SaveData game_in_progress() {
    SaveData data;
    data.resume = true;
    data.obj_arr[3] = true;
    data.obj_arr[7] = true;
    data.code_arr[2] = true;
    data.door_arr[1] = true;
    data.inv_arr = {0, 0, 0, 0, 3, 7};
    data.inv_arr_capacity = 8; // as the platform's list has grown
    return data;
}

} // namespace core::test
