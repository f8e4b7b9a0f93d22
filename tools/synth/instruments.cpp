/*
 * Synthesizes a single note or drum stroke as a complete mono buffer, with the voice chosen by the
 * two switch functions at the end. A voice first sizes its buffer for the sound and its tail, then
 * either runs an oscillator through an envelope sample by sample, or adds modes and noise bursts
 * to the silent buffer and shapes the result. Envelope voices must start their release at the
 * sample where the held time ends. Random generators are local and seeded per call, while the pad
 * and bass wavetables are built on first use and shared afterwards.
 */
#include "tools/synth/instruments.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/dsp.h"
#include "tools/synth/modal.h"

namespace synth {

namespace {

// Harmonic n gets amplitude 1 / n^rolloff: with 1.45 the second harmonic is about 0.37 of the
// fundamental and the tenth about 0.035.
std::vector<float> harmonicSeries(int count, double rolloff) {
    std::vector<float> harmonics;
    for (int n = 1; n <= count; ++n) harmonics.push_back(static_cast<float>(1.0 / std::pow(n, rolloff)));
    return harmonics;
}

// A soft sawtooth for the pad, its upper harmonics already tamed.
const Wavetable& padWave() {
    // The pad keeps a reference to a table inside this object while it renders, so the object has
    // to be static and not a temporary.
    static const Wavetable wave(harmonicSeries(28, 1.45));
    return wave;
}

// A round bass tone: strong fundamental, a few quiet overtones.
const Wavetable& bassWave() {
    static const Wavetable wave({1.0f, 0.5f, 0.3f, 0.16f, 0.09f, 0.05f, 0.025f});
    return wave;
}

// The added frame keeps the buffer from ever being empty and leaves room for the envelope to reach
// zero. One second plus a 0.3 s release at 44100 Hz gives 57331 frames, and the release ends at
// index 57329.
std::size_t framesFor(double seconds, int sampleRate) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate) + 1;
}

// Let a struck sound ring past the note's end, then damp it smoothly, as a player's hand would.
void dampAfter(std::vector<float>& samples, double noteSeconds, double ringSeconds, double dampSeconds,
               int sampleRate) {
    const auto from = static_cast<std::size_t>((noteSeconds + ringSeconds) * sampleRate);
    const auto length = static_cast<std::size_t>(dampSeconds * sampleRate);
    // A buffer that ends before the damping starts is left as it is.
    if (from >= samples.size()) return;
    for (std::size_t i = from; i < samples.size(); ++i) {
        const std::size_t into = i - from;
        samples[i] *= into >= length ? 0.0f : 1.0f - smoothRamp(static_cast<double>(into), static_cast<double>(length));
    }
    // Everything past the fade is already zero and is cut off here. A marimba note of 0.5 s starts
    // fading at 0.75 s, sample 33075 at 44100 Hz, and is cut 4410 samples later.
    samples.resize(std::min(samples.size(), from + length));
}

std::vector<float> electricPiano(double f, double seconds, float velocity, int sampleRate) {
    const double release = 0.3;
    std::vector<float> out(framesFor(seconds + release, sampleRate));
    // Sustain is zero, so a key held down still dies away by itself.
    Envelope envelope(0.002, 1.3, 0.0, release, sampleRate);
    const auto noteOff = static_cast<std::size_t>(seconds * sampleRate);
    // The bell-like tine only where its partials stay below the audible band.
    const double tineLevel = f * 15.0 < 17000.0 ? 0.16 : 0.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The release starts before this sample's next(), so it already shapes this sample. A note
        // of zero length is released from level zero and stays silent.
        if (i == noteOff) envelope.noteOff();
        const double t = static_cast<double>(i) / sampleRate;
        // The modulation depth is in radians, hence the division by 2 pi below. At full velocity
        // it falls from 1.72 towards 0.22, so a note starts bright and mellows, and a softer one
        // starts duller.
        const double index = velocity * (1.5 * std::exp(-t / 0.32) + 0.22);
        const double modulator = sineTurns(phase);
        double value = sineTurns(phase + index * modulator / (2.0 * kPi));
        // Modulating at seven times the pitch puts sidebands at 8f and 15f, which is why the level
        // was tested against 15f: at 1200 Hz that would be 18000, so this layer is off.
        if (tineLevel > 0.0)
            value += tineLevel * std::exp(-t / 0.06) * sineTurns(phase + 0.25 * sineTurns(7.0 * phase));
        out[i] = static_cast<float>(value * envelope.next() * (0.5 + 0.5 * velocity));
        phase += f / sampleRate;
    }
    return out;
}

