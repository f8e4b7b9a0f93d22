#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Small signal-processing building blocks shared by the effects and the music.
namespace synth {

inline constexpr double kPi = 3.14159265358979323846;

// Deterministic generator: a fixed seed always renders the same clip.
class Random {
public:
    explicit Random(std::uint64_t seed);
    // Next raw 32-bit value.
    std::uint32_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double range(double lo, double hi);
    // Uniform integer in [lo, hiExclusive).
    int integer(int lo, int hiExclusive);
    // True with the given probability.
    bool chance(double probability);
    // White noise sample in [-1, 1).
    float noise();
    // `frames` of noise(), in order: one period for a looping clip to filter.
    std::vector<float> noisePeriod(std::size_t frames);

private:
    std::uint64_t state_;
};

// Sine of a phase in turns (1.0 = one cycle), read from a table: fast and accurate to about 1e-6.
float sineTurns(double phaseTurns);

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz); fractional notes allowed.
double midiToHz(double note);

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps.
class StateVariableFilter {
public:
    // Low, band and high outputs of one sample.
    struct Output {
        float low;
        float band;
        float high;
    };
    // Set cutoff (Hz) and resonance Q (0.5 = soft, 0.707 = flat, higher rings).
    void setup(double cutoffHz, double q, int sampleRate);
    // Filter one sample.
    Output process(float input);

private:
    double g_ = 0.0;
    double k_ = 1.4;
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole low-pass, for smoothing and gentle tone control.
class OnePoleLowPass {
public:
    // Set the -3 dB frequency.
    void setup(double cutoffHz, int sampleRate);
    // Filter one sample.
    float process(float input);

private:
    double coefficient_ = 1.0;
    double state_ = 0.0;
};

// High-pass at a few Hz that removes any offset from a signal.
class DcBlocker {
public:
    // Corner frequency in Hz.
    explicit DcBlocker(double cornerHz, int sampleRate);
    // Filter one sample.
    float process(float input);

private:
    double r_;
    double lastIn_ = 0.0;
    double lastOut_ = 0.0;
};

// Attack-decay-sustain-release envelope stepped once per sample; the release ends exactly at zero.
class Envelope {
public:
    // Times in seconds; sustain is a level in [0, 1].
    Envelope(double attack, double decay, double sustain, double release, int sampleRate);
    // Start the release from the present level.
    void noteOff();
    // Level of the next sample.
    float next();

private:
    enum class Stage { Attack, Decay, Release, Done };
    Stage stage_ = Stage::Attack;
    double attackStep_;
    double decayFactor_;
    double sustain_;
    double releaseSamples_;
    double releaseFactor_;
    double level_ = 0.0;
    double decayPart_ = 1.0;  // (level - sustain) / (1 - sustain) during decay
    double releaseStart_ = 0.0;
    double releaseCurve_ = 1.0;
    double releaseElapsed_ = 0.0;
};

// Band-limited single-cycle wave built from harmonic amplitudes, kept in one table per
// harmonic count so that no note carries partials above the audible band (no aliasing).
class Wavetable {
public:
    // harmonics[0] is the fundamental's amplitude; phases are all sine.
    explicit Wavetable(const std::vector<float>& harmonics);
    // The table a note of this frequency reads; look it up once per note.
    const std::vector<float>& tableFor(double frequencyHz, int sampleRate) const;
    // Read a table returned by tableFor at a phase in turns.
    static float read(const std::vector<float>& table, double phaseTurns);

private:
    std::vector<std::vector<float>> tables_;  // tables_[n - 1] holds the first n harmonics
};

// Raised-cosine gain ramp from 0 to 1 as t goes from 0 to length.
float smoothRamp(double t, double length);

}  // namespace synth
