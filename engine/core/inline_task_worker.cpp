/*
 * Runs posted tasks on the calling thread instead of a thread of their own. A job passed to post
 * waits in the worker's queue until handOverInlineTasks goes through the list of live workers, or
 * until finishPosted empties the queue. Workers enter that shared list when constructed and leave
 * it when destroyed. The build flag TUMBLEWAY_INLINE_TASKS decides whether TaskWorker::create
 * makes this kind or the threaded one.
 */
#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/task_worker.h"

namespace engine {
namespace {

class InlineTaskWorker;

// Every live inline worker, for the frame's hand-over point.
struct InlineWorkers {
    std::mutex mutex;
    std::vector<InlineTaskWorker*> workers;

    static InlineWorkers& instance() {
        static InlineWorkers all;
        return all;
    }
};

class InlineTaskWorker final : public TaskWorker {
public:
    InlineTaskWorker() {
        auto& all = InlineWorkers::instance();
        std::lock_guard lock(all.mutex);
        all.workers.push_back(this);
    }

    ~InlineTaskWorker() override {
        stop();
        auto& all = InlineWorkers::instance();
        std::lock_guard lock(all.mutex);
        all.workers.erase(std::find(all.workers.begin(), all.workers.end(), this));
    }

    // The delay is ignored: a job waits for the next hand-over, whatever time was asked for. After
    // stop a job is dropped without notice.
    void post(Job job, std::chrono::milliseconds) override {
        std::lock_guard lock(mutex_);
        if (!stopped_) queue_.push_back(std::move(job));
    }

    void stop() override {
        // Declared before the lock, so it is destroyed after the lock is released: whatever the
        // dropped jobs captured is freed outside the mutex.
        std::deque<Job> dropped;
        std::lock_guard lock(mutex_);
        stopped_ = true;
        dropped.swap(queue_);
    }

    void finishPosted() override {
        // Unlike handOver, this also runs jobs that are posted meanwhile, so a job that keeps
        // posting itself would never let it return.
        while (runNext()) {
        }
    }

    // Runs the jobs queued now, not the ones they post (a job that tries again waits a frame).
    void handOver() {
        std::size_t count = 0;
        {
            std::lock_guard lock(mutex_);
            count = queue_.size();
        }
        // With 3 jobs queued and the first posting another, 3 run and the new one stays. The loop
        // ends early if a job stops the worker, as that empties the queue.
        for (; count > 0 && runNext(); --count) {
        }
    }

    bool onWorker() const override {
        std::lock_guard lock(mutex_);
        return running_ && runner_ == std::this_thread::get_id();
    }
    bool runsInline() const override { return true; }

private:
    // Runs the first queued job; false when there was none.
    bool runNext() {
        Job job;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return false;
            job = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
            runner_ = std::this_thread::get_id();
        }
        // Called without the mutex, which is not recursive, so that a job can itself call post,
        // stop or onWorker.
        job();
        std::lock_guard lock(mutex_);
        running_ = false;
        return true;
    }

    mutable std::mutex mutex_;
    std::deque<Job> queue_;
    bool running_ = false;
    bool stopped_ = false;
    std::thread::id runner_;
};

}  // namespace

std::unique_ptr<TaskWorker> TaskWorker::createInline() { return std::make_unique<InlineTaskWorker>(); }

std::unique_ptr<TaskWorker> TaskWorker::create() { return inlineTasksByDefault() ? createInline() : createThreaded(); }

bool inlineTasksByDefault() {
#ifdef TUMBLEWAY_INLINE_TASKS
    return true;
#else
    return false;
#endif
}

void handOverInlineTasks() {
    auto& all = InlineWorkers::instance();
    std::lock_guard lock(all.mutex);
    for (InlineTaskWorker* worker : all.workers) worker->handOver();
}

}  // namespace engine
