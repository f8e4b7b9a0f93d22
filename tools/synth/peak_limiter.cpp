#include "tools/synth/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace synth {

namespace {

constexpr double kAttackSeconds = 0.004;  // the gain starts falling this long before a peak
constexpr double kReleaseSeconds = 0.12;  // and comes back over about this long

// Minimum of `values` over a window of +-radius around each index (circular when asked).
std::vector<float> windowMinimum(const std::vector<float>& values, std::size_t radius, bool circular) {
    const std::size_t n = values.size();
    std::vector<float> out(n);
    auto valueAt = [&](std::ptrdiff_t i) -> float {
        if (i >= 0 && static_cast<std::size_t>(i) < n) return values[static_cast<std::size_t>(i)];
        if (!circular) return 1.0f;
        const auto size = static_cast<std::ptrdiff_t>(n);
        return values[static_cast<std::size_t>(((i % size) + size) % size)];
    };
    const auto r = static_cast<std::ptrdiff_t>(radius);
    std::deque<std::pair<std::ptrdiff_t, float>> queue;  // candidates, values rising from the front
    for (std::ptrdiff_t i = -r; i < static_cast<std::ptrdiff_t>(n) + r; ++i) {
        const float v = valueAt(i);
        while (!queue.empty() && queue.back().second >= v) queue.pop_back();
        queue.emplace_back(i, v);
        const std::ptrdiff_t centre = i - r;
        while (queue.front().first < centre - r) queue.pop_front();
        if (centre >= 0) out[static_cast<std::size_t>(centre)] = queue.front().second;
    }
    return out;
}

}  // namespace

void limitPeaks(Clip& clip, double threshold, bool loop) {
    const std::size_t frames = clip.frames();
    const auto channels = static_cast<std::size_t>(std::max(clip.channels, 1));
    if (frames == 0 || threshold <= 0.0) return;
    std::vector<float> needed(frames, 1.0f);
    for (std::size_t f = 0; f < frames; ++f) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) peak = std::max(peak, std::abs(clip.samples[f * channels + c]));
        if (peak > threshold) needed[f] = static_cast<float>(threshold / peak);
    }
    const auto attack = static_cast<std::size_t>(kAttackSeconds * clip.sampleRate);
    std::vector<float> gain = windowMinimum(needed, attack, loop);
    // Recover slowly after a peak (forward), and fall smoothly into the next one (backward);
    // both passes only ever lower the gain, so no peak is left above the threshold.
    const auto release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * clip.sampleRate)));
    const auto fall = static_cast<float>(1.0 - std::exp(-1.0 / (kAttackSeconds * clip.sampleRate)));
    const int rounds = loop ? 2 : 1;
    for (int round = 0; round < rounds; ++round) {
        float state = loop && round > 0 ? gain[frames - 1] : 1.0f;
        for (std::size_t f = 0; f < frames; ++f) {
            state = std::min(gain[f], state + (1.0f - state) * release);
            gain[f] = state;
        }
    }
    for (int round = 0; round < rounds; ++round) {
        float state = loop && round > 0 ? gain[0] : 1.0f;
        for (std::size_t f = frames; f-- > 0;) {
            state = std::min(gain[f], state + (1.0f - state) * fall);
            gain[f] = state;
        }
    }
    for (std::size_t f = 0; f < frames; ++f) {
        for (std::size_t c = 0; c < channels; ++c) clip.samples[f * channels + c] *= gain[f];
    }
}

}  // namespace synth
