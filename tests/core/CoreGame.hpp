#pragma once

// A game on the core fixture scene, started as a player would start it, with the shortcuts
// the core tests share: the registry, Global, the save file, the dialogs and node visibility.

#include "SaveTestFiles.hpp"
#include "core/save/SaveFile.hpp"
#include "platform/ScriptedDialogs.hpp"
#include "support/FixtureGame.hpp"

#include <filesystem>
#include <string_view>

namespace core::test {

inline std::filesystem::path core_fixture(std::string_view name = "core.json") {
    return std::filesystem::path(FW_FIXTURES) / "core" / name;
}

// The shared fixture game, plus the save file and the scripted dialogs the core tests read.
class CoreGame : public testing_support::FixtureGame {
  public:
    // Loads the scene; the game has not run a frame yet, so a test may still change Global's
    // designer fields or the registry's settings before start-up.
    explicit CoreGame(const std::filesystem::path& data_folder,
                      platform::PlatformKind platform = platform::PlatformKind::Desktop,
                      const std::filesystem::path& scene = core_fixture())
        : FixtureGame(testing_support::GamePlace{scene, data_folder}, platform) {}

    // The save file, once every save handed over is written.
    [[nodiscard]] SaveFile save_file() {
        flush_saves();
        return global().save_file();
    }
    [[nodiscard]] platform::ScriptedDialogs& dialogs() {
        return dynamic_cast<platform::ScriptedDialogs&>(*game().services().dialogs);
    }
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
