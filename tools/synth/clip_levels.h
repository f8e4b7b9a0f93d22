#pragma once

#include <cstdint>
#include <vector>

#include "tools/synth/clip.h"

// Measuring and finishing rendered clips: levels, offset, edges, 16-bit conversion.
namespace synth {

// Figures of a clip, over all channels.
struct Levels {
    double peak = 0.0;   // largest absolute sample
    double rms = 0.0;    // root mean square
    double mean = 0.0;   // average sample (the DC offset)
    bool finite = true;  // false if any sample is NaN or infinite
};

// Measure a float clip.
Levels measure(const Clip& clip);
// Measure 16-bit samples as full-scale fractions (32768 = 1.0).
Levels measure(const std::vector<std::int16_t>& pcm);

// Amplitude (1.0 = full scale) to dBFS; silence gives -200.
double toDbfs(double amplitude);

// Subtract each channel's mean, so that the clip carries no DC offset (keeps a loop seamless).
void removeDcOffset(Clip& clip);
// High-pass each channel at a few Hz: removes offset where it arises, leaving silence silent.
void blockDc(Clip& clip, double cornerHz);
// Scale the clip so that its peak lands on peakDbfs; a silent clip stays silent.
void normalisePeak(Clip& clip, double peakDbfs);
// Scale the clip so that its RMS level lands on rmsDbfs; a silent clip stays silent.
void normaliseRms(Clip& clip, double rmsDbfs);
// Raised-cosine fade-in and fade-out over the given seconds, so the clip starts and ends at zero.
void fadeEdges(Clip& clip, double fadeInSeconds, double fadeOutSeconds);

// Round to 16-bit PCM, clamping at full scale.
std::vector<std::int16_t> toPcm16(const Clip& clip);

}  // namespace synth
