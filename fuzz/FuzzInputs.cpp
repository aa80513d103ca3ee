/*
 * Hands one buffer of raw bytes to the save, scene or replay reader and discards what comes back,
 * so an input matters only by whether the call returns normally.
 */
#include "FuzzInputs.hpp"

#include "app/Replay.hpp"
#include "backends/headless/Harness.hpp"
#include "core/save/NrbfOwnLayoutReader.hpp"
#include "core/save/NrbfReader.hpp"
#include "core/save/SaveError.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/GameClasses.hpp"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

namespace {

std::string_view text_of(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace

void read_save(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> stream(data, size);
    (void)core::NrbfOwnLayoutReader::read(stream);
    // Only SaveError counts as a refusal here; another exception type would reach the caller, as
    // would anything thrown by the fast path, which runs outside the try.
    try {
        (void)core::NrbfReader::read(stream);
    } catch (const core::SaveError&) {
    }
}

void load_scene(const std::uint8_t* data, std::size_t size) {
    (void)engine::lint_scene_text(game::game_classes(), text_of(data, size), "fuzz.json");
    headless::Harness::Options options;
    options.data_folder = std::filesystem::temp_directory_path() / "fernwick-fuzz-scene";
    // Does nothing when an earlier input has already made the folder, which is the same for every
    // input.
    std::filesystem::create_directories(options.data_folder);
    headless::Harness harness(game::game_classes(), options);
    if (harness.load_text(text_of(data, size), "fuzz.json"))
        harness.frames(3);
}

void read_replay(const std::uint8_t* data, std::size_t size) {
    std::string error;
    (void)app::parse_replay(text_of(data, size), error);
}

} // namespace fuzz
