#pragma once

#include "core/save/SaveData.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The save file at one path. Reading checks everything and throws SaveError with the path and
// the reason; writing replaces the file atomically (a temporary file in the same folder,
// flushed to the disk, renamed over the old one), so a failed or interrupted write leaves the
// previous save as it was.
class SaveFile {
  public:
    // No save comes near this; a larger file is not read into memory.
    static constexpr std::uintmax_t max_size = 1 << 20;

    explicit SaveFile(std::filesystem::path path) : path_(std::move(path)) {}

    // The save of the game `game_name` in the data folder: "<folder>/<game_name>.txt".
    [[nodiscard]] static SaveFile in_folder(const std::filesystem::path& folder,
                                            std::string_view game_name);

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] bool exists() const;

    [[nodiscard]] SaveData read() const;
    void write(const SaveData& data) const;
    // Deletes the file; false when there was none.
    bool remove() const;

  private:
    [[nodiscard]] std::vector<std::uint8_t> read_bytes() const;
    void write_bytes(const std::vector<std::uint8_t>& bytes) const;
    [[noreturn]] void fail(const std::string& reason) const;

    std::filesystem::path path_;
};

} // namespace core
