#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/platform/store_sqlite.h"

namespace engine::store {

// Copies the write-ahead log back into the database file on a thread of its own, with its own
// connection. A checkpoint syncs the file to disk and takes milliseconds: done on the frame
// thread, it would stall a frame, so the writer only asks and never waits.
class StoreCheckpointer {
public:
    // Opens a second connection to an existing store file; throws SqliteFailure.
    explicit StoreCheckpointer(const std::filesystem::path& file);
    // Stops the thread after any checkpoint in progress.
    ~StoreCheckpointer();
    StoreCheckpointer(const StoreCheckpointer&) = delete;
    StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

    // Asks for one checkpoint soon; cheap, never blocks on disk work.
    void request();
    // Checkpoints finished so far, for diagnostics and tests.
    std::uint64_t completedCount() const { return completed_.load(std::memory_order_relaxed); }

private:
    enum class CheckpointResult { Done, Busy, Failed };

    void run();
    CheckpointResult checkpointOnce();

    Connection connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    std::atomic<std::uint64_t> completed_{0};
    std::thread thread_;  // started once everything above exists
};

}  // namespace engine::store
