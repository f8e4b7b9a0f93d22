/*
 * Adds room sound to a stereo pair from a single mono send. Each side sums eight parallel combs,
 * then passes the sum through four all-pass stages in series. The delay lines belong to the object
 * and are not cleared between passes or calls, so earlier sound keeps ringing into later input;
 * looping relies on this.
 */
#include "tools/synth/reverb.h"

namespace synth {

namespace {

// Mutually prime delay lengths at 44.1 kHz; the right channel is offset for width.
constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassLengths[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kAllPassFeedback = 0.5f;

}  // namespace

// A roomSize from 0 to 1 keeps the feedback between 0.7 and 0.98, below 1 so that the tail dies
// away; 0.72 gives about 0.9.
Reverb::Reverb(double roomSize, double damping, int sampleRate)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damping_(static_cast<float>(damping)) {
    // Keeps the delay times equal at other rates: 1116 samples become 1214 at 48000 Hz.
    const double scale = sampleRate / 44100.0;
    for (const int length : kCombLengths) {
        combsLeft_.push_back({std::vector<float>(static_cast<std::size_t>(length * scale), 0.0f)});
        combsRight_.push_back({std::vector<float>(static_cast<std::size_t>((length + kStereoSpread) * scale), 0.0f)});
    }
    for (const int length : kAllPassLengths) {
        allPassesLeft_.push_back({std::vector<float>(static_cast<std::size_t>(length * scale), 0.0f)});
        allPassesRight_.push_back(
            {std::vector<float>(static_cast<std::size_t>((length + kStereoSpread) * scale), 0.0f)});
    }
}

float Reverb::runChannel(std::vector<Comb>& combs, std::vector<AllPass>& allPasses, float input) {
    float out = 0.0f;
    for (Comb& comb : combs) {
        const float delayed = comb.buffer[comb.index];
        // A one-pole low-pass inside the feedback path, so each trip round the comb loses more
        // treble; higher damping darkens the tail faster.
        comb.store = delayed * (1.0f - damping_) + comb.store * damping_;
        comb.buffer[comb.index] = input + comb.store * feedback_;
        if (++comb.index == comb.buffer.size()) comb.index = 0;
        out += delayed;
    }
    for (AllPass& allPass : allPasses) {
        const float delayed = allPass.buffer[allPass.index];
        // Thickens the echoes; the slot is read before it is overwritten, which makes the delay
        // the full buffer length.
        allPass.buffer[allPass.index] = out + delayed * kAllPassFeedback;
        if (++allPass.index == allPass.buffer.size()) allPass.index = 0;
        out = delayed - out;
    }
    return out;
}

// left and right must be at least as long as send. Output stops with send, so a tail needs silent
// frames at its end.
void Reverb::process(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right, bool loop) {
    constexpr float kInputGain = 0.015f;
    // A loop is run twice: the first pass only fills the room with the end of the loop.
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < send.size(); ++i) {
            const float input = send[i] * kInputGain;
            const float l = runChannel(combsLeft_, allPassesLeft_, input);
            const float r = runChannel(combsRight_, allPassesRight_, input);
            if (pass == 1) {
                left[i] += l;
                right[i] += r;
            }
        }
    }
}

}  // namespace synth