std::vector<float> flute(double f, double seconds, float velocity, std::uint64_t seed, int sampleRate) {
    const double release = 0.18;
    std::vector<float> out(framesFor(seconds + release, sampleRate));
    Envelope envelope(0.06, 0.35, 0.82, release, sampleRate);
    // The breath peaks in half the time of the tone and settles much lower, so the noise is heard
    // mainly at the start of the note.
    Envelope breathEnvelope(0.03, 0.12, 0.35, release, sampleRate);
    Random random(seed);
    StateVariableFilter breathFilter;
    breathFilter.setup(std::min(2.0 * f, 9000.0), 2.5, sampleRate);
    const auto noteOff = static_cast<std::size_t>(seconds * sampleRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == noteOff) {
            envelope.noteOff();
            breathEnvelope.noteOff();
        }
        const double t = static_cast<double>(i) / sampleRate;
        // Vibrato grows in after the attack, as a player's does.
        const double vibrato = 1.0 + 0.0045 * std::sin(2.0 * kPi * 5.1 * t) * smoothRamp(t - 0.2, 0.35);
        // Vibrato scales the phase step and not the phase itself, so the pitch bends without
        // jumps. It is absent for the first 0.2 s and reaches its full depth, about 8 cents each
        // way, at 0.55 s.
        phase += f * vibrato / sampleRate;
        double tone = sineTurns(phase) + 0.2 * sineTurns(2.0 * phase) + 0.07 * sineTurns(3.0 * phase);
        // The fourth harmonic is dropped for notes from 4250 Hz upwards.
        if (4.0 * f < 17000.0) tone += 0.03 * sineTurns(4.0 * phase);
        const double breath = breathFilter.process(random.noise()).band * 0.35;
        out[i] =
            static_cast<float>((tone * envelope.next() + breath * breathEnvelope.next()) * (0.55 + 0.45 * velocity));
    }
    return out;
}

std::vector<float> marimba(double f, double seconds, float velocity, std::uint64_t seed, int sampleRate) {
    // Higher bars ring for less time: 0.5 at 440 Hz, about 0.39 at 880 Hz. This value also caps
    // the buffer, so a long note does not store a silent tail.
    const double decay = 0.5 * std::pow(440.0 / f, 0.35);
    std::vector<float> out(framesFor(std::min(seconds + 0.35, 9.2 * decay), sampleRate));
    Random random(seed);
    // Velocity scales the two upper modes as well as the overall gain, so a harder stroke is
    // brighter and not just louder.
    addModes(out, 0,
             {{f, 1.0, decay}, {f * 3.93, 0.22 * velocity, decay / 4.5}, {f * 9.2, 0.05 * velocity, decay / 12}},
             0.5 + 0.5 * velocity, sampleRate);
    addNoiseBurst(out, 0, {200.0, 2500.0, 0.0006, 0.0015}, 0.25 * velocity, random, sampleRate);
    dampAfter(out, seconds, 0.25, 0.1, sampleRate);
    return out;
}

std::vector<float> pluck(double f, double seconds, float velocity, int sampleRate) {
    const double baseDecay = 0.8 * std::pow(220.0 / f, 0.4);
    std::vector<float> out(framesFor(std::min(seconds + 0.2, 9.2 * baseDecay), sampleRate));
    std::vector<Mode> modes;
    // A string plucked near its end: every harmonic present, the high ones dying first.
    for (int n = 1; n <= 12; ++n) {
        const double position = std::abs(std::sin(kPi * n * 0.19));
        // Softer plucks lose their upper harmonics: at velocity 0.5 the seventh is halved while
        // the fundamental keeps its full level. At velocity 0 only the fundamental remains,
        // because pow(0, 0) is 1.
        const double brightness = std::pow(static_cast<double>(velocity), 0.5 * (n - 1) / 3.0);
        modes.push_back({f * n, position * brightness / std::pow(n, 1.1), baseDecay / (1.0 + 0.55 * (n - 1))});
    }
    addModes(out, 0, modes, 0.6, sampleRate);
    // Soften the onset a little: a pick, not a click.
    for (std::size_t i = 0; i < out.size() && i < 120; ++i) out[i] *= smoothRamp(static_cast<double>(i), 120.0);
    dampAfter(out, seconds, 0.08, 0.09, sampleRate);
    return out;
}

