#include "tools/synth/music_renderer.h"

#include <cmath>

#include "tools/synth/dsp.h"
#include "tools/synth/instruments.h"
#include "tools/synth/reverb.h"

namespace synth {

namespace {

// Seconds of silence-bound tail after the last chord of a track that does not loop.
constexpr double kTailSeconds = 3.2;

// Level, stereo place (-1 left .. 1 right) and reverb send of one part.
struct PartMix {
    float gain;
    float pan;
    float send;
};

constexpr PartMix kLeadMix{0.5f, 0.0f, 0.28f};
constexpr PartMix kHarmonyMix{0.28f, 0.3f, 0.35f};
constexpr PartMix kArpeggioMix{0.15f, -0.35f, 0.4f};
constexpr PartMix kBassMix{0.28f, 0.0f, 0.02f};
constexpr float kPadGain = 0.078f;
constexpr float kPadSpread = 0.55f;
constexpr float kPadSend = 0.4f;
// Level of the room against the dry parts: with the sends above it sits about 13 dB under them.
constexpr float kReverbReturn = 2.0f;

PartMix drumMix(Drum drum) {
    switch (drum) {
        case Drum::Kick:
            return {0.6f, 0.0f, 0.03f};
        case Drum::Snare:
            return {0.5f, 0.05f, 0.2f};
        case Drum::Rim:
            return {0.35f, 0.15f, 0.25f};
        case Drum::ClosedHat:
            return {0.16f, 0.3f, 0.06f};
        case Drum::OpenHat:
            return {0.12f, 0.3f, 0.1f};
        case Drum::Shaker:
            return {0.18f, -0.3f, 0.1f};
        case Drum::Crash:
            return {0.12f, -0.2f, 0.25f};
    }
    return {0.0f, 0.0f, 0.0f};
}

// How much of a note's written length each instrument holds before its release.
double gateOf(Instrument instrument) {
    switch (instrument) {
        case Instrument::ElectricPiano:
            return 0.9;
        case Instrument::Flute:
            return 0.92;
        case Instrument::Bass:
            return 0.88;
        default:
            return 1.0;
    }
}

// Evens out the instruments' loudness, so that a part sits at the same level whatever plays it:
// struck sounds die away quickly and need more level than held ones.
float loudnessOf(Instrument instrument) {
    switch (instrument) {
        case Instrument::ElectricPiano:
            return 1.0f;
        case Instrument::Flute:
            return 0.85f;
        case Instrument::Marimba:
            return 1.1f;
        case Instrument::Pluck:
            return 2.0f;
        default:
            return 1.0f;
    }
}

class Mixdown {
public:
    Mixdown(std::size_t frames, bool loop)
        : left_(frames, 0.0f), right_(frames, 0.0f), send_(frames, 0.0f), loop_(loop) {}

    void add(const std::vector<float>& voice, std::size_t startFrame, const PartMix& mix) {
        // Constant-power pan, scaled so that the centre keeps unit gain on each side.
        const double angle = (mix.pan + 1.0) * kPi / 4.0;
        const auto gainLeft = static_cast<float>(mix.gain * std::cos(angle) * std::sqrt(2.0));
        const auto gainRight = static_cast<float>(mix.gain * std::sin(angle) * std::sqrt(2.0));
        const float send = mix.gain * mix.send;
        const std::size_t frames = left_.size();
        for (std::size_t i = 0; i < voice.size(); ++i) {
            std::size_t frame = startFrame + i;
            if (frame >= frames) {
                if (!loop_) break;
                frame %= frames;
            }
            left_[frame] += voice[i] * gainLeft;
            right_[frame] += voice[i] * gainRight;
            send_[frame] += voice[i] * send;
        }
    }

    Clip finish(const std::string& name) {
        for (float& v : send_) v *= kReverbReturn;
        Reverb room(0.72, 0.35, kSampleRate);
        room.process(send_, left_, right_, loop_);
        Clip clip;
        clip.name = name;
        clip.channels = 2;
        clip.samples.resize(left_.size() * 2);
        for (std::size_t i = 0; i < left_.size(); ++i) {
            clip.samples[2 * i] = left_[i];
            clip.samples[2 * i + 1] = right_[i];
        }
        return clip;
    }

private:
    std::vector<float> left_, right_, send_;
    bool loop_;
};

std::size_t trackFrames(const TrackStyle& style, const Arrangement& arrangement) {
    return static_cast<std::size_t>(std::llround(arrangement.totalSteps * secondsPerStep(style.bpm) * kSampleRate));
}

}  // namespace

Clip renderTrack(const TrackStyle& style) {
    const Arrangement arrangement = compose(style);
    const double stepSeconds = secondsPerStep(style.bpm);
    const std::size_t bodyFrames = trackFrames(style, arrangement);
    const std::size_t frames =
        style.loops ? bodyFrames : bodyFrames + static_cast<std::size_t>(kTailSeconds * kSampleRate);
    Mixdown mix(frames, style.loops);
    auto frameOf = [&](int step) { return static_cast<std::size_t>(std::llround(step * stepSeconds * kSampleRate)); };
    std::uint64_t seed = style.seed * 1000003u;

    auto playPart = [&](const std::vector<NoteEvent>& notes, Instrument instrument, PartMix partMix) {
        partMix.gain *= loudnessOf(instrument);
        for (const NoteEvent& note : notes) {
            const double seconds = note.length * stepSeconds * gateOf(instrument);
            mix.add(renderNote(instrument, midiToHz(note.midi), seconds, note.velocity, ++seed, kSampleRate),
                    frameOf(note.start), partMix);
        }
    };
    playPart(arrangement.lead, style.lead, kLeadMix);
    playPart(arrangement.harmony, style.lead, kHarmonyMix);
    playPart(arrangement.arpeggio, style.arpeggio, kArpeggioMix);
    playPart(arrangement.bass, Instrument::Bass, kBassMix);
    for (const NoteEvent& note : arrangement.pad) {
        // Two slightly detuned voices, one each side, give the pad its width and slow shimmer.
        const double seconds = note.length * stepSeconds;
        for (const double side : {-1.0, 1.0}) {
            const double frequency = midiToHz(note.midi + 0.06 * side);
            mix.add(renderNote(Instrument::Pad, frequency, seconds, note.velocity, ++seed, kSampleRate),
                    frameOf(note.start), {kPadGain, static_cast<float>(kPadSpread * side), kPadSend});
        }
    }
    for (const DrumHit& hit : arrangement.drums) {
        mix.add(renderDrum(hit.drum, hit.velocity, ++seed, kSampleRate), frameOf(hit.step), drumMix(hit.drum));
    }
    return mix.finish(style.name);
}

}  // namespace synth
