/*
 * Runs posted jobs in turn on one background thread. Posting appends to a queue under the mutex
 * and wakes the loop, which takes the front entry once it is due, runs it with the mutex released
 * and then signals whoever waits in finishPosted(). Stopping raises a flag that ends each of these
 * waits. runWithin() stands apart and uses no queue.
 */
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "engine/core/task_worker.h"

namespace engine {
namespace {

class ThreadedTaskWorker final : public TaskWorker {
public:
    ThreadedTaskWorker() : thread_([this] { run(); }) {}

    ~ThreadedTaskWorker() override { stop(); }

    void stop() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // A job may call this on the worker's own thread, which cannot join itself; the loop then
        // ends once that job returns.
        if (thread_.joinable() && !onWorker()) thread_.join();
        std::lock_guard lock(mutex_);
        queue_.clear();
    }

    void post(Job job, std::chrono::milliseconds delay) override {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            queue_.push_back({Clock::now() + delay, std::move(job)});
        }
        wake_.notify_all();
    }

    void finishPosted() override {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || stopping_; });
    }

    bool onWorker() const override { return std::this_thread::get_id() == thread_.get_id(); }
    bool runsInline() const override { return false; }

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        // Counted from the post: behind a 500 ms entry, one posted right after it with no delay is
        // overdue at its turn and starts at once.
        Clock::time_point startAt;
        Job job;
    };

    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            // A job waiting for its delay holds back the ones behind it: they keep their order.
            if (wake_.wait_until(lock, queue_.front().startAt, [this] { return stopping_; })) break;
            Job job = std::move(queue_.front().job);
            queue_.pop_front();
            // Set under the same lock as the pop, so finishPosted() cannot see an empty queue and
            // an idle worker while a job is in hand.
            busy_ = true;
            lock.unlock();
            job();
            job = nullptr;  // what the job holds goes before anyone is told it finished
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
        idle_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Entry> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: starts when everything above exists
};

}  // namespace

std::unique_ptr<TaskWorker> TaskWorker::createThreaded() { return std::make_unique<ThreadedTaskWorker>(); }

bool runWithin(TaskWorker::Job job, std::chrono::milliseconds limit) {
    if (inlineTasksByDefault()) {
        job();
        return true;
    }
    // Shared with the detached thread, so a job that outlasts the limit still has a promise to set
    // after the caller has gone.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([job = std::move(job), done] {
        job();
        done->set_value();
    }).detach();
    return finished.wait_for(limit) == std::future_status::ready;
}

}  // namespace engine
