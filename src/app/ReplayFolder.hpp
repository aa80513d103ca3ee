#pragma once

#include <filesystem>

namespace app {

// The data folder of a replay run without --data-dir: a new private folder below the temporary
// folder, so a replay never plays in the player's save, removed with everything in it when
// the run ends. Empty when none could be made.
class ReplayFolder {
  public:
    ReplayFolder();
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace app