std::vector<float> pad(double f, double seconds, float velocity, std::uint64_t seed, int sampleRate) {
    const double release = 1.4;
    std::vector<float> out(framesFor(seconds + release, sampleRate));
    Envelope envelope(0.7, 1.6, 0.75, release, sampleRate);
    StateVariableFilter filter;
    Random random(seed);
    // The pitch is constant, so one lookup serves the whole note; asking for a pitch 1% higher
    // leaves a small margin below the partial limit.
    const std::vector<float>& table = padWave().tableFor(f * 1.01, sampleRate);
    const auto noteOff = static_cast<std::size_t>(seconds * sampleRate);
    // A random starting phase keeps the voices of a chord from lining up. Phase and drift come
    // from the same generator, so swapping the two draws would change both.
    double phase = random.uniform();
    const double drift = random.range(0.05, 0.12);  // each voice breathes at its own rate
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == noteOff) envelope.noteOff();
        // The envelope may advance only once per sample, so the level is stored for both the
        // cutoff and the gain.
        const float level = envelope.next();
        // Setup computes a tangent, so it runs only every 64 samples. Index 0 is included, which
        // sets the filter before its first use. At level 0.75 and full velocity the cutoff drifts
        // around 1625 Hz by 15% either way.
        if (i % 64 == 0) {
            const double t = static_cast<double>(i) / sampleRate;
            const double cutoff = (500.0 + 1500.0 * level * velocity) * (1.0 + 0.15 * std::sin(2.0 * kPi * drift * t));
            filter.setup(cutoff, 0.6, sampleRate);
        }
        const float tone = Wavetable::read(table, phase);
        out[i] = filter.process(tone).low * level;
        phase += f / sampleRate;
    }
    return out;
}

std::vector<float> bass(double f, double seconds, float velocity, int sampleRate) {
    const double release = 0.07;
    std::vector<float> out(framesFor(seconds + release, sampleRate));
    Envelope envelope(0.006, 0.45, 0.55, release, sampleRate);
    StateVariableFilter filter;
    const std::vector<float>& table = bassWave().tableFor(f, sampleRate);
    const auto noteOff = static_cast<std::size_t>(seconds * sampleRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == noteOff) envelope.noteOff();
        if (i % 32 == 0) {
            // The tone closes a little after the pluck, like a finger-played string.
            const double t = static_cast<double>(i) / sampleRate;
            // At full velocity the cutoff starts at 1450 Hz and has dropped to about 755 Hz after
            // 0.15 s. Velocity acts only here, so a soft note is darker but has no separate gain
            // reduction.
            filter.setup(350.0 + 1100.0 * velocity * std::exp(-t / 0.15), 0.7, sampleRate);
        }
        out[i] = filter.process(Wavetable::read(table, phase)).low * envelope.next();
        phase += f / sampleRate;
    }
    return out;
}

std::vector<float> kick(float velocity, int sampleRate) {
    std::vector<float> out(framesFor(0.45, sampleRate));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The pitch drops from 131 Hz towards 46 Hz. Adding up the phase step by step keeps the
        // wave continuous during the sweep.
        phase += (46.0 + 85.0 * std::exp(-t / 0.028)) / sampleRate;
        // The first ramp prevents a click at the onset, and the last one closes the sound between
        // 0.38 and 0.45 s, where the exponential alone would still be audible.
        const double envelope = smoothRamp(t, 0.0015) * std::exp(-t / 0.17) * (1.0 - smoothRamp(t - 0.38, 0.07));
        out[i] = static_cast<float>(sineTurns(phase) * envelope * velocity);
    }
    return out;
}

