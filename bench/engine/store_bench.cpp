// Cost of one preference-store write on the frame thread, with its tail: the p99 shows
// whether log checkpoints leak back onto the writer.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/preference_store.h"

namespace {

// A scratch folder for one benchmark run, removed afterwards.
class ScratchFolder {
public:
    // mkdtemp writes the final name over the X's, so it needs a buffer of its own to change. If it
    // fails, path_ stays empty, and the benchmarks test for that.
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tumbleway-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Takes the sample at a rank rounded down: with 1000 samples and 0.99, 0.99 * 999 is 989.01, so
// index 989. nth_element reorders the caller's samples, so their order in time is lost; the
// maximum and the count taken afterwards do not depend on it.
double percentileMicroseconds(std::vector<double>& samples, double fraction) {
    if (samples.empty()) {
        return 0;
    }
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
    return samples[rank];
}

// One write of a game-sized value; keys rotate over a handful, as the game's settings do.
void BM_StoreWrite(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the store is closed by the time its
    // folder is removed.
    ScratchFolder folder;
    if (folder.path().empty()) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    engine::PreferenceStore store(folder.path());
    const std::vector<std::string> keys = {"EarnedGems",  "BestScore",     "SFXVolume",    "MusicVolume",
                                           "ControlType", "JoystickScale", "CalibrationX", "SelectedSkin"};
    std::vector<double> samples;
    // Room for about a million samples up front, so the vector does not grow and copy itself
    // during the run until that is used up.
    samples.reserve(1 << 20);
    int counter = 0;
    bool failed = false;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(counter) % keys.size()];
        // The clock is read right around setInt, which keeps choosing the key and storing the
        // sample out of the figure.
        const auto start = std::chrono::steady_clock::now();
        // Failures are gathered here and reported after the loop, so one failed write is enough to
        // void the run.
        failed |= !store.setInt(key, counter);
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++counter;
    }
    if (failed) {
        state.SkipWithError("a write failed");
        return;
    }
    state.counters["p50_us"] = percentileMicroseconds(samples, 0.50);
    state.counters["p99_us"] = percentileMicroseconds(samples, 0.99);
    state.counters["max_us"] = *std::max_element(samples.begin(), samples.end());
    state.counters["checkpoints"] = static_cast<double>(store.backgroundCheckpoints());
    state.counters["over_2ms"] =
        static_cast<double>(std::count_if(samples.begin(), samples.end(), [](double us) { return us > 2000.0; }));
}
BENCHMARK(BM_StoreWrite)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

// The same while another program takes the write lock for 5 ms out of every 6: max_us must stay
// under 2 ms (the frame thread never waits out the other's lock), and nothing may be lost.
void BM_StoreWriteWhileAnotherHoldsTheLock(benchmark::State& state) {
    ScratchFolder folder;
    if (folder.path().empty()) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    // Held by pointer so that the store can be closed at a chosen moment, before the folder is
    // read again.
    auto store = std::make_unique<engine::PreferenceStore>(folder.path());
    std::atomic<bool> stop{false};
    std::thread other([&] {
        sqlite3* connection = nullptr;
        sqlite3_open_v2(store->file().c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(connection, 1000);
        while (!stop) {
            // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write, so
            // the transaction can stay empty and still block the store.
            sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sqlite3_close(connection);
    });
    std::vector<double> samples;
    int counter = 0;
    std::size_t queuedMax = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store->setInt("Counter", ++counter);
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        // Shows how far the queue grew while the lock was held elsewhere.
        queuedMax = std::max(queuedMax, store->pendingWrites());
    }
    // The thread must end before the store is reset, because it reads the store through a
    // reference. Joining it also frees the lock, so the queue can be written out.
    stop = true;
    other.join();
    store.reset();  // finishes the queue
    // A second store on the same folder reads what reached the disk. The counter starts at 1, so
    // -1 can only mean that nothing was saved.
    const int saved = engine::PreferenceStore(folder.path()).getInt("Counter", -1);
    if (saved != counter) state.SkipWithError("the last write was lost");
    state.counters["p50_us"] = percentileMicroseconds(samples, 0.50);
    state.counters["p99_us"] = percentileMicroseconds(samples, 0.99);
    state.counters["max_us"] = *std::max_element(samples.begin(), samples.end());
    state.counters["queued_max"] = static_cast<double>(queuedMax);
    state.counters["over_2ms"] =
        static_cast<double>(std::count_if(samples.begin(), samples.end(), [](double us) { return us > 2000.0; }));
}
BENCHMARK(BM_StoreWriteWhileAnotherHoldsTheLock)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace
