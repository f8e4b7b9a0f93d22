#pragma once
// SdkRuntime: the thread a service stand-in works on, and the queue that hands its results to
// the main thread. Jobs run on the stand-in's own thread when the clock the main thread feeds
// reaches their time; whatever they hand back runs on the main thread, in the order handed
// back, once each.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::sdk {

class SdkRuntime {
public:
    using Task = std::function<void()>;

    // Starts the thread; the thread that makes the runtime is taken as the main thread.
    SdkRuntime();
    // Stops the thread; jobs and results not yet run are dropped.
    ~SdkRuntime();
    SdkRuntime(const SdkRuntime&) = delete;
    SdkRuntime& operator=(const SdkRuntime&) = delete;

    // Runs `job` on the stand-in's thread once the clock reaches `dueSeconds`; jobs with the
    // same time run in the order they were given. Any thread.
    void schedule(double dueSeconds, Task job);
    // Runs `job` on the stand-in's thread at the next update.
    void scheduleNow(Task job) { schedule(now(), std::move(job)); }
    // Hands `task` to the main thread (from a job). Any thread.
    void toMainThread(Task task);

    // Main thread, once a frame: moves the clock to `nowSeconds` (never back), waits until the
    // stand-in's thread has run every job due by then, then runs the tasks it handed back.
    void update(double nowSeconds);
    // The clock as last moved by update.
    double now() const;

    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Job {
        double due;
        std::uint64_t order;
        Task task;
    };
    bool jobDue() const;  // with the lock held
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> jobs_;  // sorted by time, then order
    std::vector<Task> results_;
    double now_ = 0.0;
    std::uint64_t nextOrder_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread::id mainThread_;
    std::thread thread_;  // last: starts when everything above exists
};

}  // namespace engine::sdk