std::vector<float> snare(float velocity, std::uint64_t seed, int sampleRate) {
    std::vector<float> out(framesFor(0.3, sampleRate));
    Random random(seed);
    addModes(out, 0, {{185.0, 0.55, 0.045}, {330.0, 0.25, 0.03}}, velocity, sampleRate);
    // A harder stroke also lengthens the noise decay, from 0.055 up to 0.085, so the rattle lasts
    // longer as well as being louder.
    addNoiseBurst(out, 0, {1200.0, 7500.0, 0.001, 0.055 + 0.03 * velocity}, 0.75 * velocity, random, sampleRate);
    return out;
}

std::vector<float> rim(float velocity, std::uint64_t seed, int sampleRate) {
    std::vector<float> out(framesFor(0.12, sampleRate));
    Random random(seed);
    addModes(out, 0, {{820.0, 0.6, 0.012}, {1650.0, 0.3, 0.008}}, velocity, sampleRate);
    addNoiseBurst(out, 0, {1500.0, 6000.0, 0.0003, 0.004}, 0.5 * velocity, random, sampleRate);
    return out;
}

std::vector<float> cymbalNoise(double seconds, double lowHz, double highHz, double attack, double decay, float velocity,
                               std::uint64_t seed, int sampleRate) {
    std::vector<float> out(framesFor(seconds, sampleRate));
    Random random(seed);
    addNoiseBurst(out, 0, {lowHz, highHz, attack, decay}, velocity, random, sampleRate);
    // End at exactly zero however the burst was cut.
    const auto fade = static_cast<std::size_t>(0.02 * sampleRate);
    // The fade counts back from the end: i = 0 is the last sample and is multiplied by zero. The
    // second bound protects buffers shorter than the fade.
    for (std::size_t i = 0; i < fade && i < out.size(); ++i) {
        out[out.size() - 1 - i] *= smoothRamp(static_cast<double>(i), static_cast<double>(fade));
    }
    return out;
}

}  // namespace

std::vector<float> renderNote(Instrument instrument, double frequencyHz, double seconds, float velocity,
                              std::uint64_t seed, int sampleRate) {
    // Electric piano, pluck and bass use no random numbers, so the seed does not affect them. A
    // value outside the enumerators falls through to an empty buffer.
    switch (instrument) {
        case Instrument::ElectricPiano:
            return electricPiano(frequencyHz, seconds, velocity, sampleRate);
        case Instrument::Flute:
            return flute(frequencyHz, seconds, velocity, seed, sampleRate);
        case Instrument::Marimba:
            return marimba(frequencyHz, seconds, velocity, seed, sampleRate);
        case Instrument::Pluck:
            return pluck(frequencyHz, seconds, velocity, sampleRate);
        case Instrument::Pad:
            return pad(frequencyHz, seconds, velocity, seed, sampleRate);
        case Instrument::Bass:
            return bass(frequencyHz, seconds, velocity, sampleRate);
    }
    return {};
}

std::vector<float> renderDrum(Drum drum, float velocity, std::uint64_t seed, int sampleRate) {
    switch (drum) {
        case Drum::Kick:
            return kick(velocity, sampleRate);
        case Drum::Snare:
            return snare(velocity, seed, sampleRate);
        case Drum::Rim:
            return rim(velocity, seed, sampleRate);
        case Drum::ClosedHat:
            // Hats, shaker and crash share one noise voice and differ in length, band, attack and
            // decay; the open hat decays five times as slowly as the closed one.
            return cymbalNoise(0.12, 6500.0, 12000.0, 0.0005, 0.022, velocity, seed, sampleRate);
        case Drum::OpenHat:
            return cymbalNoise(0.45, 6000.0, 12000.0, 0.002, 0.11, velocity, seed, sampleRate);
        case Drum::Shaker:
            return cymbalNoise(0.12, 4500.0, 10000.0, 0.012, 0.025, velocity, seed, sampleRate);
        case Drum::Crash:
            return cymbalNoise(2.8, 3500.0, 11000.0, 0.004, 0.7, velocity, seed, sampleRate);
    }
    return {};
}

}  // namespace synth
