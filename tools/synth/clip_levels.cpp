/*
 * Measures the level of audio samples and edits clips in place: offset, gain, fades and conversion
 * to 16 bits. Both measure overloads feed one template, and the two normalise functions turn its
 * result into a single gain for the whole clip. Samples are interleaved, so frame f of channel c
 * sits at f * channels + c.
 */
#include "tools/synth/clip_levels.h"

#include "tools/synth/dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

template <typename Sample>
Levels measureValues(const std::vector<Sample>& values, double scale) {
    Levels levels;
    if (values.empty()) return levels;
    double sum = 0.0;
    double sumSquares = 0.0;
    for (const Sample raw : values) {
        const double v = static_cast<double>(raw) * scale;
        // A NaN would spread through the sums, so such samples only clear the flag, which then
        // stays false.
        if (!std::isfinite(v)) {
            levels.finite = false;
            continue;
        }
        levels.peak = std::max(levels.peak, std::abs(v));
        sum += v;
        sumSquares += v * v;
    }
    const auto count = static_cast<double>(values.size());
    levels.mean = sum / count;
    levels.rms = std::sqrt(sumSquares / count);
    return levels;
}

}  // namespace

Levels measure(const Clip& clip) {
    return measureValues(clip.samples, 1.0);
}

Levels measure(const std::vector<std::int16_t>& pcm) {
    // Dividing by 32768 maps -32768 to exactly -1.0, while 32767 lands just below 1.0.
    return measureValues(pcm, 1.0 / 32768.0);
}

double toDbfs(double amplitude) {
    // The cut-off meets the curve: 20 * log10(1e-10) is -200, so there is no jump at the floor.
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

void removeDcOffset(Clip& clip) {
    const auto channels = static_cast<std::size_t>(std::max(clip.channels, 1));
    const std::size_t frames = clip.frames();
    if (frames == 0) return;
    for (std::size_t c = 0; c < channels; ++c) {
        double sum = 0.0;
        for (std::size_t f = 0; f < frames; ++f) sum += clip.samples[f * channels + c];
        const auto mean = static_cast<float>(sum / static_cast<double>(frames));
        for (std::size_t f = 0; f < frames; ++f) clip.samples[f * channels + c] -= mean;
    }
}

void blockDc(Clip& clip, double cornerHz) {
    const auto channels = static_cast<std::size_t>(std::max(clip.channels, 1));
    for (std::size_t c = 0; c < channels; ++c) {
        // Each channel gets its own blocker, so no filter state carries over from one channel to
        // the next.
        DcBlocker blocker(cornerHz, clip.sampleRate);
        for (std::size_t f = 0; f < clip.frames(); ++f) {
            float& v = clip.samples[f * channels + c];
            v = blocker.process(v);
        }
    }
}

namespace {
// Scale the clip so that a level measured as `amplitude` lands on `targetDbfs`.
void scaleToLevel(Clip& clip, double amplitude, double targetDbfs) {
    // Silence would otherwise mean a division by zero. For a level of 0.5 and a target of -20 dBFS
    // the gain is 0.1 / 0.5 = 0.2.
    if (amplitude <= 0.0) return;
    const auto gain = static_cast<float>(std::pow(10.0, targetDbfs / 20.0) / amplitude);
    for (float& v : clip.samples) v *= gain;
}
}  // namespace

void normalisePeak(Clip& clip, double peakDbfs) {
    scaleToLevel(clip, measure(clip).peak, peakDbfs);
}

void normaliseRms(Clip& clip, double rmsDbfs) {
    // Only the RMS is steered here, so single peaks may pass 1.0; toPcm16 clamps those.
    scaleToLevel(clip, measure(clip).rms, rmsDbfs);
}

void fadeEdges(Clip& clip, double fadeInSeconds, double fadeOutSeconds) {
    const auto channels = static_cast<std::size_t>(std::max(clip.channels, 1));
    const std::size_t frames = clip.frames();
    const auto inFrames = static_cast<std::size_t>(fadeInSeconds * clip.sampleRate);
    const auto outFrames = static_cast<std::size_t>(fadeOutSeconds * clip.sampleRate);
    for (std::size_t f = 0; f < frames; ++f) {
        double gain = 1.0;
        // With inFrames = 4 the gains run 0, 0.15, 0.5, 0.85 and then 1. Where both fades overlap
        // in a short clip, their gains multiply.
        if (inFrames > 0 && f < inFrames)
            gain *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(f) / static_cast<double>(inFrames));
        const std::size_t fromEnd = frames - 1 - f;
        if (outFrames > 0 && fromEnd < outFrames)
            gain *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(fromEnd) / static_cast<double>(outFrames));
        if (gain == 1.0) continue;
        for (std::size_t c = 0; c < channels; ++c) clip.samples[f * channels + c] *= static_cast<float>(gain);
    }
}

std::vector<std::int16_t> toPcm16(const Clip& clip) {
    std::vector<std::int16_t> pcm(clip.samples.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        // std::clamp lets NaN through and std::lround has no defined result for it, so NaN and
        // infinities become silence.
        const float v = std::isfinite(clip.samples[i]) ? clip.samples[i] : 0.0f;
        const long rounded = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        pcm[i] = static_cast<std::int16_t>(rounded);
    }
    return pcm;
}

}  // namespace synth
