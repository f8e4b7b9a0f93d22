/*
 * Adds decaying sounds, sample by sample, into a buffer the caller has already sized; nothing here
 * grows it. One path runs a shrinking phasor for each mode, the other shapes filtered noise with
 * an envelope. Both derive a length in frames from the decay time, cut it at the buffer's end
 * unless wrapping, and pass each value to the same mixer. Because values are added to what is
 * there, sounds can be layered.
 */
#include "tools/synth/modal.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double kHighestModeHz = 18000.0;
// e^-9.2 is 80 dB down: past that a mode or burst is inaudible.
constexpr double kRingTimeConstants = 9.2;

// With wrap, frame 1050 of a 1000-frame buffer lands on 50. The empty test must come before the
// modulo, which would divide by zero.
void mixInto(std::vector<float>& out, std::size_t frame, double value, bool wrap) {
    if (frame >= out.size()) {
        if (!wrap || out.empty()) return;
        frame %= out.size();
    }
    out[frame] += static_cast<float>(value);
}

}  // namespace

void addModes(std::vector<float>& out, std::size_t start, const std::vector<Mode>& modes, double gain, int sampleRate,
              bool wrap, double attackSeconds) {
    const double attackFrames = std::max(1.0, attackSeconds * sampleRate);
    for (const Mode& mode : modes) {
        // Stays below half the sample rate, where a sine would alias: the limit is 18000 Hz at
        // 44100, but 9922.5 Hz at 22050.
        if (mode.frequencyHz <= 0.0 || mode.frequencyHz >= std::min(kHighestModeHz, 0.45 * sampleRate)) continue;
        const double radius = std::exp(-1.0 / (mode.decaySeconds * sampleRate));
        const double omega = 2.0 * kPi * mode.frequencyHz / sampleRate;
        const double c = radius * std::cos(omega);
        const double s = radius * std::sin(omega);
        // A rotating phasor: starting on the sine axis makes the mode begin at zero, without a click.
        double re = mode.amplitude * gain;
        double im = 0.0;
        const auto length = static_cast<std::size_t>(kRingTimeConstants * mode.decaySeconds * sampleRate);
        // A start past the end gives 0 here; the bare unsigned subtraction would underflow to a
        // huge count.
        const std::size_t limit = wrap ? length : std::min(length, out.size() > start ? out.size() - start : 0);
        for (std::size_t i = 0; i < limit; ++i) {
            // Kept aside because the next line still needs the old re.
            const double nextRe = re * c - im * s;
            im = re * s + im * c;
            re = nextRe;
            const double rise =
                static_cast<double>(i) < attackFrames ? smoothRamp(static_cast<double>(i), attackFrames) : 1.0;
            mixInto(out, start + i, im * rise, wrap);
        }
    }
}

void addNoiseBurst(std::vector<float>& out, std::size_t start, const NoiseBurst& burst, double gain, Random& random,
                   int sampleRate, bool wrap) {
    StateVariableFilter highPass;
    StateVariableFilter lowPass;
    highPass.setup(burst.lowHz, 0.707, sampleRate);
    lowPass.setup(burst.highHz, 0.707, sampleRate);
    const double attack = std::max(burst.attackSeconds, 1.0 / sampleRate);
    // An attack of 0.01 s and a decay of 0.05 s last 0.47 s.
    const double total = attack + kRingTimeConstants * burst.decaySeconds;
    const auto length = static_cast<std::size_t>(total * sampleRate);
    const std::size_t limit = wrap ? length : std::min(length, out.size() > start ? out.size() - start : 0);
    for (std::size_t i = 0; i < limit; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double envelope = t < attack ? smoothRamp(t, attack) : std::exp(-(t - attack) / burst.decaySeconds);
        const float filtered = lowPass.process(highPass.process(random.noise()).high).low;
        mixInto(out, start + i, gain * envelope * filtered, wrap);
    }
}

}  // namespace synth
