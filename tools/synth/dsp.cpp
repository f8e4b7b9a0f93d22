/*
 * Generates and shapes audio one sample at a time: seeded random numbers, table-read oscillators,
 * filters, an envelope and a fade curve. Oscillator phase is counted in turns and only its
 * fraction is used, so a caller can keep adding to a phase without wrapping it. Filters and
 * envelopes carry state from one sample to the next, so each signal needs its own instance and its
 * samples must arrive in order. A filter's setup changes only coefficients, so it can be repeated
 * mid-signal to sweep the cutoff.
 */
#include "tools/synth/dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {

constexpr int kSineTableSize = 4096;
constexpr int kWaveTableSize = 2048;
// Partials stop below this, which keeps them clear of the Nyquist limit at 44.1 kHz.
constexpr double kHighestPartialHz = 18000.0;

// The extra last entry closes the cycle, so interpolation from index 4095 can read its right-hand
// neighbour. The static local is initialized once even when several threads arrive together.
const std::array<float, kSineTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kSineTableSize + 1> values{};
        for (int i = 0; i <= kSineTableSize; ++i) {
            values[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2.0 * kPi * i / kSineTableSize));
        }
        return values;
    }();
    return table;
}

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random(std::uint64_t seed) : state_(seed) {
    // Mixing spreads neighbouring seeds such as 1 and 2 far apart, so their first outputs are
    // unrelated.
    std::uint64_t mixer = seed;
    state_ = splitMix(mixer) | 1u;  // xorshift must never hold zero
}

