#pragma once
// SdkRuntime: the worker a service stand-in works on, and the queue that hands its results to
// the main thread. Jobs run on the stand-in's worker (a thread of its own, or inline on the
// frame thread) when the clock the main thread feeds reaches their time; whatever they hand back
// runs on the main thread, in the order handed back, once each.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/task_worker.h"

namespace engine::sdk {

class SdkRuntime {
public:
    using Task = std::function<void()>;

    // Starts the worker; the thread that makes the runtime is taken as the main thread.
    explicit SdkRuntime(std::unique_ptr<TaskWorker> worker = TaskWorker::create());
    // Stops the worker; jobs and results not yet run are dropped.
    ~SdkRuntime();
    SdkRuntime(const SdkRuntime&) = delete;
    SdkRuntime& operator=(const SdkRuntime&) = delete;

    // Runs `job` on the stand-in's worker once the clock reaches `dueSeconds`; jobs with the
    // same time run in the order they were given. Any thread.
    void schedule(double dueSeconds, Task job);
    // Runs `job` on the stand-in's worker at the next update.
    void scheduleNow(Task job) { schedule(now(), std::move(job)); }
    // Hands `task` to the main thread (from a job). Any thread.
    void toMainThread(Task task);

    // Main thread, once a frame: moves the clock to `nowSeconds` (never back), waits until the
    // worker has run every job due by then, then runs the tasks it handed back.
    void update(double nowSeconds);
    // The clock as last moved by update.
    double now() const;

    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // True inside a job.
    bool onWorkerThread() const { return worker_->onWorker(); }
    bool runsInline() const { return worker_->runsInline(); }

private:
    struct Job {
        double due;
        std::uint64_t order;
        Task task;
    };
    // Hands the jobs due by now to the worker, in order (with the lock held).
    void postDueJobs();

    mutable std::mutex mutex_;
    std::vector<Job> jobs_;  // not yet due, sorted by time, then order
    std::vector<Task> results_;
    double now_ = 0.0;
    std::uint64_t nextOrder_ = 0;
    std::thread::id mainThread_;
    std::unique_ptr<TaskWorker> worker_;  // last: it stops before the rest goes
};

}  // namespace engine::sdk
