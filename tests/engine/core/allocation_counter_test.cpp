/*
 * Checks which uses of new raise a per-thread allocation count and which leave it alone. Both
 * tests switch counting on through a guard object and compare two readings, so the count's
 * starting value does not matter. Allocations on another thread and those made inside an excluding
 * scope must not show in the calling thread's difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/allocation_counter.h"

namespace {

// Keeps the optimiser from eliding a new/delete pair.
void* volatile sink = nullptr;

// Switches counting off however the test body is left, so that the next test begins with it off.
struct CountingOn {
    CountingOn() { engine::allocations::setCounting(true); }
    ~CountingOn() { engine::allocations::setCounting(false); }
};

TEST(AllocationCounter, CountsEveryFormOfNewOnTheCallingThreadOnlyWhileOn) {
    using engine::allocations::countOnThisThread;
    const auto off = countOnThisThread();
    sink = new int(1);
    delete static_cast<int*>(sink);
    EXPECT_EQ(countOnThisThread(), off) << "counted while off";

    CountingOn on;
    const auto before = countOnThisThread();
    sink = new int(2);
    delete static_cast<int*>(sink);
    sink = new char[100];
    delete[] static_cast<char*>(sink);
    struct alignas(64) Wide {
        char bytes[64];
    };
    // 64 bytes is beyond the default alignment of new, so this goes through the aligned form of
    // operator new.
    auto wide = std::make_unique<Wide>();
    sink = wide.get();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0u);
    std::vector<int> grown;
    grown.reserve(10);
    // The four are the int, the char array, the Wide and the buffer from reserve(10). The deletes
    // do not lower the count.
    EXPECT_EQ(countOnThisThread() - before, 4u);

    const auto beforeThread = countOnThisThread();
    std::uint64_t otherThread = 0;
    std::thread worker([&otherThread] {
        const auto start = engine::allocations::countOnThisThread();
        sink = new int(3);
        delete static_cast<int*>(sink);
        otherThread = engine::allocations::countOnThisThread() - start;
    });
    // Read once the thread object exists, so its own allocations on this thread are already
    // included.
    const auto afterSpawn = countOnThisThread();
    worker.join();
    EXPECT_EQ(otherThread, 1u);
    // Starting the thread may allocate here, but the worker's new is its own.
    EXPECT_EQ(countOnThisThread(), afterSpawn);
    EXPECT_GE(afterSpawn, beforeThread);
}

TEST(AllocationCounter, LeavesOutWhatIsMadeWhileANotCountedScopeLives) {
    using engine::allocations::countOnThisThread;
    CountingOn on;
    const auto before = countOnThisThread();
    {
        engine::allocations::NotCounted outer;
        sink = new int(4);
        delete static_cast<int*>(sink);
        {
            engine::allocations::NotCounted inner;
            sink = new char[8];
            delete[] static_cast<char*>(sink);
        }
        // The end of the inner scope must not resume counting while the outer one lives.
        sink = new int(5);  // still inside the outer scope
        delete static_cast<int*>(sink);
    }
    EXPECT_EQ(countOnThisThread(), before);
    sink = new int(6);
    delete static_cast<int*>(sink);
    EXPECT_EQ(countOnThisThread() - before, 1u) << "counted again once every scope has ended";
}

}  // namespace
