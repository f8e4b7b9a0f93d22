#include "tools/synth/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/synth/dsp.h"
#include "tools/synth/modal.h"

namespace synth {

namespace {

Clip monoClip(double seconds) {
    Clip clip;
    clip.channels = 1;
    clip.samples.assign(static_cast<std::size_t>(seconds * kSampleRate), 0.0f);
    return clip;
}

std::size_t frameAt(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate);
}

// Modes of a free bar (a plank, a sign board, a metal rod): the classic inharmonic ratios.
constexpr double kBarRatios[] = {1.0, 2.756, 5.404, 8.933, 13.344};

// A knock on a wooden board with fundamental f0; `ring` stretches the decays.
void addWoodKnock(std::vector<float>& out, std::size_t start, double f0, double ring, double gain, Random& random) {
    std::vector<Mode> modes;
    const double amplitudes[] = {1.0, 0.55, 0.28, 0.14, 0.07};
    const double decays[] = {0.055, 0.032, 0.018, 0.011, 0.007};
    for (int i = 0; i < 5; ++i) {
        const double detune = 1.0 + random.range(-0.01, 0.01);
        modes.push_back({f0 * kBarRatios[i] * detune, amplitudes[i], decays[i] * ring});
    }
    // The hollow body under the board gives the knock its weight.
    modes.push_back({f0 * 0.31, 0.8, 0.035 * ring});
    addModes(out, start, modes, gain, kSampleRate);
    addNoiseBurst(out, start, {300.0, 4000.0, 0.0004, 0.0016}, gain * 0.9, random, kSampleRate);
}

}  // namespace

Clip renderClick() {
    Clip clip = monoClip(0.07);
    Random random(0xC11C);
    // A button click is two contacts close together: the press and the catch.
    addModes(clip.samples, 0, {{3100.0, 0.8, 0.0025}, {5200.0, 0.3, 0.0012}}, 1.0, kSampleRate);
    addNoiseBurst(clip.samples, 0, {2000.0, 9000.0, 0.0002, 0.0008}, 0.5, random, kSampleRate);
    addModes(clip.samples, frameAt(0.009), {{1700.0, 1.0, 0.005}, {2900.0, 0.35, 0.003}}, 0.8, kSampleRate);
    addNoiseBurst(clip.samples, frameAt(0.009), {1000.0, 6000.0, 0.0002, 0.001}, 0.3, random, kSampleRate);
    return clip;
}

Clip renderCountTick() {
    Clip clip = monoClip(0.09);
    Random random(0x71C4);
    // Mostly tone, so that the rising playback pitch of a count is heard.
    addModes(clip.samples, 0, {{1250.0, 1.0, 0.016}, {1250.0 * 2.756, 0.22, 0.006}, {2500.0, 0.12, 0.008}}, 1.0,
             kSampleRate);
    addNoiseBurst(clip.samples, 0, {1500.0, 7000.0, 0.0002, 0.0007}, 0.25, random, kSampleRate);
    return clip;
}

Clip renderJump() {
    Clip clip = monoClip(0.5);
    Random random(0x5A11);
    StateVariableFilter whooshFilter;
    double phase = 0.0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Pitch springs upward and wobbles like a released spring.
        const double rise = 1.0 - std::exp(-t / 0.07);
        const double wobble = 1.0 + 0.07 * std::sin(2.0 * kPi * 13.0 * t) * std::exp(-t / 0.12);
        const double frequency = 210.0 * std::pow(2.0, 1.25 * rise) * wobble;
        phase += frequency / kSampleRate;
        const double toneEnvelope = smoothRamp(t, 0.004) * std::exp(-t / 0.11);
        const double tone = sineTurns(phase) + 0.25 * sineTurns(2.0 * phase) + 0.08 * sineTurns(3.0 * phase);
        // Air rushing past: noise through a band that sweeps up with the ball.
        if (i % 32 == 0) whooshFilter.setup(500.0 + 2800.0 * rise, 1.4, kSampleRate);
        const double whooshEnvelope = smoothRamp(t, 0.03) * std::exp(-std::max(0.0, t - 0.03) / 0.09);
        const double whoosh = whooshFilter.process(random.noise()).band;
        clip.samples[i] = static_cast<float>(0.75 * tone * toneEnvelope + 0.6 * whoosh * whooshEnvelope);
    }
    return clip;
}

