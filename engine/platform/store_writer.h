#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/core/task_worker.h"

#include "engine/platform/store_fault_report.h"
#include "engine/platform/store_table.h"

namespace engine::store {

// Finishes, on a task worker of its own with its own connection, the writes that could not be done
// at once because another connection (usually another instance of the game) held the write
// lock. Writes are done in the order they were queued; until one is done, reads through
// readThrough() see it as if it were, so the game never reads back an older value.
class StoreWriter {
public:
    // How long the destructor keeps trying to finish queued writes before it gives up on them.
    static constexpr auto kShutdownWait = std::chrono::seconds(5);

    // Opens a connection to an existing store file; throws SqliteFailure.
    StoreWriter(const std::filesystem::path& file, StoreFaultReport& faults);
    // Stops the worker, then finishes the queue here (for at most kShutdownWait).
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues an update; it is written as soon as the lock is free.
    void enqueue(StoreUpdate update);
    // Writes still queued.
    std::size_t pendingCount() const;
    // table.read() (a read of the main connection) with the queued updates of `key` applied,
    // under the queue's lock, so that a write finishing meanwhile is counted exactly once.
    int readThrough(const StoreTable& table, std::string_view key, StoredValue& value, bool& found) const;

private:
    // The worker's job: writes what is queued, and comes back a little later while the lock is
    // busy or more was queued meanwhile.
    void writeJob();
    // One attempt at writing the queue; false when the lock was busy.
    bool writeQueued(std::unique_lock<std::mutex>& lock);

    Connection connection_;
    StoreTable table_;
    StoreFaultReport& faults_;
    mutable std::mutex mutex_;
    std::deque<StoreUpdate> queue_;
    bool jobPosted_ = false;  // one write job at a time, so only it pops the queue
    std::unique_ptr<TaskWorker> worker_;  // last: it stops before the rest goes
};

}  // namespace engine::store
