#include "engine/platform/store_checkpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace engine::store {

namespace {
constexpr int kBusyTimeoutMs = 5000;
constexpr int kBusyRetries = 50;
constexpr auto kBusyRetryPause = std::chrono::milliseconds(20);
}  // namespace

StoreCheckpointer::StoreCheckpointer(const std::filesystem::path& file)
    : connection_(openConnection(file, SQLITE_OPEN_READWRITE, kBusyTimeoutMs)) {
    // A connection finds out that the file uses a log only on its first read; until then its
    // checkpoints would do nothing.
    queryInteger(connection_.get(), "SELECT count(*) FROM sqlite_schema");
    worker_ = TaskWorker::create();
}

StoreCheckpointer::~StoreCheckpointer() { worker_->stop(); }

void StoreCheckpointer::request() {
    std::lock_guard lock(mutex_);
    if (requested_) return;
    requested_ = true;
    worker_->post([this] { checkpointJob(0); });
}

void StoreCheckpointer::checkpointJob(int attempt) {
    {
        std::lock_guard lock(mutex_);
        requested_ = false;  // a request from now on asks for one more
    }
    // A writer of this or another process may briefly hold what the checkpoint needs:
    // try again a little later rather than wait for the next request.
    if (checkpointOnce() == CheckpointResult::Busy && attempt + 1 < kBusyRetries)
        worker_->post([this, attempt] { checkpointJob(attempt + 1); }, kBusyRetryPause);
}

StoreCheckpointer::CheckpointResult StoreCheckpointer::checkpointOnce() {
    int logFrames = -1;
    int copiedFrames = -1;
    // Passive: copies what it can without waiting for readers or blocking the writer.
    const int rc =
        sqlite3_wal_checkpoint_v2(connection_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if ((rc & 0xff) == SQLITE_BUSY) {
        return CheckpointResult::Busy;
    }
    if (rc != SQLITE_OK || logFrames < 0) {
        // Nothing is lost (the log keeps every write), but the log will keep growing.
        std::fprintf(stderr, "preference store: background checkpoint failed: %s\n", sqlite3_errmsg(connection_.get()));
        return CheckpointResult::Failed;
    }
    completed_.fetch_add(1, std::memory_order_relaxed);
    return CheckpointResult::Done;
}

}  // namespace engine::store
