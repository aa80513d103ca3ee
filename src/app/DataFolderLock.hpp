#pragma once

#include <filesystem>

namespace app {

// A hold on a data folder for one running game, so that a second game started on the same
// folder can tell and leave the save alone. The hold is an advisory lock on the folder itself:
// it leaves no file behind and ends with the process, however the process ends.
class DataFolderLock {
  public:
    enum class State {
        Held,       // this process holds the folder
        Busy,       // another process holds it
        Unavailable // the folder cannot be opened or locked; the game's saves report why
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    [[nodiscard]] State state() const { return state_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

} // namespace app
