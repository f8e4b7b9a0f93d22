#include "tools/synth/rolling_loops.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/synth/dsp.h"
#include "tools/synth/modal.h"

namespace synth {

namespace {

constexpr double kLoopSeconds = 2.0;

Clip loopClip() {
    Clip clip;
    clip.channels = 1;
    clip.samples.assign(static_cast<std::size_t>(kLoopSeconds * kSampleRate), 0.0f);
    return clip;
}

// One period of noise through a band filter. The filter runs twice round the period and only
// the second round is kept, so that it is in its looping state and the end meets the start.
std::vector<float> loopedBand(std::size_t frames, double centreHz, double q, std::uint64_t seed) {
    Random random(seed);
    const std::vector<float> noise = random.noisePeriod(frames);
    StateVariableFilter filter;
    filter.setup(centreHz, q, kSampleRate);
    std::vector<float> band(frames);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < frames; ++i) band[i] = filter.process(noise[i]).band;
    return band;
}

// The turn of the ball: a swell with a whole number of cycles per loop, never falling to zero.
double turnSwell(std::size_t i, std::size_t frames, double turns, double depth) {
    const double phase = static_cast<double>(i) / static_cast<double>(frames);
    return 1.0 - depth * (0.5 + 0.5 * std::cos(2.0 * kPi * turns * phase));
}

// One band of the bed of noise under a rolling ball.
struct Band {
    double centreHz;
    double q;
    double gain;
    std::uint64_t seed;
};

// A loop of noise bands, swelling `turns` times per loop by `depth`.
Clip bandLoop(const std::vector<Band>& bands, double turns, double depth) {
    Clip clip = loopClip();
    const std::size_t n = clip.samples.size();
    for (const Band& band : bands) {
        const std::vector<float> signal = loopedBand(n, band.centreHz, band.q, band.seed);
        for (std::size_t i = 0; i < n; ++i) clip.samples[i] += static_cast<float>(band.gain * signal[i]);
    }
    for (std::size_t i = 0; i < n; ++i) clip.samples[i] *= static_cast<float>(turnSwell(i, n, turns, depth));
    return clip;
}

// Short noise grains at random places of the loop (their tails wrap round the loop point).
struct Grains {
    int count;
    double lowCentreHz, highCentreHz;  // each grain's band centre is drawn between these
    double shortestDecay, longestDecay;
    double quietest, loudest;
    std::uint64_t seed;
};

void scatterGrains(Clip& clip, const Grains& grains) {
    Random random(grains.seed);
    const auto n = static_cast<double>(clip.samples.size());
    for (int g = 0; g < grains.count; ++g) {
        const auto at = static_cast<std::size_t>(random.uniform() * n);
        const double centre = random.range(grains.lowCentreHz, grains.highCentreHz);
        addNoiseBurst(clip.samples, at,
                      {centre * 0.7, centre * 1.4, 0.0003, random.range(grains.shortestDecay, grains.longestDecay)},
                      random.range(grains.quietest, grains.loudest), random, kSampleRate, true);
    }
}

}  // namespace

Clip renderRollGrass() {
    Clip clip = bandLoop({{260.0, 0.7, 0.9, 0x6A55}, {1900.0, 0.6, 0.35, 0x6A56}}, 6.0, 0.45);
    // Blades of grass flicking against the ball.
    scatterGrains(clip, {70, 1500.0, 4500.0, 0.002, 0.006, 0.05, 0.18, 0x6A57});
    return clip;
}

Clip renderRollWood() {
    Clip clip = bandLoop({{140.0, 0.8, 1.1, 0x3D01}, {410.0, 4.0, 0.5, 0x3D02}}, 5.0, 0.3);
    // The joints between boards: a soft knock at even steps, as a ball crossing planks.
    Random random(0x3D03);
    const int joints = 8;
    const std::size_t n = clip.samples.size();
    for (int j = 0; j < joints; ++j) {
        const auto at = static_cast<std::size_t>(static_cast<double>(n) * j / joints);
        const double f0 = 190.0 * (1.0 + random.range(-0.04, 0.04));
        addModes(clip.samples, at, {{f0, 1.0, 0.04}, {f0 * 2.756, 0.35, 0.02}, {f0 * 0.5, 0.5, 0.05}}, 0.22,
                 kSampleRate, true, 0.002);
    }
    return clip;
}

Clip renderRollMetal() {
    // Narrow bands at a pipe's inharmonic modes over a rumble: the metal sings under the ball.
    return bandLoop({{180.0, 0.8, 0.7, 0x4E01},
                     {640.0, 28.0, 2.2 * 0.9, 0x4E10},
                     {1763.0, 28.0, 2.2 * 0.55, 0x4E11},
                     {3460.0, 28.0, 2.2 * 0.3, 0x4E12},
                     {5710.0, 28.0, 2.2 * 0.15, 0x4E13}},
                    4.0, 0.25);
}

Clip renderRollPaper() {
    Clip clip = bandLoop({{3200.0, 0.7, 0.3, 0x9A01}}, 6.0, 0.5);
    // Crinkles: many tiny snaps of creasing paper.
    scatterGrains(clip, {120, 2500.0, 7000.0, 0.001, 0.004, 0.1, 0.6, 0x9A02});
    return clip;
}

}  // namespace synth