std::uint32_t Random::next() {
    // Each shift step is reversible, so a nonzero state never becomes zero. The multiplication
    // affects only the returned value, whose upper 32 bits are the better mixed ones.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

double Random::uniform() {
    return next() * (1.0 / 4294967296.0);
}

double Random::range(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}

int Random::integer(int lo, int hiExclusive) {
    // An empty range returns lo without drawing a number, so the sequence does not advance. For 2
    // to 5, a uniform value of 0.99 gives 2 + int(2.97) = 4.
    if (hiExclusive <= lo) return lo;
    return lo + static_cast<int>(uniform() * (hiExclusive - lo));
}

bool Random::chance(double probability) {
    return uniform() < probability;
}

float Random::noise() {
    return static_cast<float>(uniform() * 2.0 - 1.0);
}

std::vector<float> Random::noisePeriod(std::size_t frames) {
    std::vector<float> period(frames);
    for (float& v : period) v = noise();
    return period;
}

float sineTurns(double phaseTurns) {
    // Using floor also wraps negative phases: -0.25 becomes 0.75. A tiny negative phase can round
    // to exactly 1.0; the min then holds the index at 4095 with fraction 1, which reads the
    // closing entry.
    const double wrapped = phaseTurns - std::floor(phaseTurns);
    const double position = wrapped * kSineTableSize;
    const int index = std::min(static_cast<int>(position), kSineTableSize - 1);
    const auto fraction = static_cast<float>(position - index);
    const auto& table = sineTable();
    const float a = table[static_cast<std::size_t>(index)];
    const float b = table[static_cast<std::size_t>(index) + 1];
    return a + (b - a) * fraction;
}

double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void StateVariableFilter::setup(double cutoffHz, double q, int sampleRate) {
    // The tangent grows without bound as the cutoff nears half the sample rate, so the cutoff
    // stops at 0.45 of it, 19845 Hz at 44100. The floor on q keeps k_ at 10 or less.
    const double nyquistSafe = std::clamp(cutoffHz, 10.0, 0.45 * sampleRate);
    g_ = std::tan(kPi * nyquistSafe / sampleRate);
    k_ = 1.0 / std::max(q, 0.1);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

StateVariableFilter::Output StateVariableFilter::process(float input) {
    // Both outputs are solved from the old integrator states, so ic1_ and ic2_ may change only
    // after v1 and v2 are known.
    const double v3 = input - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    const double low = v2;
    const double band = v1;
    const double high = input - k_ * v1 - v2;
    return {static_cast<float>(low), static_cast<float>(band), static_cast<float>(high)};
}

void OnePoleLowPass::setup(double cutoffHz, int sampleRate) {
    coefficient_ = 1.0 - std::exp(-2.0 * kPi * cutoffHz / sampleRate);
}

float OnePoleLowPass::process(float input) {
    state_ += coefficient_ * (input - state_);
    return static_cast<float>(state_);
}

// The factor sits just below 1: 20 Hz at 44100 gives about 0.997. For a constant input the
// difference term is zero, and the output shrinks by this factor per sample.
DcBlocker::DcBlocker(double cornerHz, int sampleRate) : r_(1.0 - 2.0 * kPi * cornerHz / sampleRate) {}

float DcBlocker::process(float input) {
    const double out = input - lastIn_ + r_ * lastOut_;
    lastIn_ = input;
    lastOut_ = out;
    return static_cast<float>(out);
}

namespace {
// The release follows exp(-5 t / R), shifted and scaled so that it lands on exactly zero at R.
constexpr double kReleaseSteepness = 5.0;
}  // namespace

// Times become per-sample steps, with a minimum of one sample so that a zero time never divides by
// zero. Decay is a time constant: after that many seconds, 37% of the distance to the sustain
// level remains.
Envelope::Envelope(double attack, double decay, double sustain, double release, int sampleRate)
    : attackStep_(1.0 / std::max(1.0, attack * sampleRate)),
      decayFactor_(std::exp(-1.0 / std::max(1.0, decay * sampleRate))),
      sustain_(std::clamp(sustain, 0.0, 1.0)),
      releaseSamples_(std::max(1.0, release * sampleRate)),
      releaseFactor_(std::exp(-kReleaseSteepness / std::max(1.0, release * sampleRate))) {}

void Envelope::noteOff() {
    // A repeated call must not restart a release that is already running.
    if (stage_ == Stage::Done || stage_ == Stage::Release) return;
    releaseStart_ = level_;
    releaseCurve_ = 1.0;
    releaseElapsed_ = 0.0;
    stage_ = Stage::Release;
}

float Envelope::next() {
    switch (stage_) {
        case Stage::Attack:
            level_ += attackStep_;
            if (level_ >= 1.0) {
                level_ = 1.0;
                decayPart_ = 1.0;
                stage_ = Stage::Decay;
            }
            break;
        case Stage::Decay:
            // Decay has no end of its own; it approaches the sustain level until noteOff is
            // called.
            decayPart_ *= decayFactor_;
            level_ = sustain_ + (1.0 - sustain_) * decayPart_;
            break;
        case Stage::Release: {
            // The curve falls from 1 to exp(-5), about 0.0067, and is rescaled to run from 1 to 0;
            // halfway through, the level is about 7.6% of its start. The sample count, not the
            // curve, ends the stage, so rounding cannot prolong it.
            releaseCurve_ *= releaseFactor_;
            releaseElapsed_ += 1.0;
            const double floor = std::exp(-kReleaseSteepness);
            level_ = releaseStart_ * std::max(0.0, (releaseCurve_ - floor) / (1.0 - floor));
            if (releaseElapsed_ >= releaseSamples_) {
                level_ = 0.0;
                stage_ = Stage::Done;
            }
            break;
        }
        case Stage::Done:
            level_ = 0.0;
            break;
    }
    return static_cast<float>(level_);
}

Wavetable::Wavetable(const std::vector<float>& harmonics) {
    const auto& sine = sineTable();
    std::vector<float> table(kWaveTableSize + 1, 0.0f);
    tables_.reserve(harmonics.size());
    for (std::size_t h = 0; h < harmonics.size(); ++h) {
        // Each table adds one more harmonic to the previous one.
        const int harmonic = static_cast<int>(h) + 1;
        for (int i = 0; i < kWaveTableSize; ++i) {
            // Harmonic n steps through the sine table 2n entries at a time and lands on exact
            // entries: i = 1000 with harmonic 3 gives 6000 % 4096 = 1904.
            const long index = (static_cast<long>(i) * harmonic * (kSineTableSize / kWaveTableSize)) % kSineTableSize;
            table[static_cast<std::size_t>(i)] += harmonics[h] * sine[static_cast<std::size_t>(index)];
        }
        table[kWaveTableSize] = table[0];
        tables_.push_back(table);
    }
    // With no harmonics, one silent table is stored so that tableFor has something to return.
    if (tables_.empty()) tables_.push_back(table);
}

const std::vector<float>& Wavetable::tableFor(double frequencyHz, int sampleRate) const {
    // At 44100 Hz a 1000 Hz note may hold 18 harmonics and gets tables_[17], or the last table if
    // there are fewer. The fundamental is kept however high the note. The reference is valid only
    // while this object lives.
    const double limit = std::min(kHighestPartialHz, 0.45 * sampleRate);
    const int allowed = std::max(1, static_cast<int>(limit / std::max(frequencyHz, 1.0)));
    const auto index = static_cast<std::size_t>(std::min<int>(allowed, static_cast<int>(tables_.size())) - 1);
    return tables_[index];
}

float Wavetable::read(const std::vector<float>& table, double phaseTurns) {
    const double wrapped = phaseTurns - std::floor(phaseTurns);
    const double position = wrapped * kWaveTableSize;
    const int index = std::min(static_cast<int>(position), kWaveTableSize - 1);
    const auto fraction = static_cast<float>(position - index);
    const float a = table[static_cast<std::size_t>(index)];
    const float b = table[static_cast<std::size_t>(index) + 1];
    return a + (b - a) * fraction;
}

float smoothRamp(double t, double length) {
    // These two tests come before the division, so a length of zero never reaches it.
    if (t <= 0.0) return 0.0f;
    if (t >= length) return 1.0f;
    return static_cast<float>(0.5 - 0.5 * std::cos(kPi * t / length));
}

}  // namespace synth