Clip renderHitDefault() {
    Clip clip = monoClip(0.3);
    Random random(0x7D0D);
    double phase = 0.0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A rubber ball on a hard floor: a low body whose pitch drops as the squash relaxes.
        const double frequency = 95.0 + 75.0 * std::exp(-t / 0.018);
        phase += frequency / kSampleRate;
        const double envelope = smoothRamp(t, 0.0015) * std::exp(-t / 0.05);
        clip.samples[i] = static_cast<float>(envelope * (sineTurns(phase) + 0.35 * sineTurns(2.0 * phase)));
    }
    // The slap of the contact, in the band that small speakers still play.
    addModes(clip.samples, 0, {{330.0, 1.0, 0.025}, {540.0, 0.4, 0.014}}, 1.0, kSampleRate, false, 0.001);
    addNoiseBurst(clip.samples, 0, {150.0, 2200.0, 0.0008, 0.01}, 1.4, random, kSampleRate);
    return clip;
}

Clip renderHitWood() {
    Clip clip = monoClip(0.4);
    Random random(0x700D);
    addWoodKnock(clip.samples, 0, 620.0, 1.0, 1.0, random);
    return clip;
}

Clip renderHitMetal() {
    Clip clip = monoClip(2.2);
    Random random(0x3E7A);
    std::vector<Mode> modes;
    const double f0 = 523.0;
    const double amplitudes[] = {1.0, 0.7, 0.45, 0.3, 0.18};
    for (int i = 0; i < 5; ++i) {
        const double ratio = kBarRatios[i];
        const double decay = 0.62 / (1.0 + 0.28 * ratio);
        modes.push_back({f0 * ratio, amplitudes[i], decay});
        // A slightly detuned twin mode makes the shimmer of real metal (slow beats).
        modes.push_back({f0 * ratio * 1.0035, amplitudes[i] * 0.6, decay * 0.9});
    }
    // Plate-like modes between the bar modes thicken the clang.
    for (const double ratio : {1.47, 2.09, 3.56, 4.81, 6.7}) {
        modes.push_back({f0 * ratio * (1.0 + random.range(-0.004, 0.004)), 0.22, 0.35 / (1.0 + 0.2 * ratio)});
    }
    addModes(clip.samples, 0, modes, 1.0, kSampleRate);
    addNoiseBurst(clip.samples, 0, {2500.0, 12000.0, 0.0002, 0.0012}, 0.9, random, kSampleRate);
    return clip;
}

Clip renderHitPaper() {
    Clip clip = monoClip(0.4);
    Random random(0x9A9E);
    // Crumpling paper is a cluster of tiny snaps and rustles, densest at the impact.
    const int grains = 14;
    for (int g = 0; g < grains; ++g) {
        const double at = 0.22 * std::pow(random.uniform(), 1.6);
        const double level = random.range(0.25, 1.0) * std::exp(-at / 0.12);
        const double centre = random.range(2200.0, 6500.0);
        addNoiseBurst(clip.samples, frameAt(at), {centre * 0.6, centre * 1.5, 0.001, random.range(0.003, 0.012)}, level,
                      random, kSampleRate);
        if (random.chance(0.5)) {
            addNoiseBurst(clip.samples, frameAt(at), {4000.0, 11000.0, 0.0001, 0.0006}, level * 0.8, random,
                          kSampleRate);
        }
    }
    // A soft bed of rustle under the snaps.
    addNoiseBurst(clip.samples, 0, {1500.0, 5000.0, 0.006, 0.06}, 0.45, random, kSampleRate);
    return clip;
}

Clip renderGem() {
    Clip clip = monoClip(1.4);
    Random random(0x6E35);
    // A quick rising major arpeggio of small bells (E6, G#6, B6, E7).
    const double notes[] = {88.0, 92.0, 95.0, 100.0};
    for (int n = 0; n < 4; ++n) {
        const double f = midiToHz(notes[n]);
        const double level = 0.75 + 0.1 * n;
        addModes(clip.samples, frameAt(0.055 * n),
                 {{f, 1.0, 0.42}, {f * 2.0, 0.25, 0.22}, {f * 2.76, 0.18, 0.12}, {f * 5.4, 0.06, 0.05}}, level,
                 kSampleRate, false, 0.0015);
    }
    // Sparkles: tiny high pings scattered over the ring-out.
    for (int s = 0; s < 10; ++s) {
        const double at = 0.05 + 0.6 * random.uniform();
        const double f = random.range(4500.0, 9000.0);
        addModes(clip.samples, frameAt(at), {{f, 1.0, 0.025}}, 0.18 * std::exp(-at / 0.4), kSampleRate, false, 0.002);
    }
    return clip;
}

