// Both task workers run the same jobs in the same order with the same results; only where and
// when differ (a thread of its own, or the frame thread at the hand-over points).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/task_worker.h"

namespace engine {
namespace {

struct WorkerKind {
    std::string name;
    std::function<std::unique_ptr<TaskWorker>()> make;
    bool inlineJobs;
};

class TaskWorkerKinds : public ::testing::TestWithParam<WorkerKind> {};

TEST_P(TaskWorkerKinds, JobsRunInPostedOrderOnceEachAndJobsMayPostMore) {
    const auto worker = GetParam().make();
    EXPECT_EQ(worker->runsInline(), GetParam().inlineJobs);
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<bool> onWorker;
    const std::thread::id frameThread = std::this_thread::get_id();
    std::vector<bool> offFrameThread;
    for (int i = 0; i < 5; ++i) {
        // A delayed job holds back the ones behind it instead of letting them overtake.
        worker->post(
            [&, i] {
                std::lock_guard lock(mutex);
                ran.push_back(i);
                onWorker.push_back(worker->onWorker());
                offFrameThread.push_back(std::this_thread::get_id() != frameThread);
                if (i == 4) worker->post([&] { ran.push_back(99); });
            },
            std::chrono::milliseconds(i == 1 ? 30 : 0));
    }
    EXPECT_FALSE(worker->onWorker());
    worker->finishPosted();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 99}));
    EXPECT_EQ(onWorker, std::vector<bool>(5, true));
    EXPECT_EQ(offFrameThread, std::vector<bool>(5, !GetParam().inlineJobs));
    worker->finishPosted();  // nothing left: returns at once
    EXPECT_EQ(ran.size(), 6u);
}

TEST_P(TaskWorkerKinds, TheHandOverPointRunsWhatWasQueuedAndAJobPostedThenWaitsForTheNext) {
    const auto worker = GetParam().make();
    std::atomic<int> attempts = 0;
    std::function<void()> attempt = [&] {
        // Tries three times, as a write does while another program holds the lock.
        if (++attempts < 3) worker->post(attempt, std::chrono::milliseconds(1));
    };
    worker->post(attempt);
    handOverInlineTasks();
    if (GetParam().inlineJobs) {
        EXPECT_EQ(attempts, 1);
        handOverInlineTasks();
        EXPECT_EQ(attempts, 2);
    }
    worker->finishPosted();
    EXPECT_EQ(attempts, 3);
}

TEST_P(TaskWorkerKinds, DestroyingDropsJobsNotStartedAndFinishesTheOneRunning) {
    std::atomic<int> ran = 0;
    {
        const auto worker = GetParam().make();
        worker->post([&] { ++ran; });
        worker->finishPosted();
        worker->post([&] { ++ran; }, std::chrono::seconds(30));  // would hold the close up
    }
    EXPECT_EQ(ran, 1);
    // A job still running when its owner stops the worker may post again: that is dropped.
    const auto worker = GetParam().make();
    worker->post([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        worker->post([&] { ++ran; });
        ++ran;
    });
    if (GetParam().inlineJobs) handOverInlineTasks();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    worker->stop();
    EXPECT_EQ(ran, 2);
    worker->finishPosted();
    EXPECT_EQ(ran, 2);
}

INSTANTIATE_TEST_SUITE_P(, TaskWorkerKinds,
                         ::testing::Values(WorkerKind{"Threaded", &TaskWorker::createThreaded, false},
                                           WorkerKind{"Inline", &TaskWorker::createInline, true}),
                         [](const auto& info) { return info.param.name; });

TEST(TaskWorker, TheBuildsChoiceGivesItsKindAndBoundedRunsFinishInTime) {
    EXPECT_EQ(TaskWorker::create()->runsInline(), inlineTasksByDefault());
    bool ran = false;
    EXPECT_TRUE(runWithin([&] { ran = true; }, std::chrono::seconds(5)));
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace engine
