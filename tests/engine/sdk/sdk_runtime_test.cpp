// The stand-ins' worker: jobs run there when their time comes (on a thread of its own, or inline
// on the main thread), results run on the main thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/sdk/sdk_runtime.h"

namespace engine::sdk {
namespace {

TEST(SdkRuntime, JobsRunOnItsWorkerWhenDueAndResultsOnTheMainThreadInOrderOnce) {
    SdkRuntime runtime;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> delivered;
    std::vector<bool> jobsOffMain;
    std::vector<bool> resultsOnMain;
    for (int i = 0; i < 5; ++i) {
        // Later jobs first: the order is by time, then by when they were given.
        runtime.schedule(i < 3 ? 2.0 : 1.0, [&, i] {
            jobsOffMain.push_back((std::this_thread::get_id() != mainThread || runtime.runsInline()) &&
                                  runtime.onWorkerThread());
            runtime.toMainThread([&, i] {
                resultsOnMain.push_back(std::this_thread::get_id() == mainThread);
                delivered.push_back(i);
            });
        });
    }
    runtime.update(0.5);
    EXPECT_TRUE(delivered.empty()) << "nothing is due yet";
    runtime.update(1.0);
    EXPECT_EQ(delivered, (std::vector<int>{3, 4}));
    runtime.update(0.2);  // the clock never goes back
    runtime.update(5.0);
    runtime.update(6.0);
    EXPECT_EQ(delivered, (std::vector<int>{3, 4, 0, 1, 2}));
    EXPECT_EQ(jobsOffMain, std::vector<bool>(5, true));
    EXPECT_EQ(resultsOnMain, std::vector<bool>(5, true));
}

TEST(SdkRuntime, ResultsHandedBackFromOtherThreadsAllArriveOnce) {
    SdkRuntime runtime;
    int count = 0;
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&runtime, &count] {
            for (int i = 0; i < 250; ++i) runtime.toMainThread([&count] { ++count; });
        });
    for (std::thread& s : senders) s.join();
    runtime.update(0.0);
    runtime.update(0.0);
    EXPECT_EQ(count, 1000);
}

}  // namespace
}  // namespace engine::sdk
