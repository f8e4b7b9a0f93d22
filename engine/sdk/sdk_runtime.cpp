/*
 * Runs timed jobs on one worker thread against a clock that only update moves, and hands their
 * results to the thread calling update. The job list, results, clock and flags are shared under
 * mutex_; wake_ rouses the worker and idle_ tells update that it has finished.
 */
#include "engine/sdk/sdk_runtime.h"

#include <algorithm>

namespace engine::sdk {

SdkRuntime::SdkRuntime() : mainThread_(std::this_thread::get_id()), thread_([this] { run(); }) {}

SdkRuntime::~SdkRuntime() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A job already running is finished first.
    thread_.join();
}

void SdkRuntime::schedule(double dueSeconds, Task job) {
    {
        std::lock_guard lock(mutex_);
        Job entry{dueSeconds, nextOrder_++, std::move(job)};
        const auto at = std::upper_bound(jobs_.begin(), jobs_.end(), entry, [](const Job& a, const Job& b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        jobs_.insert(at, std::move(entry));
    }
    wake_.notify_all();
}

void SdkRuntime::toMainThread(Task task) {
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(task));
}

double SdkRuntime::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool SdkRuntime::jobDue() const { return !jobs_.empty() && jobs_.front().due <= now_; }

void SdkRuntime::update(double nowSeconds) {
    std::vector<Task> ready;
    {
        std::unique_lock lock(mutex_);
        now_ = std::max(now_, nowSeconds);
        wake_.notify_all();
        // Jobs that add further due jobs prolong this wait, so one that kept rescheduling itself
        // for now would hold up the frame for good.
        idle_.wait(lock, [this] { return !busy_ && !jobDue(); });
        ready.swap(results_);
    }
    // Run without the lock, so a task may call schedule or toMainThread itself.
    for (Task& task : ready) task();
}

void SdkRuntime::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || jobDue(); });
        if (stopping_) return;
        Task task = std::move(jobs_.front().task);
        jobs_.erase(jobs_.begin());
        // The job has left the list, so only this flag keeps update waiting for it.
        busy_ = true;
        lock.unlock();
        task();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

}  // namespace engine::sdk
