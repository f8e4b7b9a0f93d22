// Cost of one preference-store write on the frame thread, with its tail: the p99 shows
// whether log checkpoints leak back onto the writer.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/preference_store.h"

namespace {

// A scratch folder for one benchmark run, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tumbleway-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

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
    ScratchFolder folder;
    if (folder.path().empty()) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    engine::PreferenceStore store(folder.path());
    const std::vector<std::string> keys = {"EarnedGems",  "BestScore",     "SFXVolume",    "MusicVolume",
                                           "ControlType", "JoystickScale", "CalibrationX", "SelectedSkin"};
    std::vector<double> samples;
    samples.reserve(1 << 20);
    int counter = 0;
    bool failed = false;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(counter) % keys.size()];
        const auto start = std::chrono::steady_clock::now();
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
}
BENCHMARK(BM_StoreWrite)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

}  // namespace
