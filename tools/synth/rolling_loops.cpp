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
    std::vector<float> noise(frames);
    for (float& v : noise) v = random.noise();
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

}  // namespace

Clip renderRollGrass() {
    Clip clip = loopClip();
    const std::size_t n = clip.samples.size();
    const std::vector<float> low = loopedBand(n, 260.0, 0.7, 0x6A55);
    const std::vector<float> air = loopedBand(n, 1900.0, 0.6, 0x6A56);
    for (std::size_t i = 0; i < n; ++i)
        clip.samples[i] = static_cast<float>(turnSwell(i, n, 6.0, 0.45) * (0.9 * low[i] + 0.35 * air[i]));
    // Blades of grass flicking against the ball.
    Random random(0x6A57);
    for (int b = 0; b < 70; ++b) {
        const auto at = static_cast<std::size_t>(random.uniform() * static_cast<double>(n));
        const double centre = random.range(1500.0, 4500.0);
        addNoiseBurst(clip.samples, at, {centre * 0.7, centre * 1.4, 0.0005, random.range(0.002, 0.006)},
                      random.range(0.05, 0.18), random, kSampleRate, true);
    }
    return clip;
}

Clip renderRollWood() {
    Clip clip = loopClip();
    const std::size_t n = clip.samples.size();
    const std::vector<float> rumble = loopedBand(n, 140.0, 0.8, 0x3D01);
    const std::vector<float> hollow = loopedBand(n, 410.0, 4.0, 0x3D02);
    for (std::size_t i = 0; i < n; ++i)
        clip.samples[i] = static_cast<float>(turnSwell(i, n, 5.0, 0.3) * (1.1 * rumble[i] + 0.5 * hollow[i]));
    // The joints between boards: a soft knock at even steps, as a ball crossing planks.
    Random random(0x3D03);
    const int joints = 8;
    for (int j = 0; j < joints; ++j) {
        const auto at = static_cast<std::size_t>(static_cast<double>(n) * j / joints);
        const double f0 = 190.0 * (1.0 + random.range(-0.04, 0.04));
        addModes(clip.samples, at, {{f0, 1.0, 0.04}, {f0 * 2.756, 0.35, 0.02}, {f0 * 0.5, 0.5, 0.05}}, 0.22,
                 kSampleRate, true, 0.002);
    }
    return clip;
}

Clip renderRollMetal() {
    Clip clip = loopClip();
    const std::size_t n = clip.samples.size();
    const std::vector<float> rumble = loopedBand(n, 180.0, 0.8, 0x4E01);
    // Narrow bands at a pipe's inharmonic modes: the metal sings under the rolling ball.
    const double modes[] = {640.0, 1763.0, 3460.0, 5710.0};
    const double levels[] = {0.9, 0.55, 0.3, 0.15};
    std::vector<std::vector<float>> rings;
    for (int m = 0; m < 4; ++m) rings.push_back(loopedBand(n, modes[m], 28.0, 0x4E10 + static_cast<std::uint64_t>(m)));
    for (std::size_t i = 0; i < n; ++i) {
        double ring = 0.0;
        for (int m = 0; m < 4; ++m) ring += levels[m] * rings[static_cast<std::size_t>(m)][i];
        clip.samples[i] = static_cast<float>(turnSwell(i, n, 4.0, 0.25) * (0.7 * rumble[i] + 2.2 * ring));
    }
    return clip;
}

Clip renderRollPaper() {
    Clip clip = loopClip();
    const std::size_t n = clip.samples.size();
    const std::vector<float> rustle = loopedBand(n, 3200.0, 0.7, 0x9A01);
    for (std::size_t i = 0; i < n; ++i)
        clip.samples[i] = static_cast<float>(turnSwell(i, n, 6.0, 0.5) * 0.3 * rustle[i]);
    // Crinkles: many tiny snaps of creasing paper.
    Random random(0x9A02);
    for (int c = 0; c < 120; ++c) {
        const auto at = static_cast<std::size_t>(random.uniform() * static_cast<double>(n));
        const double centre = random.range(2500.0, 7000.0);
        addNoiseBurst(clip.samples, at, {centre * 0.6, centre * 1.5, 0.0002, random.range(0.001, 0.004)},
                      random.range(0.1, 0.6), random, kSampleRate, true);
    }
    return clip;
}

}  // namespace synth
