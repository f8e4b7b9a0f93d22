/*
 * Runs timed jobs on a worker and returns their results to the main thread. schedule() keeps jobs
 * sorted by time; update() advances the clock, posts the due ones, waits for the worker and runs
 * the results. One mutex guards the clock and both queues.
 */
#include "engine/sdk/sdk_runtime.h"

#include <algorithm>

namespace engine::sdk {

SdkRuntime::SdkRuntime(std::unique_ptr<TaskWorker> worker)
    : mainThread_(std::this_thread::get_id()), worker_(std::move(worker)) {}

SdkRuntime::~SdkRuntime() { worker_->stop(); }

void SdkRuntime::schedule(double dueSeconds, Task job) {
    std::lock_guard lock(mutex_);
    Job entry{dueSeconds, nextOrder_++, std::move(job)};
    const auto at = std::upper_bound(jobs_.begin(), jobs_.end(), entry, [](const Job& a, const Job& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    jobs_.insert(at, std::move(entry));
    postDueJobs();
}

void SdkRuntime::toMainThread(Task task) {
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(task));
}

double SdkRuntime::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void SdkRuntime::postDueJobs() {
    auto due = jobs_.begin();
    while (due != jobs_.end() && due->due <= now_) ++due;
    for (auto job = jobs_.begin(); job != due; ++job) worker_->post(std::move(job->task));
    jobs_.erase(jobs_.begin(), due);
}

void SdkRuntime::update(double nowSeconds) {
    {
        std::lock_guard lock(mutex_);
        now_ = std::max(now_, nowSeconds);
        postDueJobs();
    }
    // Jobs may schedule jobs due at once: those are posted at once and waited for too.
    worker_->finishPosted();
    std::vector<Task> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(results_);
    }
    // Runs without the lock, since tasks may call schedule() or toMainThread(), which take it.
    // Results added meanwhile wait for the next update.
    for (Task& task : ready) task();
}

}  // namespace engine::sdk
