#include "engine/platform/store_writer.h"

#include <sqlite3.h>

#include <cstdio>
#include <thread>

namespace engine::store {

namespace {

constexpr int kBusyTimeoutMs = 100;
constexpr auto kRetryPause = std::chrono::milliseconds(5);

}  // namespace

StoreWriter::StoreWriter(const std::filesystem::path& file, StoreFaultReport& faults)
    : connection_(openConnection(file, SQLITE_OPEN_READWRITE, kBusyTimeoutMs)),
      table_(connection_.get()),
      faults_(faults) {
    setLockWait(connection_.get(), std::chrono::milliseconds(kBusyTimeoutMs));
    worker_ = TaskWorker::create();
}

StoreWriter::~StoreWriter() {
    worker_->stop();  // after a write in progress; from here on this thread is the only writer
    const auto giveUpAt = std::chrono::steady_clock::now() + kShutdownWait;
    std::unique_lock lock(mutex_);
    while (!queue_.empty() && std::chrono::steady_clock::now() < giveUpAt) {
        if (writeQueued(lock)) continue;
        lock.unlock();
        std::this_thread::sleep_for(kRetryPause);
        lock.lock();
    }
    if (!queue_.empty()) {
        std::fprintf(stderr, "preference store: %zu writes could not be saved: the store stayed locked by another program\n",
                     queue_.size());
    }
}

void StoreWriter::enqueue(StoreUpdate update) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(update));
    if (jobPosted_) return;
    jobPosted_ = true;
    worker_->post([this] { writeJob(); });
}

std::size_t StoreWriter::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

int StoreWriter::readThrough(const StoreTable& table, std::string_view key, StoredValue& value, bool& found) const {
    std::lock_guard lock(mutex_);
    const int rc = table.read(key, value, found);
    for (const StoreUpdate& update : queue_) {
        if (update.key != key) continue;
        value = update.apply(value);
        found = true;
    }
    return rc;
}

void StoreWriter::writeJob() {
    std::unique_lock lock(mutex_);
    const bool written = writeQueued(lock);
    if (queue_.empty()) {
        jobPosted_ = false;
        return;
    }
    worker_->post([this] { writeJob(); }, written ? std::chrono::milliseconds(0) : kRetryPause);
}

bool StoreWriter::writeQueued(std::unique_lock<std::mutex>& lock) {
    // Everything queued so far goes in one transaction. Only one writer pops (the worker's one
    // job, or the destructor once the worker is gone), and a deque keeps its elements in place
    // when others are appended, so they stay put while the lock is released.
    const std::size_t count = queue_.size();
    lock.unlock();
    sqlite3* connection = connection_.get();
    int rc = beginWrite(connection);
    std::size_t failedAt = 0;
    StoredValue result;
    for (; rc == SQLITE_OK && failedAt < count; ++failedAt) {
        rc = table_.apply(queue_[failedAt], result);
        if (rc != SQLITE_OK) break;
    }
    lock.lock();
    // Committed and dropped from the queue in one step under the lock, for readThrough().
    if (rc == SQLITE_OK) rc = commit(connection);
    if (isBusy(rc)) {
        rollback(connection);
        return false;
    }
    if (rc == SQLITE_OK) {
        faults_.succeeded();
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
        return true;
    }
    // The write that failed is dropped with a line; the ones before it were rolled back with
    // it and go again in the next round.
    const std::size_t dropped = failedAt < count ? failedAt : 0;
    faults_.failed("write", queue_[dropped].key, sqlite3_errmsg(connection));
    rollback(connection);
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(dropped));
    return true;
}

}  // namespace engine::store
