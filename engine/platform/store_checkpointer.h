#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/core/task_worker.h"
#include "engine/platform/store_sqlite.h"

namespace engine::store {

// Copies the write-ahead log back into the database file on a task worker of its own (a thread,
// or the frame's hand-over point where there are no threads), with its own connection. A checkpoint syncs the file to disk and takes milliseconds: done on the frame
// thread, it would stall a frame, so the writer only asks and never waits.
class StoreCheckpointer {
public:
    // Opens a second connection to an existing store file; throws SqliteFailure.
    explicit StoreCheckpointer(const std::filesystem::path& file);
    // Stops the worker after any checkpoint in progress.
    ~StoreCheckpointer();
    StoreCheckpointer(const StoreCheckpointer&) = delete;
    StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

    // Asks for one checkpoint soon; cheap, never blocks on disk work.
    void request();
    // Checkpoints finished so far, for diagnostics and tests.
    std::uint64_t completedCount() const { return completed_.load(std::memory_order_relaxed); }

private:
    enum class CheckpointResult { Done, Busy, Failed };

    // One attempt, and again a little later while it is busy (at most kBusyRetries in all).
    void checkpointJob(int attempt);
    CheckpointResult checkpointOnce();

    Connection connection_;
    std::mutex mutex_;
    bool requested_ = false;  // a checkpoint is asked for and not yet attempted
    std::atomic<std::uint64_t> completed_{0};
    std::unique_ptr<TaskWorker> worker_;  // last: it stops before the rest goes
};

}  // namespace engine::store
