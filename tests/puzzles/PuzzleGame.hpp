#pragma once

// A game on one of the puzzle fixture scenes, played through the harness: views are opened and
// left as the zoom views do it (the registry's view state, then the view node's activity), and
// the tests read the registry, the log and the saved file.

#include "app/GameClasses.hpp"
#include "backends/headless/Harness.hpp"
#include "core/Global.hpp"
#include "core/SaveData.hpp"
#include "core/SaveFile.hpp"
#include "navigation/Zoom_Touch.hpp"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace puzzles::test {

class PuzzleGame {
  public:
    explicit PuzzleGame(std::string_view fixture,
                        platform::PlatformKind platform = platform::PlatformKind::Desktop) {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        data_folder_ = std::filesystem::temp_directory_path() / "fw_puzzles" / sanitized(name);
        std::filesystem::remove_all(data_folder_);
        std::filesystem::create_directories(data_folder_);
        headless::Harness::Options options;
        options.data_folder = data_folder_;
        options.platform = platform;
        harness_ = std::make_unique<headless::Harness>(app::game_classes(), options);
        const auto scene = std::filesystem::path(FW_FIXTURES) / "puzzles" / fixture;
        if (!harness_->load(scene))
            throw std::runtime_error("the fixture " + scene.string() +
                                     " was refused:" + log_text());
        harness_->frame(); // Global's start-up
    }

    [[nodiscard]] headless::Harness& harness() { return *harness_; }
    [[nodiscard]] engine::Game& game() { return harness_->game(); }
    [[nodiscard]] engine::Log& log() { return harness_->log(); }
    [[nodiscard]] core::Registry& registry() { return core::Global::registry(game()); }
    [[nodiscard]] core::Global& global() { return *game().root()->get_component<core::Global>(); }

    [[nodiscard]] engine::Node& node(std::string_view path) {
        engine::Node* found = harness_->find(path);
        if (!found)
            throw std::runtime_error("the fixture has no node " + std::string(path));
        return *found;
    }
    template <class T> [[nodiscard]] T& component(std::string_view path) {
        T* found = node(path).get_component<T>();
        if (!found)
            throw std::runtime_error("no such component on " + std::string(path));
        return *found;
    }
    [[nodiscard]] bool shown(std::string_view path) { return node(path).active_self(); }

    // Opens zoom view `zoom` (its node "zoom_container/zoom<N>") as its spot "Bg1/zoom<N>"
    // would, with or without the view's clue, and runs its first frame.
    void open_view(int zoom, bool clue_seen = true) {
        game().shared<navigation::Zoom_TouchShared>().current_zoom_mc =
            harness_->find("Bg1/zoom" + std::to_string(zoom));
        registry().current_zoom = zoom;
        registry().seen_arr[static_cast<std::size_t>(zoom)] = clue_seen;
        registry().zoom = true;
        registry().mouse_enabled = true;
        view(zoom).set_active(true);
        harness_->frame();
    }
    void leave_view(int zoom) {
        view(zoom).set_active(false);
        registry().zoom = false;
        harness_->frame();
    }
    // A container item opened over the view hides it while inner_open is set.
    void cover_with_inner_view(int zoom) {
        registry().inner_open = true;
        view(zoom).set_active(false);
        harness_->frame();
    }
    void uncover(int zoom) {
        view(zoom).set_active(true);
        registry().inner_open = false;
        harness_->frame();
    }
    [[nodiscard]] engine::Node& view(int zoom) {
        return node("zoom_container/zoom" + std::to_string(zoom));
    }

    [[nodiscard]] bool solved(int zoom) {
        return registry().code_arr[static_cast<std::size_t>(zoom)];
    }
    // The progress as the save file holds it now.
    [[nodiscard]] core::SaveData saved() { return global().save_file().read(); }

    [[nodiscard]] std::string log_text() {
        std::string out;
        for (const auto& line : log().lines())
            out += "\n  [" + std::string(engine::to_string(line.level)) + "] " + line.text;
        return out;
    }

  private:
    static std::string sanitized(std::string name) {
        for (char& c : name)
            if (c == '/')
                c = '_';
        return name;
    }

    std::filesystem::path data_folder_;
    std::unique_ptr<headless::Harness> harness_;
};

} // namespace puzzles::test