Clip renderExplosion() {
    Clip clip = monoClip(2.6);
    Random random(0xB007);
    StateVariableFilter blastFilter;
    OnePoleLowPass rumbleFilterA;
    OnePoleLowPass rumbleFilterB;
    rumbleFilterA.setup(140.0, kSampleRate);
    rumbleFilterB.setup(140.0, kSampleRate);
    DcBlocker rumbleDc(20.0, kSampleRate);
    double boomPhase = 0.0;
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The blast: broadband noise whose brightness falls quickly, like a pressure wave passing.
        if (i % 32 == 0) blastFilter.setup(200.0 + 3800.0 * std::exp(-t / 0.25), 0.6, kSampleRate);
        const double blastEnvelope = smoothRamp(t, 0.003) * std::exp(-t / 0.45);
        const double blast = blastFilter.process(random.noise()).low;
        // The rumble: heavily low-passed noise that swells a little and rolls on.
        const float rumbleNoise = rumbleFilterB.process(rumbleFilterA.process(random.noise()));
        const double rumbleEnvelope = smoothRamp(t, 0.04) * std::exp(-t / 0.8);
        const double rumble = rumbleDc.process(rumbleNoise) * 6.0;
        // The boom: a sine falling from 60 to 32 Hz, the chest-thump of the blast.
        boomPhase += (32.0 + 28.0 * std::exp(-t / 0.15)) / kSampleRate;
        const double boomEnvelope = smoothRamp(t, 0.005) * std::exp(-t / 0.35);
        clip.samples[i] = static_cast<float>(1.3 * blast * blastEnvelope + 1.1 * rumble * rumbleEnvelope +
                                             0.7 * sineTurns(boomPhase) * boomEnvelope);
    }
    // The initial crack, then debris crackling as it falls.
    addNoiseBurst(clip.samples, 0, {1200.0, 10000.0, 0.0003, 0.012}, 0.9, random, kSampleRate);
    for (int d = 0; d < 18; ++d) {
        const double at = 0.08 + 1.2 * std::pow(random.uniform(), 1.5);
        const double centre = random.range(800.0, 4000.0);
        addNoiseBurst(clip.samples, frameAt(at), {centre * 0.7, centre * 1.4, 0.0005, random.range(0.002, 0.01)},
                      0.35 * random.range(0.3, 1.0) * std::exp(-at / 0.7), random, kSampleRate);
    }
    return clip;
}

Clip renderBestScoreKnock() {
    Clip clip = monoClip(0.9);
    Random random(0xBE57);
    // A big sign board struck hard, then bouncing twice as it tumbles away.
    addWoodKnock(clip.samples, 0, 300.0, 1.6, 1.0, random);
    addModes(clip.samples, 0, {{95.0, 0.9, 0.07}}, 1.0, kSampleRate);
    addWoodKnock(clip.samples, frameAt(0.16), 330.0, 1.3, 0.45, random);
    addWoodKnock(clip.samples, frameAt(0.27), 350.0, 1.1, 0.2, random);
    return clip;
}

Clip renderBurningLoop() {
    const double seconds = 4.0;
    Clip clip = monoClip(seconds);
    const std::size_t n = clip.samples.size();
    Random random(0xF12E);
    // One period of noise, filtered twice round so that the filters reach their looping state
    // and the end runs into the start without a seam.
    const std::vector<float> noise = random.noisePeriod(n);
    StateVariableFilter roarFilter;
    StateVariableFilter hissFilter;
    roarFilter.setup(420.0, 0.6, kSampleRate);
    hissFilter.setup(3800.0, 0.8, kSampleRate);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const float roar = roarFilter.process(noise[i]).band;
            // A band, not a high-pass: the hiss of a flame, without a harsh top end.
            const float hiss = hissFilter.process(noise[(i * 7 + 13) % n]).band;
            if (pass == 0) continue;
            // Flicker of the flame: slow swells with a whole number of cycles per loop.
            const double phase = static_cast<double>(i) / n;
            const double flicker =
                0.65 + 0.2 * std::sin(2.0 * kPi * 3.0 * phase) + 0.15 * std::sin(2.0 * kPi * 7.0 * phase + 1.3);
            clip.samples[i] = static_cast<float>(flicker * (1.3 * roar + 0.12 * hiss));
        }
    }
    // Crackles: snaps of burning wood at random times; tails wrap round the loop point.
    const int crackles = 52;
    for (int c = 0; c < crackles; ++c) {
        const auto at = static_cast<std::size_t>(random.uniform() * n);
        const double level = 0.15 + 0.85 * std::pow(random.uniform(), 2.5);
        const double centre = random.range(1500.0, 5500.0);
        addNoiseBurst(clip.samples, at, {centre * 0.6, centre * 1.6, 0.0002, random.range(0.0008, 0.004)}, level,
                      random, kSampleRate, true);
        if (random.chance(0.25)) {
            addModes(clip.samples, at, {{random.range(250.0, 500.0), level * 0.6, 0.012}}, 1.0, kSampleRate, true);
        }
    }
    return clip;
}

