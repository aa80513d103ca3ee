/*
 * Hands save records to a worker thread through a one-place slot guarded by a mutex. Submitting
 * fills the slot and wakes the worker, which takes the job out, writes it unlocked and stores the
 * outcome for a later pick-up.
 */
#include "core/save/BackgroundSaveWriter.hpp"

#include "core/save/SaveError.hpp"

#include <utility>

namespace core {

BackgroundSaveWriter::BackgroundSaveWriter() : thread_([this] { run(); }) {}

BackgroundSaveWriter::~BackgroundSaveWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
}

void BackgroundSaveWriter::submit(const SaveFile& file, SaveData record) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.emplace(Job{file, std::move(record)});
    }
    work_.notify_one();
}

void BackgroundSaveWriter::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !writing_; });
}

std::optional<SaveOutcome> BackgroundSaveWriter::take_outcome() {
    const std::lock_guard lock(mutex_);
    // Each outcome is handed out once; one not fetched before the next write ends is overwritten.
    return std::exchange(outcome_, std::nullopt);
}

// Stops only when nothing waits, so the record handed over last is always written.
void BackgroundSaveWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return waiting_ || stopping_; });
        // An empty slot here means the writer is stopping. If a job waits too, it is written first
        // and the loop comes back.
        if (!waiting_)
            return;
        const Job job = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        // Unlocked during the write, so that submit never waits for the disk.
        lock.unlock();
        SaveOutcome outcome;
        try {
            job.file.write(job.record);
        } catch (const SaveError& error) {
            outcome = SaveOutcome{false, error.what(), error.reason()};
        }
        lock.lock();
        writing_ = false;
        outcome_ = std::move(outcome);
        if (!waiting_)
            idle_.notify_all();
    }
}

} // namespace core
