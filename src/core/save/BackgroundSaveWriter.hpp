#pragma once

#include "core/save/SaveWriter.hpp"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace core {

// Writes records on a thread of its own, so that a save costs the frame only the hand-over.
// At most one record waits: a newer one replaces it, so a burst of saves during one write ends
// in one more write, of the newest. Destroying the writer waits for the record that waits and
// the write in flight, so quitting never loses the last save.
class BackgroundSaveWriter final : public SaveWriter {
  public:
    // Starts the thread; throws std::system_error when the system cannot start one.
    BackgroundSaveWriter();
    ~BackgroundSaveWriter() override;
    BackgroundSaveWriter(const BackgroundSaveWriter&) = delete;
    BackgroundSaveWriter& operator=(const BackgroundSaveWriter&) = delete;

    void submit(const SaveFile& file, SaveData record) override;
    void wait() override;
    [[nodiscard]] std::optional<SaveOutcome> take_outcome() override;

  private:
    struct Job {
        SaveFile file;
        SaveData record;
    };

    void run();

    std::mutex mutex_;
    std::condition_variable work_; // a job waits, or the writer is stopping
    std::condition_variable idle_; // nothing waits and nothing is being written
    std::optional<Job> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::optional<SaveOutcome> outcome_;
    std::thread thread_; // last: it starts once everything above exists
};

} // namespace core