Clip renderMineArm() {
    Clip clip = monoClip(0.42);
    Random random(0xA4E1);
    // A mechanical latch snapping shut, then two short rising electronic beeps: the mine is live.
    addModes(clip.samples, 0, {{2300.0, 1.0, 0.004}, {3900.0, 0.45, 0.002}, {720.0, 0.5, 0.012}}, 0.9, kSampleRate);
    addNoiseBurst(clip.samples, 0, {1500.0, 8000.0, 0.0002, 0.003}, 0.6, random, kSampleRate);
    const double beeps[][2] = {{0.07, 1760.0}, {0.19, 2349.3}};
    for (const auto& beep : beeps) {
        double phase = 0.0;
        const std::size_t start = frameAt(beep[0]);
        for (std::size_t i = start; i < clip.samples.size(); ++i) {
            const double t = static_cast<double>(i - start) / kSampleRate;
            if (t > 0.11) break;
            phase += beep[1] / kSampleRate;
            // A square-ish tone with soft edges, the sound of a small piezo.
            const double tone = sineTurns(phase) + 0.3 * sineTurns(3.0 * phase) + 0.12 * sineTurns(5.0 * phase);
            const double envelope = smoothRamp(t, 0.004) * smoothRamp(0.11 - t, 0.012);
            clip.samples[i] += static_cast<float>(0.45 * tone * envelope);
        }
    }
    return clip;
}

Clip renderThunder() {
    Clip clip = monoClip(2.9);
    Random random(0x7A0D);
    OnePoleLowPass rumbleA;
    OnePoleLowPass rumbleB;
    rumbleA.setup(110.0, kSampleRate);
    rumbleB.setup(110.0, kSampleRate);
    DcBlocker rumbleDc(18.0, kSampleRate);
    StateVariableFilter crackFilter;
    // The rumble rolls: a few swells of its own, as the sound comes back from far clouds.
    const double swells[][3] = {{0.05, 0.35, 1.0}, {0.55, 0.5, 0.75}, {1.2, 0.6, 0.55}, {1.9, 0.5, 0.3}};
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double swell = 0.0;
        for (const auto& s : swells) {
            const double at = t - s[0];
            if (at > 0.0) swell += s[2] * smoothRamp(at, 0.12) * std::exp(-at / s[1]);
        }
        const float low = rumbleB.process(rumbleA.process(random.noise()));
        const double rumble = rumbleDc.process(low) * 7.0 * swell;
        // The crack: bright noise whose top falls away within a fifth of a second.
        if (i % 32 == 0) crackFilter.setup(400.0 + 6000.0 * std::exp(-t / 0.06), 0.7, kSampleRate);
        const double crack = crackFilter.process(random.noise()).low * smoothRamp(t, 0.002) * std::exp(-t / 0.12);
        clip.samples[i] = static_cast<float>(1.1 * rumble + 0.9 * crack);
    }
    // Splits of the discharge: short bursts in the first instant.
    for (int k = 0; k < 6; ++k) {
        const double at = random.range(0.0, 0.09);
        addNoiseBurst(clip.samples, frameAt(at), {1500.0, 9000.0, 0.0003, random.range(0.003, 0.012)},
                      0.6 * random.range(0.4, 1.0), random, kSampleRate);
    }
    return clip;
}

Clip renderWindLoop() {
    const double seconds = 6.0;
    Clip clip = monoClip(seconds);
    const std::size_t n = clip.samples.size();
    Random random(0x3E1D);
    const std::vector<float> noise = random.noisePeriod(n);
    StateVariableFilter airFilter;
    StateVariableFilter whistleFilter;
    // Two rounds over one period of noise: the filters reach their looping state, so the end
    // runs into the start. The filters sweep with the gusts, in whole cycles per loop.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const double phase = static_cast<double>(i) / static_cast<double>(n);
            const double gust = 0.6 + 0.25 * std::sin(2.0 * kPi * 2.0 * phase) + 0.15 * std::sin(2.0 * kPi * 5.0 * phase + 0.8);
            if (i % 32 == 0) {
                airFilter.setup(350.0 + 500.0 * gust, 0.6, kSampleRate);
                whistleFilter.setup(900.0 + 700.0 * gust, 6.0, kSampleRate);
            }
            const float air = airFilter.process(noise[i]).band;
            const float whistle = whistleFilter.process(noise[(i * 5 + 7) % n]).band;
            if (pass == 0) continue;
            clip.samples[i] = static_cast<float>(gust * (1.4 * air + 0.25 * whistle * gust));
        }
    }
    return clip;
}

}  // namespace synth
