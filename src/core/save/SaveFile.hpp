#pragma once

#include "core/save/SaveData.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The save file at one path, and the previous generation beside it ("<path>.previous").
// Reading checks everything and throws SaveError with the path and the reason; it never opens
// anything but a regular file, so a pipe or a device in its place cannot stall the game.
// Writing replaces the file atomically: the record goes to a temporary file of its own in the
// same folder (named after the process, so two writers never share one), is flushed to the
// disk and renamed over the old file, whose content becomes the previous generation; the
// folder is flushed last. A failed or interrupted write leaves the old save as it was.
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
    // The generation the last write replaced, as a save file of its own.
    [[nodiscard]] SaveFile previous() const;

    [[nodiscard]] SaveData read() const;
    void write(const SaveData& data) const;
    // Deletes the file; false when there was none.
    bool remove() const;
    // Deletes the temporary files that writers which no longer run left beside this file (a
    // process killed during a write); those of running processes are left alone.
    void remove_stale_temporaries() const;

  private:
    [[nodiscard]] std::vector<std::uint8_t> read_bytes() const;
    void write_bytes(const std::vector<std::uint8_t>& bytes) const;
    void keep_as_previous() const;
    [[nodiscard]] std::filesystem::path temporary_path() const;
    [[noreturn]] void fail(const std::string& what, const std::string& reason) const;

    std::filesystem::path path_;
};

} // namespace core
