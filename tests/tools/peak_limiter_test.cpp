#include "tools/synth/peak_limiter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/clip_levels.h"

namespace {

// Two seconds of a quiet stereo tone with one loud burst in the middle.
synth::Clip toneWithBurst() {
    synth::Clip clip;
    clip.channels = 2;
    const int frames = 2 * synth::kSampleRate;
    for (int f = 0; f < frames; ++f) {
        const bool burst = f >= frames / 2 && f < frames / 2 + 2000;
        const float value =
            (burst ? 0.9f : 0.2f) * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(f) / synth::kSampleRate);
        clip.samples.push_back(value);
        clip.samples.push_back(-value);
    }
    return clip;
}

TEST(PeakLimiter, HoldsPeaksAtThresholdAndLeavesTheRestAlone) {
    for (const bool loop : {false, true}) {
        const synth::Clip original = toneWithBurst();
        synth::Clip limited = original;
        synth::limitPeaks(limited, 0.5, loop);
        EXPECT_LE(synth::measure(limited).peak, 0.5 + 1e-6) << "loop " << loop;
        // Half a second and more away from the burst the gain is back to one (within 0.01 dB).
        for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(synth::kSampleRate) / 4; ++i) {
            ASSERT_NEAR(limited.samples[i], original.samples[i], 1.2e-3 * std::abs(original.samples[i]) + 1e-7)
                << "loop " << loop << " sample " << i;
        }
        // The gain glides: from one frame to the next it never moves by more than a hundredth.
        double lastGain = 1.0;
        std::size_t lastFrame = 0;
        for (std::size_t frame = 0; frame < original.frames(); ++frame) {
            const float value = original.samples[2 * frame];
            if (std::abs(value) < 0.05f) continue;  // the gain is only readable away from zero crossings
            const double gain = limited.samples[2 * frame] / value;
            ASSERT_LT(std::abs(gain - lastGain), 0.01 * static_cast<double>(frame - lastFrame))
                << "loop " << loop << " frame " << frame;
            lastGain = gain;
            lastFrame = frame;
        }
    }
}

}  // namespace
