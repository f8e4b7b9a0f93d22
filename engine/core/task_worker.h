#pragma once
// TaskWorker: runs jobs away from the frame, one at a time, in the order they were posted. The
// threaded worker runs them on a thread of its own; the inline worker runs the same jobs on the
// frame thread at the hand-over points (handOverInlineTasks() at the start of every frame, and
// finishPosted()), for platforms without threads. Either way a job sees the same state and the
// results reach the frame at the same points.
#include <chrono>
#include <functional>
#include <memory>

namespace engine {

class TaskWorker {
public:
    using Job = std::function<void()>;

    // A worker of the kind the build chose (see inlineTasksByDefault()).
    static std::unique_ptr<TaskWorker> create();
    static std::unique_ptr<TaskWorker> createThreaded();
    static std::unique_ptr<TaskWorker> createInline();

    // Stops (see stop()).
    virtual ~TaskWorker() = default;
    TaskWorker() = default;
    TaskWorker(const TaskWorker&) = delete;
    TaskWorker& operator=(const TaskWorker&) = delete;

    // Queues `job`, to start no sooner than `delay` from now (threaded), or at the next hand-over
    // point (inline, whatever the delay: a frame passes between two). Any thread, jobs included.
    virtual void post(Job job, std::chrono::milliseconds delay = std::chrono::milliseconds(0)) = 0;
    // Returns once every posted job has run, those they post included (the inline worker runs
    // them here). A job that keeps posting itself would keep it waiting.
    virtual void finishPosted() = 0;
    // True on the thread that is running one of this worker's jobs, while it does.
    virtual bool onWorker() const = 0;
    virtual bool runsInline() const = 0;
    // Lets a running job finish; jobs not yet started, and any posted from now on, are dropped.
    // An owner calls it first when it goes, so that a job still running may post to the worker.
    virtual void stop() = 0;
};

// Whether TaskWorker::create() gives inline workers (the build option TUMBLEWAY_INLINE_TASKS).
bool inlineTasksByDefault();

// The frame's hand-over point: every inline worker runs the jobs it held when the call began
// (jobs posted meanwhile wait for the next one). Nothing for threaded workers. A job run here
// must not make or destroy a worker.
void handOverInlineTasks();

// Runs `job` and waits at most `limit` for it; false when it has not finished by then (the
// threaded form leaves it running to the end of the process; the inline form always finishes).
bool runWithin(TaskWorker::Job job, std::chrono::milliseconds limit);

}  // namespace engine
