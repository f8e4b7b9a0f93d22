#pragma once

#include <vector>

// A room for the music: parallel damped combs into series all-passes, per channel.
namespace synth {

// Stereo reverb of a mono send.
class Reverb {
public:
    // roomSize in [0, 1] sets the decay; damping in [0, 1] darkens the tail.
    Reverb(double roomSize, double damping, int sampleRate);
    // Add the reverb of `send` into left and right (same length as send). With `loop`, the send is
    // treated as one period of a loop: the tail of its end rings into its start.
    void process(const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right, bool loop);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t index = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> buffer;
        std::size_t index = 0;
    };
    float runChannel(std::vector<Comb>& combs, std::vector<AllPass>& allPasses, float input);

    float feedback_;
    float damping_;
    std::vector<Comb> combsLeft_, combsRight_;
    std::vector<AllPass> allPassesLeft_, allPassesRight_;
};

}  // namespace synth
